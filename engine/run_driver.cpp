// The transient run driver: after the parameters and the time grid, it steps the circuit through
// the fixed grid of internal steps. Every time point is solved by Newton-Raphson iteration over
// the stamps of all elements; a point that does not settle within 40 solves is restarted from
// random values, at most 20 times. Accepted points rotate into the solution history and, every
// internalSteps points, become a row of the result table.
#include "engine/run_driver.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/log.h"
#include "app/program.h"
#include "engine/result_table.h"
#include "engine/run_parameters.h"
#include "engine/stamp_table.h"

namespace {

constexpr double convergenceTolerance = 1e-7;  // absolute, volts and amperes alike
constexpr int solvesBeforeRestart = 40;
constexpr int restartsPerPoint = 20;
constexpr double restartRange = 10;  // restart values lie in -5..5
constexpr int randomMax = 32767;

// The restart generator: a linear congruential generator whose high bits give 0..32767. Any
// uniform generator serves; owning it keeps runs with the same seed identical everywhere.
void seedRestarts(RunState& run, unsigned seed) {
  run.randomState = seed;
}

int nextRandom(RunState& run) {
  run.randomState = run.randomState * 1103515245u + 12345u;
  return static_cast<int>((run.randomState >> 16) & randomMax);
}

void logTableWriteFailure(Program& program) {
  logLine(program, "Erro ao gravar a tabela de resultados %s: o arquivo ficou incompleto",
          program.app.tablePath);
}

// Looks up the stamp of every element once, so that an assembly only calls them.
void resolveStamps(Program& program) {
  const CircuitTables& circuit = program.circuit;
  RunState& run = program.run;
  run.stampedCount = 0;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const auto letter = static_cast<unsigned char>(circuit.elements[i].name[0]);
    if (StampFunction stamp = stampForLetter(program, letter)) {
      run.stampedElements[run.stampedCount] = i;
      run.elementStamps[run.stampedCount] = stamp;
      ++run.stampedCount;
    }
  }
}

// A NaN never raises maxError and would be accepted and written as a result: stop on it, and on
// an infinity, at the first variable that holds one.
bool solvedValuesFinite(Program& program) {
  const auto& m = program.system.systemMatrix;
  const int n = program.circuit.variableCount;
  for (int r = 1; r <= n; ++r) {
    if (!std::isfinite(m[r][n + 1])) {
      logLine(program, "Resultado não finito (%g) em t=%g na variável %d (%s)", m[r][n + 1],
              program.run.currentTime, r, program.circuit.variableNames[r].data());
      return false;
    }
  }
  return true;
}

// Takes the solved values as the new iterate and measures the largest change (the lower variable
// on ties).
void takeIterate(Program& program) {
  RunState& run = program.run;
  auto& solution = program.system.solution;
  const auto& m = program.system.systemMatrix;
  const int n = program.circuit.variableCount;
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

void restartFromRandomValues(Program& program) {
  RunState& run = program.run;
  auto& solution = program.system.solution;
  ++run.restartCount;
  for (int r = 1; r <= program.circuit.variableCount; ++r)
    solution[r] = static_cast<double>(nextRandom(run)) / randomMax * restartRange - 5;
  ++run.randomisationCount;
  run.lastRandomisationTime = run.currentTime;
  run.newtonIteration = 0;
}

// Solves the point at currentTime. Returns false when the run must stop (already logged): a
// singular system, a value that is not finite, or no convergence after the last restart.
bool solvePoint(Program& program) {
  RunState& run = program.run;
  run.newtonIteration = 0;
  run.restartCount = 0;
  run.firstIteration = 1;
  do {
    assembleSystem(program);
    ++run.solveCount;
    if (solveSystem(program) != 0) return false;
    if (!solvedValuesFinite(program)) return false;
    ++run.newtonIteration;
    takeIterate(program);
    if (run.newtonIteration >= solvesBeforeRestart && run.maxError > convergenceTolerance) {
      if (run.restartCount >= restartsPerPoint) {
        logLine(program, "Não convergiu em t=%g após %d tentativas. Erro=%g no nó %d",
                run.currentTime, run.restartCount, run.maxError, run.maxErrorVariable);
        return false;
      }
      restartFromRandomValues(program);
    }
    run.firstIteration = 0;
    // A linear circuit is solved exactly by one solve, whatever the change.
  } while (program.circuit.nonlinearCircuit && run.maxError > convergenceTolerance);
  return true;
}

void acceptPoint(Program& program) {
  RunState& run = program.run;
  SystemState& system = program.system;
  const int n = program.circuit.variableCount;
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
  if (run.stepIndex % program.circuit.analysisParameters.internalSteps == 0)
    writeResultRow(program);
}

// The reduced step belongs to point 0 only: point 1 lies at internalStep, not shifted by it.
void advance(RunState& run) {
  run.previousStepSize = run.stepSize;
  run.stepSize = run.internalStep;
  run.currentTime += run.stepSize;
  ++run.stepIndex;
}

void startRun(Program& program) {
  RunState& run = program.run;
  auto& solution = program.system.solution;
  std::fill(solution.begin(), solution.begin() + program.circuit.variableCount + 1, 0.0);
  run.currentTime = 0;
  run.stepSize = firstStepFactor * run.internalStep;
  run.maxIterations = 0;
  run.maxRestarts = 0;
  run.randomisationCount = 0;
  run.computedPoints = 0;
  run.solveCount = 0;
  resolveStamps(program);
  // Once per run, so that the restart values differ between runs unless a seed is given.
  seedRestarts(run,
               program.restartSeed ? *program.restartSeed : static_cast<unsigned>(time(nullptr)));
}

// Computes every time point, or stops at the first that fails.
bool runTimeLoop(Program& program) {
  RunState& run = program.run;
  // timePointCap, a test seam: a positive cap ends the run, as if at its last point, after that
  // many time points, so that fuzzing can try long grids cheaply.
  const int cap = program.timePointCap;
  int computed = 0;
  for (run.stepIndex = 0; run.stepIndex <= run.totalSteps; advance(run)) {
    if (cap > 0 && computed == cap) break;
    if (!solvePoint(program)) return false;
    acceptPoint(program);
    ++computed;
    run.computedPoints = computed;
  }
  return true;
}

}  // namespace

void assembleSystem(Program& program) {
  clearSystem(program);
  const RunState& run = program.run;
  for (int j = 0; j < run.stampedCount; ++j) run.elementStamps[j](program, run.stampedElements[j]);
}

bool runTransient(Program& program) {
  if (!obtainParameters(program)) return false;
  if (!formTimeGrid(program)) return false;
  logLine(program, "Calculando...");
  startRun(program);
  if (!createResultTable(program)) {
    logLine(program, "Não foi possível criar a tabela de resultados %s", program.app.tablePath);
    return false;
  }
  if (!runTimeLoop(program)) {
    // The rows written so far stay in the file.
    if (!closeResultTable(program)) logTableWriteFailure(program);
    return false;
  }
  const bool written = closeResultTable(program);
  RunState& run = program.run;
  logLine(program, "Número máximo de iterações: %d, em t=%g.", run.maxIterations,
          run.maxIterationsTime);
  logLine(program, "Máximo de reinícios: %d; Randomizações: %d, última (se houve) em t=%g.",
          run.maxRestarts, run.randomisationCount, run.lastRandomisationTime);
  if (!written) {
    logTableWriteFailure(program);
    return false;
  }
  logLine(program, "Terminado com sucesso. Resultados salvos em %s.", program.app.tablePath);
  return true;
}
