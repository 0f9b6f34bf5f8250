// What the analyses share of their runs.
#include "analyses/analysis_run.h"

#include <ctime>

#include "base/log.h"
#include "engine/fast_solver.h"
#include "engine/newton_limits.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/sparse_solver.h"
#include "engine/table_messages.h"

// Names, creates and closes the tables of the analyses, and resets the run state they share.
// startAnalysis comes first: it clears the failure mark, which the create and close functions only
// ever set, so one failed table marks the run even when later ones succeed. A table path of
// "out.tab" with the suffix "_op" gives "out_op.tab"; a path without the ending keeps its whole
// name before the suffix.
std::string siblingTable(const AnalysisRun& run, const char* suffix) {
  std::string table = run.tablePath;
  const std::string extension = ".tab";
  if (table.size() >= extension.size() &&
      table.compare(table.size() - extension.size(), extension.size(), extension) == 0)
    table.resize(table.size() - extension.size());
  return table + suffix + extension;
}

void startAnalysis(const AnalysisRun& a) {
  RunState& run = a.run;
  run.computedPoints = 0;
  run.solveCount = 0;
  run.randomisationCount = 0;
  run.table.open = false;
  run.tableFailed = false;
  run.internalStep = 1;
  // The values the stamps keep per step are the circuit's own: those of an earlier run of the
  // program (another netlist, the same steps) must not stand for them.
  run.constants.valid = false;
  // The test is for a seed being given, not for its value, so a given seed of 0 is used as it is.
  run.restartSeed =
      a.options.restartSeed ? *a.options.restartSeed : static_cast<unsigned>(time(nullptr));
  seedRestarts(run, run.restartSeed);
  a.fastSolver.setBasicRegistersOnly(a.options.basicRegistersOnly);
  a.fastSolver.resetStatistics();
  a.sparseSolver.startRun();
}

bool createAnalysisTable(const AnalysisRun& a, ResultTable& table, const std::string& path,
                         const TableColumns& columns) {
  const TableCreation creation =
      createResultTable(table, path.c_str(), a.circuit, a.netlistPath, columns);
  // Set on failure but not cleared on success: a sweep creates several tables in one run, and a
  // good one must not hide an earlier failure.
  if (creation != TableCreation::created) a.run.tableFailed = true;
  return reportTableCreation(a.log, creation, path.c_str());
}

bool createAnalysisTable(const AnalysisRun& a, ResultTable& table, const std::string& path,
                         const std::vector<std::string>& names) {
  const TableCreation creation = createResultTable(table, path.c_str(), a.netlistPath, names);
  if (creation != TableCreation::created) a.run.tableFailed = true;
  return reportTableCreation(a.log, creation, path.c_str());
}

bool closeAnalysisTable(const AnalysisRun& a, ResultTable& table, const std::string& path) {
  const TableEnd end = closeResultTable(table, path.c_str());
  if (end != TableEnd::written) a.run.tableFailed = true;
  return reportTableEnd(a.log, end, table, path.c_str());
}

void logSeedIfRestarted(const AnalysisRun& run) {
  // Meaningful only after the solves, since startAnalysis puts the count at 0.
  if (run.run.randomisationCount > 0)
    logLine(run.log, "Semente dos reinícios: %u", run.run.restartSeed);
}
