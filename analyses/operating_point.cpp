// The search of the operating point. Every method is a Newton iteration over the operating
// point's stamps, 40 solves at most, converged when no variable changes by more than 1e-7, as a
// transient point is; the methods differ in where the iteration starts and in what the system
// holds besides the circuit (a conductance gmin from every node to ground, the sources scaled).
//
// The devices take their first guesses (a junction at 0.6 V, a gate at 2 V) on an assembly with
// no solved iterate, which they tell by stepIndex 0 and newtonIteration 0: a search from rest runs
// its first iteration at stepIndex 0, every iteration that continues from values already there
// (a sweep's point before, a step of gmin or of the sources, random values) at stepIndex 1.
#include "analyses/operating_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "analyses/analysis_run.h"
#include "analyses/letter_stamps.h"
#include "base/log.h"
#include "base/text_format.h"
#include "circuit/circuit_tables.h"
#include "engine/newton_limits.h"
#include "engine/recording_matrix.h"
#include "engine/run_driver.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/solve_system.h"
#include "engine/stamp_constants.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

namespace {

using Solution = std::array<double, maxVariables + 1>;

// The conductances of gmin stepping: the first tried, the largest, and the smallest before 0.
constexpr double firstGmin = 1e-3;
constexpr double largestGmin = 1;
constexpr double smallestGmin = 1e-12;
// Solves given to each step of gmin or of the sources: more than to a search from scratch, as a
// step near a change of the devices' states may take long to settle, and a step given up costs
// the steps back.
constexpr int solvesPerStep = 100;
// Steps, converged or not, after which a stepping method gives up: a circuit that converges only
// in ever shorter steps would otherwise take them without end.
constexpr int stepsPerMethod = 200;
// The sources' first step, their largest, and the smallest before source stepping gives up.
constexpr double firstSourceStep = 0.1;
constexpr double largestSourceStep = 0.25;
constexpr double smallestSourceStep = 1e-6;

enum class NewtonEnd { converged, notConverged, singular, notFinite };

struct Search {
  const AnalysisRun& a;
  int n;                     // variables of the operating point's system
  SystemRecorder* recorder;  // recording this search, or none
  int solves = 0;
  NewtonEnd lastEnd = NewtonEnd::converged;  // of the last iteration that ended
  SingularPivot singular{};
  int badVariable = 0;  // where a value was not finite
  double badValue = 0;
};

void assemble(Search& s, double gmin) {
  SystemState& system = s.a.system;
  RunState& run = s.a.run;
  CircuitTables& circuit = s.a.circuit;
  system.systemMatrix.clear(s.n);
  // The values the stamps keep per step (a resistor's 1/R among them), as a transient's assembly
  // has them.
  refreshStampConstants(run.constants, run, circuit);
  const int method = circuit.analysisParameters.method;
  if (s.recorder) {
    SystemRecorder& recorder = *s.recorder;
    recorder.assemblyStarts(run, system);
    const StampContext stamp{system, run, method, circuit.elements, &recorder};
    for (int j = 0; j < run.stampedCount; ++j) {
      recorder.elementStarts(run.stampedElements[j]);
      run.recordedStamps[j](stamp, run.stampedElements[j]);
    }
    if (gmin > 0) {
      recorder.elementStarts(0);  // no element's: the search's own conductances
      RecordingMatrix m(system.systemMatrix, recorder);
      for (int r = 1; r <= circuit.nodeCount; ++r) m.entry(r, r) += gmin;
    }
    recorder.assembled(system.systemMatrix);
    return;
  }
  const StampContext stamp{system, run, method, circuit.elements};
  for (int j = 0; j < run.stampedCount; ++j) run.elementStamps[j](stamp, run.stampedElements[j]);
  if (gmin > 0)
    for (int r = 1; r <= circuit.nodeCount; ++r) system.systemMatrix.entry(r, r) += gmin;
}

// Newton from the values in solution, with gmin from every node to ground, at most limit solves;
// guesses: the first assembly has no solved iterate (the devices guess).
NewtonEnd newton(Search& s, double gmin, bool guesses, int limit = solvesBeforeRestart) {
  RunState& run = s.a.run;
  SystemState& system = s.a.system;
  const SystemMatrix& m = system.systemMatrix;
  const int n = s.n;
  run.stepIndex = guesses ? 0 : 1;
  run.newtonIteration = 0;
  run.firstIteration = 1;
  for (;;) {
    assemble(s, gmin);
    ++run.solveCount;
    ++s.solves;
    SingularPivot singular;
    if (solveSystem(system.systemMatrix, s.a.fastSolver, s.a.sparseSolver, s.a.options.solver,
                    singular) != 0) {
      if (s.recorder) s.recorder->singular(singular);
      s.singular = singular;
      return s.lastEnd = NewtonEnd::singular;
    }
    if (s.recorder) s.recorder->solved(m);
    for (int r = 1; r <= n; ++r) {
      if (!std::isfinite(m[r][n + 1])) {
        s.badVariable = r;
        s.badValue = m[r][n + 1];
        return s.lastEnd = NewtonEnd::notFinite;
      }
    }
    ++run.newtonIteration;
    run.maxError = 0;
    for (int r = 1; r <= n; ++r) {
      const double e = std::fabs(system.solution[r] - m[r][n + 1]);
      if (e > run.maxError) {
        run.maxError = e;
        run.maxErrorVariable = r;
      }
      system.solution[r] = m[r][n + 1];
    }
    run.firstIteration = 0;
    // A linear circuit is solved exactly by one solve, whatever the change.
    if (!s.a.circuit.nonlinearCircuit || run.maxError <= convergenceTolerance)
      return s.lastEnd = NewtonEnd::converged;
    if (run.newtonIteration >= limit) return s.lastEnd = NewtonEnd::notConverged;
  }
}

// gmin from every node, reduced by decades to 0, each step from the one before; a step that
// fails is taken again with a smaller reduction. The first gmin grows until Newton converges.
bool gminStepping(Search& s, const Solution& start, bool fromRest) {
  Solution& solution = s.a.system.solution;
  double gmin = firstGmin;
  solution = start;
  while (newton(s, gmin, fromRest, solvesPerStep) != NewtonEnd::converged) {
    if (gmin >= largestGmin) return false;
    gmin *= 10;
    solution = start;
  }
  double factor = 10;
  for (int steps = 0; steps < stepsPerMethod; ++steps) {
    const double next = gmin / factor < smallestGmin ? 0 : gmin / factor;
    const Solution before = solution;
    if (newton(s, next, false, solvesPerStep) == NewtonEnd::converged) {
      if (next == 0) return true;
      gmin = next;
      factor = std::min(factor * factor, 10.0);
    } else {
      solution = before;
      factor = std::sqrt(factor);
      if (factor < 1.05) return false;
    }
  }
  return false;
}

// Every source scaled from 0 (the circuit at rest) up to 1, each step from the one before; a step
// that fails is taken again four times shorter.
bool sourceStepping(Search& s) {
  RunState& run = s.a.run;
  Solution& solution = s.a.system.solution;
  std::fill(solution.begin(), solution.begin() + s.n + 1, 0.0);
  run.sourceFactor = 0;
  if (newton(s, 0, true, solvesPerStep) != NewtonEnd::converged) return false;
  double factor = 0;
  double step = firstSourceStep;
  for (int steps = 0; factor < 1; ++steps) {
    if (steps == stepsPerMethod) return false;
    const double next = std::min(1.0, factor + step);
    const Solution before = solution;
    run.sourceFactor = next;
    if (newton(s, 0, false, solvesPerStep) == NewtonEnd::converged) {
      factor = next;
      step = std::min(step * 2, largestSourceStep);
    } else {
      solution = before;
      step /= 4;
      if (step < smallestSourceStep) return false;
    }
  }
  return true;
}

// From random values, as a transient point restarts: the devices linearise at them.
bool randomRestarts(Search& s) {
  RunState& run = s.a.run;
  Solution& solution = s.a.system.solution;
  for (int k = 0; k < restartsPerPoint; ++k) {
    ++run.restartCount;
    for (int r = 1; r <= s.n; ++r) solution[r] = restartValue(run);
    ++run.randomisationCount;
    run.lastRandomisationTime = run.currentTime;
    if (newton(s, 0, false) == NewtonEnd::converged) return true;
  }
  return false;
}

std::string newtonFailure(const Search& s) {
  switch (s.lastEnd) {
    case NewtonEnd::singular:
      return "parou num sistema singular";
    case NewtonEnd::notFinite:
      return "chegou a um valor não finito";
    default:
      return formatText("não convergiu em %d iterações", solvesBeforeRestart);
  }
}

bool byMethods(Search& s, const Solution& start, bool fromRest, bool tell,
               OperatingPointMethod& method) {
  Log& log = s.a.log;
  method = OperatingPointMethod::newton;
  if (newton(s, 0, fromRest) == NewtonEnd::converged) return true;
  // A linear circuit that Newton does not solve is singular, or overflows, whatever the start.
  if (!s.a.circuit.nonlinearCircuit) return false;
  if (tell)
    logLine(log, "O método de Newton %s: tentando passos de gmin", newtonFailure(s).c_str());
  method = OperatingPointMethod::gminStepping;
  if (gminStepping(s, start, fromRest)) return true;
  if (tell) logLine(log, "Os passos de gmin não convergiram: tentando passos de fonte");
  method = OperatingPointMethod::sourceStepping;
  if (sourceStepping(s)) return true;
  s.a.run.sourceFactor = 1;
  if (tell) logLine(log, "Os passos de fonte não convergiram: tentando reinícios aleatórios");
  method = OperatingPointMethod::restarts;
  return randomRestarts(s);
}

void logFound(const Search& s, OperatingPointMethod method) {
  Log& log = s.a.log;
  switch (method) {
    case OperatingPointMethod::newton:
      logLine(log, "Ponto de operação encontrado pelo método de Newton em %d %s",
              s.a.run.newtonIteration, s.a.run.newtonIteration == 1 ? "iteração" : "iterações");
      break;
    case OperatingPointMethod::gminStepping:
      logLine(log, "Ponto de operação encontrado por passos de gmin (%d sistemas resolvidos)",
              s.solves);
      break;
    case OperatingPointMethod::sourceStepping:
      logLine(log, "Ponto de operação encontrado por passos de fonte (%d sistemas resolvidos)",
              s.solves);
      break;
    case OperatingPointMethod::restarts:
      logLine(log,
              "Ponto de operação encontrado depois de %d reinícios aleatórios (%d sistemas "
              "resolvidos)",
              s.a.run.restartCount, s.solves);
      break;
  }
}

void logNotFound(const Search& s) {
  Log& log = s.a.log;
  const CircuitTables& circuit = s.a.circuit;
  switch (s.lastEnd) {
    case NewtonEnd::singular:
      logLine(log, "Sistema singular no ponto de operação. Pivot=%g", s.singular.pivot);
      logUnsolvableVariable(log, circuit, s.singular.column);
      break;
    case NewtonEnd::notFinite:
      logLine(log, "Resultado não finito (%g) no ponto de operação na variável %d (%s)", s.badValue,
              s.badVariable, circuit.variableNames[s.badVariable].data());
      break;
    default: {
      const int v = s.a.run.maxErrorVariable;
      logLine(log,
              "Ponto de operação não encontrado: nem o método de Newton, nem os passos de gmin e "
              "de fonte, nem %d reinícios aleatórios convergiram. Erro=%g na variável %d (%s)",
              restartsPerPoint, s.a.run.maxError, v, circuit.variableNames[v].data());
      break;
    }
  }
}

}  // namespace

int prepareOperatingPoint(const AnalysisRun& a) {
  CircuitTables& circuit = a.circuit;
  int n = circuit.variableCount;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    Element& e = circuit.elements[i];
    if (e.name[0] != 'X') continue;
    if (++n > maxVariables) {
      logLine(a.log,
              "O ponto de operação precisa de uma corrente para cada indutor X em curto: são %d "
              "variáveis, acima do limite de %d",
              n, maxVariables);
      return 0;
    }
    e.x = n;
    // The name is formed apart: the element's name and the variable table never overlap, but the
    // compiler cannot tell.
    char name[variableNameSize];
    snprintf(name, sizeof name, "j%s", e.name);
    snprintf(circuit.variableNames[n].data(), variableNameSize, "%s", name);
  }
  resolveStamps(circuit, a.run, operatingPointStamps(), a.options.stampOverrides);
  return n;
}

OperatingPointResult findOperatingPoint(const AnalysisRun& a, int n,
                                        const OperatingPointSearch& search) {
  RunState& run = a.run;
  Solution& solution = a.system.solution;
  run.currentTime = 0;
  run.sourceFactor = 1;
  run.restartCount = 0;
  const bool fromRest = search.start == OperatingPointStart::fromRest;
  if (fromRest) std::fill(solution.begin(), solution.begin() + n + 1, 0.0);
  solution[0] = 0;
  const Solution start = solution;

  Search s{a, n, nullptr};
  run.stepIndex = 0;  // to a recorder, the search is point 0
  if (search.recorder && search.recorder->pointStarts(run)) {
    s.recorder = search.recorder;
    s.recorder->markOperatingPoint();
  }
  OperatingPointResult result;
  result.found = byMethods(s, start, fromRest, search.tellMethods, result.method);
  result.solves = s.solves;
  run.sourceFactor = 1;
  if (s.recorder) s.recorder->pointEnds(run, result.found);
  if (!result.found)
    logNotFound(s);
  else if (search.tellMethods)
    logFound(s, result.method);
  return result;
}

std::vector<CompanionRecord> operatingPointTangents(const AnalysisRun& a, int n) {
  return operatingPointSystem(a, n).companions;
}

RecordedSystem operatingPointSystem(const AnalysisRun& a, int n) {
  RunState& run = a.run;
  SystemRecorder probe;
  Search s{a, n, &probe};
  // At the solution itself: an assembly with a solved iterate, the sources whole.
  run.stepIndex = 1;
  run.newtonIteration = 1;
  run.sourceFactor = 1;
  assemble(s, 0);
  return probe.recording().systems.back();
}
