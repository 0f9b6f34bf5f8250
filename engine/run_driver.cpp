// The transient run driver: after the parameters and the time grid, it steps the circuit through
// the fixed grid of internal steps. Every time point is solved by Newton-Raphson iteration over
// the stamps of all elements; a point that does not settle within 40 solves is restarted from
// random values, at most 20 times. Accepted points rotate into the solution history and, every
// internalSteps points, become a row of the result table.
#include "engine/run_driver.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "engine/dense_fill_hint.h"
#include "engine/fast_solver.h"
#include "engine/newton_limits.h"
#include "engine/result_table.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_parameters.h"
#include "engine/run_state.h"
#include "engine/solve_system.h"
#include "engine/sparse_solver.h"
#include "engine/system.h"
#include "engine/system_recorder.h"
#include "engine/table_messages.h"

namespace {

// The singular system, and the variable it cannot be solved for: the column of the pivot.
void logSingularSystem(const TransientRun& t, const SingularPivot& singular) {
  logLine(t.log, "Sistema singular. Pivot=%g na análise # %d", singular.pivot, t.run.stepIndex);
  logUnsolvableVariable(t.log, t.circuit, singular.column);
}

// The seed, when the run made restarts: with it tranzel-batch --semente repeats them.
void logSeedIfRestarted(const TransientRun& t) {
  if (t.run.randomisationCount > 0) logLine(t.log, "Semente dos reinícios: %u", t.run.restartSeed);
}

// Why the table could not be created, when it could not.
bool tableCreated(const TransientRun& t) {
  const TableCreation creation =
      createResultTable(t.run.table, t.tablePath, t.circuit, t.netlistPath);
  t.run.tableFailed = creation != TableCreation::created;
  return reportTableCreation(t.log, creation, t.tablePath);
}

// Says why, when the closed table does not hold the run's rows as it should; false then.
bool tableWhole(const TransientRun& t, TableEnd end) {
  if (end != TableEnd::written) t.run.tableFailed = true;
  return reportTableEnd(t.log, end, t.run.table, t.tablePath);
}

bool tableClosed(const TransientRun& t) {
  return tableWhole(t, closeResultTable(t.run.table, t.tablePath));
}

}  // namespace

void logUnsolvableVariable(Log& log, const CircuitTables& circuit, int v) {
  const char* name = circuit.variableNames[v].data();
  if (v <= circuit.nodeCount)
    logLine(log,
            "Sem solução para a tensão do nó %s (variável %d): verifique se o nó tem caminho DC "
            "para o terra",
            name, v);
  else
    logLine(log,
            "Sem solução para a corrente %s (variável %d): verifique laços de fontes de tensão, "
            "indutores ou saídas de fontes controladas",
            name, v);
}

void resolveStamps(const CircuitTables& circuit, RunState& run, const LetterStamps& stamps,
                   const StampTable& overrides) {
  run.stampedCount = 0;
  run.compressedStampsComplete = true;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const auto letter = static_cast<unsigned char>(circuit.elements[i].name[0]);
    StampFunction stamp = letter < overrides.size() ? overrides[letter] : nullptr;
    // A test's own stamp stands for both dense copies: its additions are not told to a recorder,
    // and its run assembles densely in the sparse mode too.
    StampFunction recorded = stamp;
    if (!stamp) {
      stamp = stampOf(stamps.plain, letter);
      recorded = stampOf(stamps.recorded, letter);
      if (stamp && !stampOf(stamps.compressed, letter)) run.compressedStampsComplete = false;
    } else {
      run.compressedStampsComplete = false;
    }
    if (stamp) {
      run.stampedElements[run.stampedCount] = i;
      run.elementStamps[run.stampedCount] = stamp;
      run.recordedStamps[run.stampedCount] = recorded;
      ++run.stampedCount;
    }
  }
  // The compressed copies: first those that write the same at every assembly of a point.
  run.compressedPointCount = 0;
  if (!run.compressedStampsComplete) return;
  int next = 0;
  for (bool samePerPoint : {true, false}) {
    for (int j = 0; j < run.stampedCount; ++j) {
      const int element = run.stampedElements[j];
      const auto letter = static_cast<unsigned char>(circuit.elements[element].name[0]);
      if (stamps.samePerPoint[letter] != samePerPoint) continue;
      run.compressedOrder[next] = j;
      run.compressedStamps[next] = stampOf(stamps.compressed, letter);
      ++next;
    }
    if (samePerPoint) run.compressedPointCount = next;
  }
}

namespace {

// A NaN never raises maxError and would be accepted and written as a result: stop on it, and on
// an infinity, at the first variable that holds one.
bool solvedValuesFinite(const TransientRun& t) {
  const SystemMatrix& m = t.system.systemMatrix;
  const int n = t.circuit.variableCount;
  for (int r = 1; r <= n; ++r) {
    if (!std::isfinite(m[r][n + 1])) {
      logLine(t.log, "Resultado não finito (%g) em t=%g na variável %d (%s)", m[r][n + 1],
              t.run.currentTime, r, t.circuit.variableNames[r].data());
      return false;
    }
  }
  return true;
}

// Takes the solved values as the new iterate and measures the largest change (the lower variable
// on ties).
void takeIterate(const TransientRun& t) {
  RunState& run = t.run;
  auto& solution = t.system.solution;
  const SystemMatrix& m = t.system.systemMatrix;
  const int n = t.circuit.variableCount;
  run.maxError = 0;
  for (int r = 1; r <= n; ++r) {
    const double e = std::fabs(solution[r] - m[r][n + 1]);
    if (e > run.maxError) {
      run.maxError = e;
      run.maxErrorVariable = r;
    }
    solution[r] = m[r][n + 1];
  }
}

void restartFromRandomValues(const TransientRun& t) {
  RunState& run = t.run;
  auto& solution = t.system.solution;
  ++run.restartCount;
  for (int r = 1; r <= t.circuit.variableCount; ++r) solution[r] = restartValue(run);
  ++run.randomisationCount;
  run.lastRandomisationTime = run.currentTime;
  run.newtonIteration = 0;
}

// How the systems of a point are assembled: by the plain copies of the stamps, by the recorded
// copies, or into the sparse solver's compressed columns by the compressed copies.
enum class Assembly { plain, recorded, compressed };

// The sparse mode adds its stamps in the compressed copies' order, a recorded point included.
bool inCompressedOrder(const TransientRun& t) {
  return t.options.solver == Solver::sparse && t.run.compressedStampsComplete;
}

// Solves the point at currentTime. Returns false when the run must stop (already logged): a
// singular system, a value that is not finite, or no convergence after the last restart. Each
// way of assembling has its own copy of the loop, so that a plain point pays nothing for the
// others.
template <Assembly assembly>
bool iteratePoint(const TransientRun& t) {
  constexpr bool recorded = assembly == Assembly::recorded;
  RunState& run = t.run;
  SystemRecorder* recorder = t.options.recorder;
  run.newtonIteration = 0;
  run.restartCount = 0;
  run.firstIteration = 1;
  // What the point's first assembly adds once for the whole point.
  if constexpr (assembly == Assembly::compressed) t.sparseSolver.compressedMatrix().dropPointPart();
  do {
    if constexpr (recorded) {
      assembleRecordedSystem(t.system, run, t.circuit, *recorder, inCompressedOrder(t));
    } else if constexpr (assembly == Assembly::compressed) {
      assembleCompressedSystem(t.system, run, t.circuit, t.sparseSolver.compressedMatrix());
    } else {
      assembleSystem(t.system, run, t.circuit);
    }
    ++run.solveCount;
    SingularPivot singular;
    int status;
    if constexpr (assembly == Assembly::compressed) {
      status = t.sparseSolver.solveCompressed(t.system.systemMatrix, singular);
    } else {
      status = solveSystem(t.system.systemMatrix, t.fastSolver, t.sparseSolver, t.options.solver,
                           singular);
    }
    if (status != 0) {
      if constexpr (recorded) recorder->singular(singular);
      logSingularSystem(t, singular);
      return false;
    }
    if constexpr (recorded) recorder->solved(t.system.systemMatrix);
    if (!solvedValuesFinite(t)) return false;
    ++run.newtonIteration;
    takeIterate(t);
    if (run.newtonIteration >= solvesBeforeRestart && run.maxError > convergenceTolerance) {
      if (run.restartCount >= restartsPerPoint) {
        logLine(t.log, "Não convergiu em t=%g após %d tentativas. Erro=%g no nó %d",
                run.currentTime, run.restartCount, run.maxError, run.maxErrorVariable);
        return false;
      }
      restartFromRandomValues(t);
    }
    run.firstIteration = 0;
    // A linear circuit is solved exactly by one solve, whatever the change.
  } while (t.circuit.nonlinearCircuit && run.maxError > convergenceTolerance);
  return true;
}

bool solvePoint(const TransientRun& t) {
  SystemRecorder* recorder = t.options.recorder;
  if (recorder && recorder->pointStarts(t.run)) [[unlikely]] {
    const bool solved = iteratePoint<Assembly::recorded>(t);
    recorder->pointEnds(t.run, solved);
    return solved;
  }
  if (inCompressedOrder(t)) return iteratePoint<Assembly::compressed>(t);
  return iteratePoint<Assembly::plain>(t);
}

void acceptPoint(const TransientRun& t) {
  RunState& run = t.run;
  SystemState& system = t.system;
  const int n = t.circuit.variableCount;
  if (run.newtonIteration > run.maxIterations) {
    run.maxIterations = run.newtonIteration;
    run.maxIterationsTime = run.currentTime;
  }
  if (run.restartCount > run.maxRestarts) run.maxRestarts = run.restartCount;
  if (run.stepIndex > 0) {
    std::copy(system.previousSolution.begin() + 1, system.previousSolution.begin() + n + 1,
              system.olderSolution.begin() + 1);
  }
  std::copy(system.solution.begin() + 1, system.solution.begin() + n + 1,
            system.previousSolution.begin() + 1);
  if (t.options.writeTable && run.stepIndex % t.circuit.analysisParameters.internalSteps == 0) {
    writeResultRow(run.table, run.currentTime, system.previousSolution, n);
    run.lastRowTime = run.currentTime;
  }
}

// The reduced step belongs to point 0 only: point 1 lies at internalStep, not shifted by it.
void advance(RunState& run) {
  run.previousStepSize = run.stepSize;
  run.stepSize = run.internalStep;
  run.currentTime += run.stepSize;
  ++run.stepIndex;
}

void startRun(const TransientRun& t) {
  RunState& run = t.run;
  auto& solution = t.system.solution;
  std::fill(solution.begin(), solution.begin() + t.circuit.variableCount + 1, 0.0);
  run.currentTime = 0;
  run.stepSize = firstStepFactor * run.internalStep;
  run.maxIterations = 0;
  run.maxRestarts = 0;
  run.randomisationCount = 0;
  run.computedPoints = 0;
  run.solveCount = 0;
  resolveStamps(t.circuit, run, t.stamps, t.options.stampOverrides);
  run.constants.valid = false;
  t.fastSolver.setBasicRegistersOnly(t.options.basicRegistersOnly);
  t.fastSolver.setReuseUnchanged(true);
  t.fastSolver.setChooseByFill(true);
  t.fastSolver.setThreads(t.options.threads);
  t.fastSolver.resetStatistics();
  t.sparseSolver.startRun(true);
  // Once per run, so that the restart values differ between runs unless a seed is given.
  run.restartSeed =
      t.options.restartSeed ? *t.options.restartSeed : static_cast<unsigned>(time(nullptr));
  seedRestarts(run, run.restartSeed);
  if (t.options.recorder) t.options.recorder->runStarts(run, t.circuit.analysisParameters.method);
}

// Finds the operating point that point 0 is to be, then looks the transient's stamps up again.
bool startAtOperatingPoint(const TransientRun& t) {
  if (!t.operatingPoint) {
    logLine(t.log, "Esta análise não pode partir do ponto de operação");
    return false;
  }
  if (!t.operatingPoint->find()) return false;
  resolveStamps(t.circuit, t.run, t.stamps, t.options.stampOverrides);
  return true;
}

// recorded: the system wanted is recorded and the run was only made for it; tableFailed: a write
// of the table failed, and nothing more is computed for a table that cannot take it.
enum class LoopEnd { finished, failed, interrupted, recorded, tableFailed };

// Computes every time point, or stops at the first that fails or where the observer asks.
LoopEnd runTimeLoop(const TransientRun& t) {
  RunState& run = t.run;
  const int cap = t.options.timePointCap;
  RunObserver* observer = t.options.observer;
  int computed = 0;
  const bool fromOperatingPoint = t.circuit.analysisParameters.fromOperatingPoint;
  for (run.stepIndex = 0; run.stepIndex <= run.totalSteps; advance(run)) {
    if (cap > 0 && computed == cap) break;
    if (run.stepIndex == 0 && fromOperatingPoint) {
      // The operating point found before the loop is point 0, as it stands.
      run.newtonIteration = 0;
      run.restartCount = 0;
    } else if (!solvePoint(t)) {
      return LoopEnd::failed;
    }
    acceptPoint(t);
    if (run.table.failed) return LoopEnd::tableFailed;
    ++computed;
    run.computedPoints = computed;
    if (observer) {
      const RunProgress progress{run.stepIndex, run.totalSteps, run.currentTime};
      RunCourse course = observer->pointDone(progress);
      if (course == RunCourse::flushTable) {
        flushResultTable(run.table);
        if (run.table.failed) return LoopEnd::tableFailed;
        course = observer->tableFlushed(progress);
      }
      if (course == RunCourse::stop) return LoopEnd::interrupted;
    }
    if (t.options.recorder && t.options.recorder->endsRun()) return LoopEnd::recorded;
  }
  return LoopEnd::finished;
}

}  // namespace

void assembleSystem(SystemState& system, RunState& run, CircuitTables& circuit) {
  system.systemMatrix.clear(circuit.variableCount);
  refreshStampConstants(run.constants, run, circuit);
  const StampContext stamp{system, run, circuit.analysisParameters.method, circuit.elements};
  for (int j = 0; j < run.stampedCount; ++j) run.elementStamps[j](stamp, run.stampedElements[j]);
}

void assembleCompressedSystem(SystemState& system, RunState& run, CircuitTables& circuit,
                              CompressedMatrix& matrix) {
  refreshStampConstants(run.constants, run, circuit);
  StampContext stamp{system, run, circuit.analysisParameters.method, circuit.elements};
  stamp.compressed = &matrix;
  int j = 0;
  if (matrix.startFromPointPart(circuit.variableCount, system.systemMatrix)) {
    j = run.compressedPointCount;
  } else {
    matrix.clear(circuit.variableCount, system.systemMatrix);
    for (; j < run.compressedPointCount; ++j)
      run.compressedStamps[j](stamp, run.stampedElements[run.compressedOrder[j]]);
    matrix.keepPointPart();
  }
  for (; j < run.stampedCount; ++j)
    run.compressedStamps[j](stamp, run.stampedElements[run.compressedOrder[j]]);
}

void assembleRecordedSystem(SystemState& system, RunState& run, CircuitTables& circuit,
                            SystemRecorder& recorder, bool inCompressedOrder) {
  system.systemMatrix.clear(circuit.variableCount);
  refreshStampConstants(run.constants, run, circuit);
  recorder.assemblyStarts(run, system);
  const StampContext stamp{system, run, circuit.analysisParameters.method, circuit.elements,
                           &recorder};
  for (int k = 0; k < run.stampedCount; ++k) {
    const int j = inCompressedOrder ? run.compressedOrder[k] : k;
    recorder.elementStarts(run.stampedElements[j]);
    run.recordedStamps[j](stamp, run.stampedElements[j]);
  }
  recorder.assembled(system.systemMatrix);
}

bool runTransient(const TransientRun& t) {
  RunState& run = t.run;
  std::optional<AnalysisDialogTexts> dialog;
  if (!obtainParameters(t.circuit, run, t.log, t.parameterSource, dialog)) return false;
  // The sparse mode names itself right after the parameters, before any warning about them.
  if (t.options.solver == Solver::sparse) logLine(t.log, "Solver: esparso (KLU)");
  warnAboutParameters(t.circuit.analysisParameters, t.log);
  if (!formTimeGrid(t.circuit.analysisParameters, run, t.log, dialog)) return false;
  logLine(t.log, "Calculando...");
  startRun(t);
  run.table.open = false;  // closing a table never opened is harmless
  run.tableFailed = false;
  if (t.options.writeTable && !tableCreated(t)) return false;
  if (t.circuit.analysisParameters.fromOperatingPoint && !startAtOperatingPoint(t)) {
    logSeedIfRestarted(t);
    // The table keeps its header alone.
    tableClosed(t);
    return false;
  }
  const LoopEnd end = runTimeLoop(t);
  if (end == LoopEnd::recorded) {
    tableClosed(t);
    logLine(t.log, "Sistema de equações registrado no ponto %d (t=%g): a análise para aqui",
            run.stepIndex, run.currentTime);
    return false;
  }
  if (end == LoopEnd::interrupted) {
    // The rows written so far stay in the file, whole, and the run ends there.
    tableClosed(t);
    logLine(t.log, "Análise interrompida pelo usuário em t=%g", run.lastRowTime);
    return false;
  }
  if (end == LoopEnd::failed) {
    logSeedIfRestarted(t);
    // The rows written so far stay in the file.
    tableClosed(t);
    return false;
  }
  if (end == LoopEnd::tableFailed) {
    tableClosed(t);
    return false;
  }
  const TableEnd closed = closeResultTable(run.table, t.tablePath);
  logLine(t.log, "Número máximo de iterações: %d, em t=%g.", run.maxIterations,
          run.maxIterationsTime);
  logLine(t.log, "Máximo de reinícios: %d; Randomizações: %d, última (se houve) em t=%g.",
          run.maxRestarts, run.randomisationCount, run.lastRandomisationTime);
  logSeedIfRestarted(t);
  if (t.options.solver == Solver::fast) logDenseFillHint(t.fastSolver.statistics(), t.log);
  if (!tableWhole(t, closed)) return false;
  logLine(t.log, "Terminado com sucesso. Resultados salvos em %s.", t.tablePath);
  return true;
}
