// The analysis entry: one call is one complete analysis of the current netlist, from opening the
// file to the result tables of the analyses it asks for (analyses/analysis_sequence.h), every
// outcome reported through the program's log; and the same for a comparison of runs.
#pragma once

#include "analyses/comparison.h"
#include "engine/run_options.h"

class ParameterSource;
struct Log;
struct Program;

// Marks the program's run in progress (AppState::runActive) for the guard's lifetime.
struct RunActiveGuard {
  bool& flag;
  explicit RunActiveGuard(bool& f) : flag(f) { flag = true; }
  ~RunActiveGuard() { flag = false; }
};

// Analyses the netlist named currentNetlistName (".net" is appended to a name without a '.').
// Returns true when every analysis made ended with "Terminado com sucesso. Resultados salvos em
// %s.". What the run made is left in the program's AppState.
bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options = {});

// The same with the run's messages going to log and the analysis dialog asked through
// parameters instead of the program's own: a run on a thread of its own, beside windows that
// keep the program's log.
bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options,
                 Log& log, ParameterSource* parameters);

// The first half of an analysis: the empty line that opens a run, the file names (netlistPath,
// and tablePath beside it), the netlist read and the variables numbered. Returns false when the
// run cannot go on (already logged).
bool readAnalysedNetlist(Program& program, const char* currentNetlistName, Log& log);

// Reads the netlist (named as runAnalysis takes it) and runs its comparison
// (analyses/comparison.h), its messages going to log and the analysis dialog, when the netlist has
// no command line, asked once through parameters.
ComparisonResult runComparison(Program& program, const char* netlistName,
                               const ComparisonRequest& request, const RunOptions& options,
                               Log& log, ParameterSource* parameters);

// The same with the program's own log and analysis dialog.
ComparisonResult runComparison(Program& program, const char* netlistName,
                               const ComparisonRequest& request, const RunOptions& options = {});
