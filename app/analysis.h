// The analysis entry: one call is one complete analysis of the current netlist, from opening the
// file to the result table, every outcome reported through the program's log.
#pragma once

#include <cstddef>
#include <string>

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
// Returns true when the run ended with "Terminado com sucesso. Resultados salvos em %s.".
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
