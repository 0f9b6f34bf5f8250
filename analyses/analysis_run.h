// What the analyses of one netlist work on, once it has been read and its variables numbered:
// the tables they read and write, the solvers, where their messages go, the analysis dialog, the
// file names and the run's options. The program object hands its own to them (app/analysis.h).
#pragma once

class FastSolver;
class ParameterSource;
class SparseSolver;
struct CircuitTables;
struct Log;
struct RunOptions;
struct RunState;
struct SystemState;

constexpr int pathSize = 256;  // a file name of the run holds at most 255 characters

struct AnalysisRun {
  CircuitTables& circuit;  // read; the reactive elements carry their state in their elements
  SystemState& system;
  RunState& run;
  FastSolver& fastSolver;
  SparseSolver& sparseSolver;
  Log& log;
  ParameterSource* parameterSource;  // none: a run that needs the dialog is cancelled
  // <nome>.tab, the transient's table; the other analyses' tables are named from it
  // (<nome>_op.tab, <nome>_dc.tab, <nome>_BE.tab, ...), beside it.
  const char* tablePath;
  const char* netlistPath;  // no table is ever written over it
  const RunOptions& options;
};

#include <string>
#include <vector>

#include "engine/result_table.h"

// The table of another analysis beside the transient's: <nome><suffix>.tab, <nome> the
// transient's table name without ".tab" ("circuito_op.tab" for "_op").
std::string siblingTable(const AnalysisRun& run, const char* suffix);

// Starts an analysis other than the transient (which its run driver starts): its counts of
// points, solves and restarts at 0, no table open, the solvers' statistics anew, the restart
// generator seeded with the options' seed or the clock's time (kept as the run's restartSeed),
// the stamps' values per step to be computed anew, and a time grid of one unit, as a source's
// value at t = 0 does not depend on it.
void startAnalysis(const AnalysisRun& run);

// Creates the analysis' table at path with columns, saying why when it cannot; false then.
bool createAnalysisTable(const AnalysisRun& run, ResultTable& table, const std::string& path,
                         const TableColumns& columns = {});
// The same with columns named apart from the variables (engine/result_table.h).
bool createAnalysisTable(const AnalysisRun& run, ResultTable& table, const std::string& path,
                         const std::vector<std::string>& names);
// Closes it, saying why when it does not hold the rows as it should; false then.
bool closeAnalysisTable(const AnalysisRun& run, ResultTable& table, const std::string& path);

// "Semente dos reinícios: N" when the analysis made randomised restarts.
void logSeedIfRestarted(const AnalysisRun& run);
