// The analysis entry: one call is one complete analysis of the current netlist, from opening the
// file to the result tables of the analyses it asks for (analyses/analysis_sequence.h), every
// outcome reported through the program's log; and the same for a comparison of runs.
#pragma once

#include <cstddef>
#include <string>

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

// 2000 element lines take a few hundred kB; the limit leaves room for long comments and titles.
constexpr size_t maxNetlistBytes = 8u << 20;

// The netlist file a name stands for: the name, with ".net" appended when it holds no '.'.
std::string netlistFileOf(const char* name);

// Analyses the netlist named currentNetlistName (".net" is appended to a name without a '.').
// Returns true when every analysis made ended with "Terminado com sucesso. Resultados salvos em
// %s.". What the run made is left in the program's AppState.
bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options = {});

// The same with the run's messages going to log and the analysis dialog asked through
// parameters instead of the program's own: a run on a thread of its own, beside windows that
// keep the program's log.
bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options,
                 Log& log, ParameterSource* parameters);

// The two file names of a run of the netlist named currentNetlistName, as the run forms them: the
// netlist (".net" appended to a name without a '.') and the result table beside it.
struct RunFileNames {
  std::string netlist, table;
};
RunFileNames runFileNames(const char* currentNetlistName);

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

// Whether the frequency response of the netlist (named as runAnalysis takes it) needs no sweep of
// its own: its .AC line gives one, or its reading stops, which the run then says.
bool hasFrequencySweep(const char* netlistName);

// The variables a comparison of the netlist (named as runAnalysis takes it) can follow: the
// names of variables 1..variableCount as its reading numbers them, and the index among them of
// the one followed by default. False when the netlist cannot be read: the comparison itself says
// why.
struct ComparableVariables {
  std::vector<std::string> names;
  int preferred = 0;
};
bool comparableVariables(const char* netlistName, ComparableVariables& variables);
