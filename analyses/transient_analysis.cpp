// The transient with its start at the operating point.
#include "analyses/transient_analysis.h"

#include "analyses/analysis_run.h"
#include "analyses/letter_stamps.h"
#include "analyses/operating_point.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "engine/run_options.h"
#include "engine/system.h"

// Solves the circuit's operating point, then overwrites the state its elements carry with values
// taken from that solution, so the time run continues from there. runTransientAnalysis gathers the
// run's tables into a TransientRun, attaches this search as its start and hands both to
// runTransient. A preparation that yields no unknowns or a search that finds no point returns
// false before any element is changed.
bool TransientFromOperatingPoint::find() {
  const TransientRun& t = transient;
  const AnalysisRun run{t.circuit, t.system,          t.run,       t.fastSolver,  t.sparseSolver,
                        t.log,     t.parameterSource, t.tablePath, t.netlistPath, t.options};
  const int n = prepareOperatingPoint(run);
  if (n == 0) return false;
  OperatingPointSearch search;
  search.recorder = t.options.recorder;
  if (!findOperatingPoint(run, n, search).found) return false;
  const auto& v = t.system.solution;
  for (int i = 1; i <= t.circuit.elementCount; ++i) {
    Element& e = t.circuit.elements[i];
    switch (e.name[0]) {
      case 'C':
        // The sign follows the terminal order: 5 V at a and 2 V at b leave 3.
        e.p3 = v[e.a] - v[e.b];
        break;
      case 'B':
        e.p3 = e.p4 = e.p5 = e.p6 = 0;
        break;
      case 'X':
        // e.x indexes the same solution vector as the node voltages, but the entry read here is a
        // current.
        e.p3 = v[e.x];
        break;
      default:
        break;
    }
  }
  logLine(t.log, "A análise no tempo parte do ponto de operação, que é a primeira linha da tabela");
  return true;
}

bool runTransientAnalysis(const AnalysisRun& run) {
  TransientRun transient{run.circuit,         run.system,       run.run,
                         run.fastSolver,      run.sparseSolver, run.log,
                         run.parameterSource, run.tablePath,    run.netlistPath,
                         run.options,         transientStamps()};
  TransientFromOperatingPoint start(transient);
  // start refers to transient and transient points back to start, so the pointer can only be set
  // once both exist; both locals outlive the runTransient call.
  transient.operatingPoint = &start;
  return runTransient(transient);
}
