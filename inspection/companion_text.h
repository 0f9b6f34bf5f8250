// The elements of a recorded system in words: each element's companion model as one line with
// its values and the operating point they came from, and the named quantities it stamped
// ("1/R1", "C1/h", "gm(M1)"), by which a row's equation is written out in symbols. The linear
// elements, which report nothing while they stamp, are described from their table entries.
#pragma once

#include <string>
#include <vector>

struct CircuitTables;
struct RecordedSystem;
struct SystemRecording;

// The name of an element as the inspector shows it: its own, or for the gate capacitors a MOS
// transistor adds, which all share two names, the name with the transistor's ("Cgd(M1)").
std::string elementLabel(const CircuitTables& circuit, int element);

// A value an element wrote into the matrix (or, inRightHandSide, the right-hand side), exactly
// as written or negated, and the symbol that names it.
struct StampedQuantity {
  std::string symbol;
  double value;
  bool inRightHandSide;
};

// The quantities of element at the recorded system, the more specific first.
std::vector<StampedQuantity> stampedQuantities(const CircuitTables& circuit,
                                               const SystemRecording& recording,
                                               const RecordedSystem& system, int element);

// One line per element, in table order: "C1: capacitor, Backward Euler: G = C/h = 0.01 S; ...".
std::vector<std::string> companionLines(const CircuitTables& circuit,
                                        const SystemRecording& recording,
                                        const RecordedSystem& system);
// The line of one element.
std::string companionLine(const CircuitTables& circuit, const SystemRecording& recording,
                          const RecordedSystem& system, int element);
