// The frequency response: the operating point, its small-signal system, and the sweep, one
// complex solve per frequency (engine/complex_solver.h: KLU's complex routines, the pattern
// analysed once and each frequency refactored with the pivots of the one before).
#include "analyses/frequency_response.h"

#include <cmath>
#include <complex>

#include "analyses/analysis_run.h"
#include "analyses/operating_point.h"
#include "analyses/operating_point_report.h"
#include "analyses/small_signal.h"
#include "base/log.h"
#include "circuit/analysis_commands.h"
#include "circuit/circuit_tables.h"
#include "circuit/frequency_sweep.h"
#include "engine/complex_solver.h"
#include "engine/complex_system.h"
#include "engine/result_table.h"
#include "engine/run_driver.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/system.h"
#include "engine/system_recorder.h"

namespace {

constexpr double pi = 3.14159265358979323846;

void logPlan(Log& log, const FrequencySweep& sweep) {
  switch (sweep.spacing) {
    case FrequencySpacing::decade:
      logLine(log, "Resposta em frequência de %g Hz a %g Hz, %d pontos por década: %d frequências",
              sweep.start, sweep.end, sweep.points, sweep.count);
      break;
    case FrequencySpacing::octave:
      logLine(log, "Resposta em frequência de %g Hz a %g Hz, %d pontos por oitava: %d frequências",
              sweep.start, sweep.end, sweep.points, sweep.count);
      break;
    case FrequencySpacing::linear:
      logLine(log, "Resposta em frequência de %g Hz a %g Hz, espaçamento linear: %d frequências",
              sweep.start, sweep.end, sweep.count);
      break;
  }
}

// The phase of value in degrees, within a half turn of previous (when there is one): unwrapped
// along the sweep.
double unwrappedPhase(std::complex<double> value, bool first, double previous) {
  // atan2 gives a value from -180 to 180 degrees. A zero phasor gives 0, so it lands on a whole
  // number of turns.
  double phase = std::atan2(value.imag(), value.real()) * (180 / pi);
  // Takes off the whole turns nearest the difference. With previous 170 and phase -175, -345/360
  // rounds to -1, so the phase becomes 185 and the curve goes on without a jump.
  if (!first) phase -= 360 * std::round((phase - previous) / 360);
  return phase;
}

// Keeps the system at the frequency the inspection asks for, solved.
void keepInspectedSystem(const RecordedSystem& atPoint, const ComplexSystem& system,
                         FrequencyInspection& inspection) {
  // Set before the solve, so a singular system still leaves its equations and operating point to
  // inspect.
  inspection.recorded = true;
  inspection.system = system;
  inspection.operatingPoint = atPoint;
  const GatheredSystem gathered = gatherSystem(system);
  std::vector<std::complex<double>> values(gathered.places.size());
  entriesAt(gathered, angularFrequency(inspection.frequency), values.data());
  // The solver works in place: x goes in as the right-hand side and comes out as the solution.
  std::vector<std::complex<double>> x = gathered.rightHandSide;
  // A solver of its own, apart from the sweep's, so this solve does not enter the statistics
  // logged at the end.
  ComplexSolver solver;
  solver.setPattern(gathered.variableCount, gathered.places);
  inspection.solved = solver.solve(values.data(), x.data(), inspection.singular) == 0;
  // Place 0 is filler: variable v, counted from 1, is then at index v, while x counts from 0. A
  // singular system leaves the filler alone.
  inspection.solution.assign(1, 0.0);
  if (inspection.solved) inspection.solution.insert(inspection.solution.end(), x.begin(), x.end());
}

}  // namespace

std::vector<std::string> frequencyTableColumns(const CircuitTables& circuit, bool complexParts) {
  std::vector<std::string> names{"f"};
  // The order and number of columns must match the cells runFrequencyResponse fills: 2 per
  // variable, or 4 with the complex parts.
  for (int v = 1; v <= circuit.variableCount; ++v) {
    const std::string name = circuit.variableNames[static_cast<size_t>(v)].data();
    names.push_back(name + "_dB");
    names.push_back(name + "_fase");
    if (complexParts) {
      names.push_back(name + "_re");
      names.push_back(name + "_im");
    }
  }
  return names;
}

bool runFrequencyResponse(const AnalysisRun& a, std::string& tablePath, SystemRecorder* recorder) {
  RunState& run = a.run;
  CircuitTables& circuit = a.circuit;
  Log& log = a.log;
  // Cleared first, so that every return of false leaves the path empty.
  tablePath.clear();
  if (!a.options.frequencySweep && !circuit.requests.frequencyResponse) {
    logLine(log, "O netlist não tem linha .AC: não há resposta em frequência a calcular");
    return false;
  }
  const FrequencySweep sweep =
      a.options.frequencySweep ? *a.options.frequencySweep : circuit.requests.frequencies;
  logPlan(log, sweep);
  // Tested before the search of the operating point, so a circuit with nothing to drive it costs
  // no solve.
  if (!anySmallSignalSource(circuit)) {
    logLine(log, "%s", noSmallSignalSourceMessage);
    return false;
  }
  startAnalysis(a);
  run.totalSteps = sweep.count - 1;
  // n also counts a current for each X inductor, placed after the circuit's own variables: 5
  // variables and 2 such inductors give 7. Zero means the limit was passed, which is already
  // logged.
  const int n = prepareOperatingPoint(a);
  if (n == 0) return false;
  OperatingPointSearch search;
  if (recorder) {
    recorder->runStarts(run, circuit.analysisParameters.method);
    search.recorder = recorder;
  }
  const OperatingPointResult found = findOperatingPoint(a, n, search);
  if (!found.found) {
    logSeedIfRestarted(a);
    return false;
  }
  run.computedPoints = 1;
  // A stop the recorder asked for also returns false, though nothing failed, since no table was
  // made.
  if (recorder && recorder->endsRun()) {
    logLine(log, "Sistema de equações registrado no ponto de operação: a análise para aqui");
    return false;
  }
  // Assembled once more at the solution found, without solving. Its companions go to the log, and
  // the whole record is the base of the small-signal system.
  const RecordedSystem atPoint = operatingPointSystem(a, n);
  logOperatingPoint(log, circuit, a.system.solution.data(), n, atPoint.companions);
  const ComplexSystem system = smallSignalSystem(circuit, atPoint);

  if (FrequencyInspection* inspection = a.options.frequencyInspection) {
    keepInspectedSystem(atPoint, system, *inspection);
    if (inspection->endRunAfter) {
      logLine(log, "Sistema de equações registrado em f=%g Hz: a análise para aqui",
              inspection->frequency);
      return false;
    }
  }

  // The table is created after the inspection, so a run that ends there leaves no new file.
  const bool write = a.options.writeTable;
  const std::string table = siblingTable(a, "_ac");
  if (write && !createAnalysisTable(a, run.table, table,
                                    frequencyTableColumns(circuit, a.options.complexParts)))
    return false;
  // Gathered once: the places and the right-hand side serve the whole sweep, and just the values
  // are recomputed at each frequency.
  const GatheredSystem gathered = gatherSystem(system);
  ComplexSolver solver;
  solver.setPattern(n, gathered.places);
  std::vector<std::complex<double>> values(gathered.places.size()), x(static_cast<size_t>(n));
  // The system is solved for all n variables, but the table leaves out the currents added for the
  // X inductors.
  const int shown = circuit.variableCount;
  const int perVariable = a.options.complexParts ? 4 : 2;
  std::vector<double> row(1 + static_cast<size_t>(perVariable) * shown);
  // Each variable's phase at the frequency before, indexed from 1, kept between turns of the loop
  // for the unwrapping.
  std::vector<double> phases(static_cast<size_t>(shown) + 1);
  bool failed = false, stopped = false;
  const int cap = a.options.timePointCap;
  for (int k = 0; k < sweep.count; ++k) {
    // A cap of 10 computes k = 0 to 9. Stopping here is neither a failure nor an interruption, so
    // the run still ends with success.
    if (cap > 0 && k == cap) break;
    const double f = sweepFrequency(sweep, k);
    entriesAt(gathered, angularFrequency(f), values.data());
    // Filled again every time, because the solve before overwrote it with its solution.
    x = gathered.rightHandSide;
    SingularPivot singular{};
    ++run.solveCount;
    if (solver.solve(values.data(), x.data(), singular) != 0) {
      logLine(log, "Sistema singular na frequência %g Hz. Pivot=%g", f, singular.pivot);
      logUnsolvableVariable(log, circuit, singular.column);
      // Leaves the loop instead of returning, so that the table is still closed and the seed
      // logged.
      failed = true;
      break;
    }
    row[0] = f;
    for (int v = 1; v <= shown; ++v) {
      const std::complex<double> value = x[static_cast<size_t>(v) - 1];
      if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
        logLine(log, "Resultado não finito na frequência %g Hz na variável %d (%s)", f, v,
                circuit.variableNames[static_cast<size_t>(v)].data());
        failed = true;
        // This leaves the loop over variables; the test after it ends the sweep before the
        // half-filled row is written.
        break;
      }
      double& phase = phases[static_cast<size_t>(v)];
      // phase is a reference into phases: the old value goes in and the new one replaces it. At k
      // = 0 the old value is ignored.
      phase = unwrappedPhase(value, k == 0, phase);
      // Column 0 is the frequency. With 4 cells per variable, v = 2 starts at 1 + 4 = 5; with 2,
      // at 3.
      double* cells = &row[1 + static_cast<size_t>(perVariable) * (v - 1)];
      cells[0] = 20 * std::log10(std::abs(value));
      cells[1] = phase;
      if (perVariable == 4) {
        cells[2] = value.real();
        cells[3] = value.imag();
      }
    }
    if (failed) break;
    run.computedPoints = k + 1;
    if (write) {
      writeResultRow(run.table, row.data(), static_cast<int>(row.size()));
      if (run.table.failed) {
        failed = true;
        break;
      }
    }
    if (RunObserver* observer = a.options.observer) {
      const RunProgress progress{k, run.totalSteps, f};
      RunCourse course = observer->pointDone(progress);
      // The rows are flushed before the observer is told so, and its second answer replaces the
      // first, so it can still stop the run there.
      if (course == RunCourse::flushTable) {
        flushResultTable(run.table);
        course = observer->tableFlushed(progress);
      }
      if (course == RunCourse::stop) {
        logLine(log, "Análise interrompida pelo usuário em f=%g Hz", f);
        stopped = true;
        break;
      }
    }
  }
  // Closed after a failure or an interruption too. With no table to write there is nothing that
  // can fail here.
  const bool closed = !write || closeAnalysisTable(a, run.table, table);
  logSeedIfRestarted(a);
  if (failed || stopped || !closed) return false;
  const ComplexSolver::Statistics& solved = solver.statistics();
  logLine(log,
          "Frequências calculadas: %d (sistemas fatorados %lld vezes, refatorados %lld, %lld pela "
          "eliminação densa)",
          run.computedPoints, solved.factorisations, solved.refactorisations, solved.denseSolves);
  logLine(log, "Terminado com sucesso. Resultados salvos em %s.", table.c_str());
  tablePath = table;
  return true;
}
