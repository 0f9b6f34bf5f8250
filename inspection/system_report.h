// A recorded system as text: the variables, the matrix and right-hand side with the names of
// their rows and columns, the solution, the contributions of each entry
// ("G[2,2] = 0.011 = R1 0.001 + C1 0.01"), each row's equation written out in symbols and in
// numbers, and the companion models; tranzel-batch --sistema prints them all, the window shows
// them piece by piece. Entry G[r,c] is row r, column c of the matrix, I[r] the right-hand side
// of row r, both numbered by variable.
#pragma once

#include <string>
#include <vector>

#include "engine/system_recorder.h"

struct CircuitTables;

// What --sistema asks for: a point, by number or time, and an iteration (0: the last, the one
// accepted).
struct SystemRequest {
  SystemPoint point;
  int iteration = 0;
};

// Reads PONTO[:ITERACAO], PONTO a point number k (0 or more) or t=VALOR, ITERACAO a number from
// 1. False for any other text.
bool readSystemRequest(const char* text, SystemRequest& request);

// Why a run's recording cannot show the system asked for: empty when it can.
enum class RecordingProblem {
  none,
  notStarted,      // the run ended before its time loop
  pastEnd,         // the point lies beyond the run's last point
  notReached,      // the run stopped at an earlier point
  noSuchIteration  // the point has fewer iterations
};
RecordingProblem recordingProblem(const SystemRecording& recording, const SystemRequest& request);
// The message for a problem, in the program's words.
std::string problemMessage(const SystemRecording& recording, const SystemRequest& request,
                           RecordingProblem problem);

// "v(a)" for a node, the name itself for a current ("jV1").
std::string variableLabel(const CircuitTables& circuit, int variable);
// "nó a" for a node's row, "ramo jV1" for the row of a current.
std::string rowLabel(const CircuitTables& circuit, int row);

// The lines that head the report: the point, its time, the iteration, the method and the step;
// the restarts made at the point; a solve that failed.
std::vector<std::string> headingLines(const SystemRecording& recording,
                                      const RecordedSystem& system);

// The additions to entry (row, column) in order; column n+1 is the right-hand side.
std::vector<Contribution> contributionsTo(const RecordedSystem& system, int row, int column);
// "G[2,2] = 0.011 = R1 0.001 + C1 0.01", or "I[2] = ..." for the right-hand side.
std::string contributionLine(const CircuitTables& circuit, const RecordedSystem& system, int row,
                             int column);

// The contributions to entry (row, column), one line each with the symbol that names the value
// when there is one: "R1: 0.001 = 1/R1", "R1: -0.001 = −1/R1".
std::vector<std::string> contributionTerms(const CircuitTables& circuit,
                                           const SystemRecording& recording,
                                           const RecordedSystem& system, int row, int column);

// Row r's equation, the diagonal's term first: in symbols
// ("nó b: (1/R1 + C1/h)·v(b) − (1/R1)·v(a) = J(C1)") and in numbers
// ("nó b: 0.011·v(b) − 0.001·v(a) = 0.005").
struct RowEquation {
  std::string symbols;
  std::string numbers;
};
RowEquation rowEquation(const CircuitTables& circuit, const SystemRecording& recording,
                        const RecordedSystem& system, int row);

// The whole text of tranzel-batch --sistema, line by line.
std::vector<std::string> systemReport(const CircuitTables& circuit,
                                      const SystemRecording& recording,
                                      const RecordedSystem& system);
