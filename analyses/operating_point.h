// The operating point: the circuit at rest in time (capacitors open, inductors shorts, K without
// effect, the sources at their value at t = 0), found by Newton-Raphson iteration from rest, as
// the transient's first point is; when Newton does not converge, by gmin stepping (a conductance
// from every node to ground, reduced by decades to zero), then by source stepping (every source
// scaled from 0 to 1), then by randomised restarts. One search serves every analysis that needs
// the point: .OP, the transient that starts at it (PO), each point of a DC sweep (which starts
// from the point before), and a small-signal analysis, which reads the elements' tangents there.
//
// The operating point's system has the circuit's variables and, after them, a current for every
// X element: a short without a current variable cannot be written in nodal analysis.
#pragma once

#include <vector>

#include "engine/system_recorder.h"

struct AnalysisRun;

enum class OperatingPointMethod { newton, gminStepping, sourceStepping, restarts };

// Where a search starts: from rest (every variable 0, the devices' first guesses on the first
// assembly), or from the values in system.solution (the point before, in a sweep).
enum class OperatingPointStart { fromRest, fromSolution };

struct OperatingPointSearch {
  OperatingPointStart start = OperatingPointStart::fromRest;
  // Told of the search's systems as the transient's recorder is of a point's, the search being
  // point 0; none: nothing recorded.
  SystemRecorder* recorder = nullptr;
  // Logs each method that fails before the next is tried, and the one that converged. Why no
  // method converged is logged in any case.
  bool tellMethods = true;
};

struct OperatingPointResult {
  bool found = false;
  OperatingPointMethod method = OperatingPointMethod::newton;  // what converged
  int solves = 0;  // systems solved in the search, by every method tried
};

// Prepares the run's tables for operating point searches: gives every X element (in its field x)
// a current variable after the circuit's, named "j" and its name, and looks the operating point's
// stamps up. Returns the variable count of the operating point's system, or 0 after logging that
// it exceeds the limit.
int prepareOperatingPoint(const AnalysisRun& run);

// Searches the operating point with the system of variableCount variables that
// prepareOperatingPoint gave, and leaves it in system.solution. Sets the run's currentTime to 0,
// stepIndex, newtonIteration and restartCount as the search left them, and counts the solves in
// solveCount and the restarts in randomisationCount; the restart generator is the run's.
OperatingPointResult findOperatingPoint(const AnalysisRun& run, int variableCount,
                                        const OperatingPointSearch& search);

// The tangent of every element at the operating point in system.solution, as its stamp writes it
// there (the conductances of a small-signal model: a diode's G, a transistor's gm, gds, ...), in
// table order; the linear elements report none. The system is left assembled at the point: its
// matrix is the small-signal conductance matrix of the elements without memory.
std::vector<CompanionRecord> operatingPointTangents(const AnalysisRun& run, int variableCount);

// The same assembly, recorded whole: the matrix, every element's additions to it (with its
// number) and the tangents. The small-signal model of a frequency response is built from it.
RecordedSystem operatingPointSystem(const AnalysisRun& run, int variableCount);
