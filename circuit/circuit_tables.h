// The circuit tables: the elements of the netlist, the names of the variables (ground, the nodes
// in order of first appearance, then the extra currents), the analysis parameters and the two
// reading flags. Tables are numbered from 1; element 0 means "none", variable 0 is ground.
#pragma once

#include <array>
#include <initializer_list>

#include "circuit/analysis_requests.h"

struct Log;

constexpr int maxElements = 2000;
constexpr int maxVariables = 100;
constexpr int elementNameSize = 12;   // at most 10 characters are ever stored
constexpr int variableNameSize = 13;  // at most 12 characters ("jx" + an element name)

// One netlist element. What each field holds depends on the letter (the upper-cased first
// character of the name): nodes in a..d, extra currents in x and y (or a letter code in y for
// sources and transistors), real parameters in p1..p8 in the order of the line. Capacitors and
// the nodal inductor also keep run-time state in some of the p fields.
struct Element {
  char name[elementNameSize];
  int a, b, c, d;
  int x, y;
  double p1, p2, p3, p4, p5, p6, p7, p8;
};

using ElementTable = std::array<Element, maxElements + 1>;

enum Method { BE = 1, FE = 2, TRAP = 3, GEAR = 4 };

struct AnalysisParameters {
  double finalTime;   // seconds
  double tableStep;   // seconds between two rows of the result table
  int internalSteps;  // internal steps per table step
  int method;         // a Method code
  int fromOperatingPoint;  // the transient starts at the operating point (PO), not at rest
};

// The small-signal value of an independent source, "AC <módulo> [<fase em graus>]" after its
// waveform: a phasor of the frequency response. A source without the field is 0 there.
struct SmallSignalValue {
  bool given;
  double magnitude;
  double phase;  // degrees
};

struct CircuitTables {
  ElementTable elements;
  int elementCount;
  // The netlist line where each element began (the title is line 1); 0 for the capacitors a MOS
  // transistor adds, which have no line of their own.
  std::array<int, maxElements + 1> elementLines;
  std::array<std::array<char, variableNameSize>, maxVariables + 1> variableNames;
  int nodeCount;
  int variableCount;
  AnalysisParameters analysisParameters;
  int commandLineMissing;
  int nonlinearCircuit;
  // Set when a node field named a node beyond the limit; the reader stops the run after the line.
  bool nodeLimitReached;
  AnalysisRequests requests;  // .OP, .DC and .AC
  // By element number, for the I and V elements only (their reading sets it): the AC field.
  std::array<SmallSignalValue, maxElements + 1> smallSignal;
};

// Empties the element table and the variable list but for ground, variable 0, named "0".
void clearCircuit(CircuitTables& circuit);

// The variable number of a node name, registering the name as a new node when it is not yet
// known. Beyond 100 nodes it logs the limit and returns 100.
int nodeIndex(CircuitTables& circuit, Log& log, const char* name);

// Sets the element's node fields a, b, c, d, as many as there are names, to their nodes' numbers.
void bindNodes(CircuitTables& circuit, Log& log, Element& element,
               std::initializer_list<const char*> names);
