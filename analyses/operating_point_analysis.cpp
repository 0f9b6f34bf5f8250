// .OP: a search from rest, its report and its one-row table.
#include "analyses/operating_point_analysis.h"

#include <string>

#include "analyses/analysis_run.h"
#include "analyses/operating_point.h"
#include "analyses/operating_point_report.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/system.h"

// Runs one operating point search from rest and turns it into log lines and a one-row table. The
// variable count from prepareOperatingPoint sizes the search, the tangents and the log, so that
// call comes first. A failed search closes the table with its header alone, and a recorder that
// ends the run stops it before anything is logged or written.
bool runOperatingPointAnalysis(const AnalysisRun& a, SystemRecorder* recorder) {
  RunState& run = a.run;
  CircuitTables& circuit = a.circuit;
  startAnalysis(a);
  run.totalSteps = 0;  // one point, point 0
  const int n = prepareOperatingPoint(a);
  if (n == 0) return false;
  if (recorder) recorder->runStarts(run, circuit.analysisParameters.method);

  const std::string table = siblingTable(a, "_op");
  if (a.options.writeTable && !createAnalysisTable(a, run.table, table)) return false;
  OperatingPointSearch search;
  search.recorder = recorder;
  const OperatingPointResult found = findOperatingPoint(a, n, search);
  if (!found.found) {
    logSeedIfRestarted(a);
    closeAnalysisTable(a, run.table, table);  // the header alone
    return false;
  }
  run.computedPoints = 1;
  if (recorder && recorder->endsRun()) {
    closeAnalysisTable(a, run.table, table);
    logLine(a.log, "Sistema de equações registrado no ponto de operação: a análise para aqui");
    return false;
  }
  // The tangents are taken at the point the search left in system.solution, so nothing may change
  // that vector in between.
  logOperatingPoint(a.log, circuit, a.system.solution.data(), n, operatingPointTangents(a, n));
  // Only the circuit's own variables go into the row; the X currents placed after them up to n
  // appear in the log alone.
  if (a.options.writeTable) writeResultRow(run.table, 0, a.system.solution, circuit.variableCount);
  if (RunObserver* observer = a.options.observer) observer->pointDone({0, 0, 0});
  logSeedIfRestarted(a);
  if (!closeAnalysisTable(a, run.table, table)) return false;
  logLine(a.log, "Terminado com sucesso. Resultados salvos em %s.", table.c_str());
  return true;
}
