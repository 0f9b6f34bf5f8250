// The comparison: the netlist read (by the caller) and its parameters obtained and checked once,
// the runs planned and counted before any of them starts (so that one progress spans them all and a
// comparison that cannot be made refuses before it begins), then each run made from the circuit
// tables as read, its rows kept in memory for the summary.
#include "analyses/comparison.h"

#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>

#include "analyses/analysis_run.h"
#include "analyses/comparison_summary.h"
#include "analyses/letter_stamps.h"
#include "analyses/transient_analysis.h"
#include "base/file_replace.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "engine/run_driver.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_parameters.h"
#include "engine/run_state.h"
#include "engine/system.h"

namespace {

constexpr size_t maxPathLength = pathSize - 1;
constexpr int referenceFactor = 8;  // the methods' reference: TRAP at 8 x the internal steps
constexpr const char* methodNames[] = {"", "BE", "FE", "TRAP", "GEAR"};

struct PlannedRun {
  std::string name;  // the run in the log, and the table's suffix: <nome>_<name>.tab
  int method;
  int internalSteps;
  bool plotted;    // the reference is compared against, not drawn
  int points = 0;  // time points of the run, 0..totalSteps
  std::string table;
};

PlannedRun plannedRun(const char* name, int method, int internalSteps, bool plotted) {
  PlannedRun run;
  run.name = name;
  run.method = method;
  run.internalSteps = internalSteps;
  run.plotted = plotted;
  return run;
}

std::vector<PlannedRun> comparisonRuns(ComparisonKind kind, const AnalysisParameters& given) {
  if (kind == ComparisonKind::methods) {
    std::vector<PlannedRun> runs;
    for (int method = BE; method <= GEAR; ++method)
      runs.push_back(plannedRun(methodNames[method], method, given.internalSteps, true));
    // Overlaid too: what the others are measured against is there to be seen.
    runs.push_back(plannedRun("ref", TRAP, given.internalSteps * referenceFactor, true));
    return runs;
  }
  return {plannedRun("h1", given.method, given.internalSteps, true),
          plannedRun("h2", given.method, given.internalSteps * 2, true),
          plannedRun("h4", given.method, given.internalSteps * 4, true)};
}

// Keeps the run's solution at each table row and passes the run's progress on as a part of the
// whole comparison's.
class RowRecorder : public RunObserver {
 public:
  RowRecorder(const SystemState& system, int internalSteps, RunRows& rows, RunObserver* outer,
              int pointsBefore, int lastPoint)
      : system(system),
        internalSteps(internalSteps),
        rows(rows),
        outer(outer),
        pointsBefore(pointsBefore),
        lastPoint(lastPoint) {}

  RunCourse pointDone(const RunProgress& progress) override {
    // Called after the point is accepted: previousSolution holds it, as the table's row does.
    if (progress.point % internalSteps == 0) rows.addRow(progress.time, system.previousSolution);
    if (!outer) return RunCourse::goOn;
    const RunCourse course =
        outer->pointDone({pointsBefore + progress.point, lastPoint, progress.time});
    if (course == RunCourse::stop) stopRequested = true;
    return course;
  }
  RunCourse tableFlushed(const RunProgress& progress) override {
    const RunCourse course =
        outer->tableFlushed({pointsBefore + progress.point, lastPoint, progress.time});
    if (course == RunCourse::stop) stopRequested = true;
    return course;
  }

  bool stopRequested = false;

 private:
  const SystemState& system;
  const int internalSteps;
  RunRows& rows;
  RunObserver* const outer;
  const int pointsBefore;
  const int lastPoint;
};

// Counts the points of each planned run, or refuses (logged) when one exceeds the step limit.
// The last run is the one of the most steps: counted first, it is the one a refusal names.
bool countPoints(std::vector<PlannedRun>& runs, ComparisonKind kind,
                 const AnalysisParameters& given, RunState& run, Log& log) {
  for (auto planned = runs.rbegin(); planned != runs.rend(); ++planned) {
    AnalysisParameters parameters = given;
    parameters.method = planned->method;
    parameters.internalSteps = planned->internalSteps;
    Log quiet;
    if (!formTimeGrid(parameters, run, quiet, std::nullopt)) {
      if (kind == ComparisonKind::steps)
        logLine(log,
                "Comparar passos precisa de %d passos, acima do limite de 100000: aumente o "
                "passo ou diminua o tempo",
                run.totalSteps);
      else
        logLine(log,
                "Comparar métodos precisa de %d passos na referência, acima do limite de 100000: "
                "aumente o passo ou diminua o tempo",
                run.totalSteps);
      return false;
    }
    planned->points = run.totalSteps + 1;
  }
  return true;
}

// The table column of the variable the request names (or of the default one); 0, after its
// message, when there is none.
int comparedColumn(const ComparisonRequest& request, const CircuitTables& circuit, Log& log) {
  const int lastColumn = circuit.variableCount + 1;
  if (!request.variable.empty() && request.column == 0) {
    for (int v = 1; v <= circuit.variableCount; ++v)
      if (request.variable == circuit.variableNames[v].data()) return v + 1;
    std::string names;
    for (int v = 1; v <= circuit.variableCount; ++v)
      names += std::string(v > 1 ? ", " : "") + circuit.variableNames[v].data();
    logLine(log, "Variável %.40s inexistente no netlist; as variáveis são: %s",
            request.variable.c_str(), names.c_str());
    return 0;
  }
  if (request.column == 0) return defaultComparedVariable(circuit) + 1;
  if (request.column < 2 || request.column > lastColumn) {
    logLine(log, "Coluna %d inválida para a comparação: escolha uma coluna de 2 a %d",
            request.column, lastColumn);
    return 0;
  }
  return request.column;
}

bool tableFailed(const ComparisonResult& result, const std::string& table) {
  for (const std::string& failed : result.failedTables)
    if (failed == table) return true;
  return false;
}

}  // namespace

ComparisonResult runComparison(const AnalysisRun& run, const ComparisonRequest& request) {
  ComparisonResult result;
  CircuitTables& circuit = run.circuit;
  Log& log = run.log;
  const RunOptions& options = run.options;

  // Every name is <nome>_<suffix> beside the netlist, <nome> the table's name without ".tab".
  const std::string table = run.tablePath;
  const std::string base = table.substr(0, table.size() - 4);
  result.listPath = base + "_comparacao.txt";
  if (result.listPath.size() > maxPathLength) {
    logLine(log, "Nome de arquivo muito longo (%zu caracteres; o máximo é %zu): %.200s...",
            result.listPath.size(), maxPathLength, result.listPath.c_str());
    return result;
  }
  const size_t slash = table.rfind('/');
  result.folder = slash == std::string::npos ? "" : table.substr(0, slash + 1);

  const int column = comparedColumn(request, circuit, log);
  if (column == 0) return result;

  std::optional<AnalysisDialogTexts> dialog;
  if (!obtainParameters(circuit, run.run, log, run.parameterSource, dialog)) return result;
  const AnalysisParameters given = circuit.analysisParameters;
  Log quiet;
  if (!formTimeGrid(given, run.run, quiet, dialog)) {
    formTimeGrid(given, run.run, log, dialog);  // again, to log why
    return result;
  }
  const int factor = request.kind == ComparisonKind::methods ? referenceFactor : 4;
  if (given.internalSteps > INT_MAX / factor) {
    logLine(log, "Passos internos demais para comparar: %d", given.internalSteps);
    return result;
  }
  std::vector<PlannedRun> runs = comparisonRuns(request.kind, given);
  if (!countPoints(runs, request.kind, given, run.run, log)) return result;

  int totalPoints = 0;
  for (PlannedRun& planned : runs) {
    planned.table = base + "_" + planned.name + ".tab";
    totalPoints += planned.points;
  }

  // Each run starts from the tables as read: the reactive elements carry their state in them.
  const auto asRead = std::make_unique<CircuitTables>(circuit);
  asRead->commandLineMissing = 0;  // the parameters are obtained: no run asks again
  std::vector<RunRows> kept(runs.size());
  int pointsBefore = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const PlannedRun& planned = runs[i];
    circuit = *asRead;
    circuit.analysisParameters.method = planned.method;
    circuit.analysisParameters.internalSteps = planned.internalSteps;
    logLine(log, "%s", "");
    logLine(log, "Comparação: %s", planned.name.c_str());

    RunRows& rows = kept[i];
    rows.name = planned.name;
    rows.variableCount = circuit.variableCount;
    RowRecorder recorder(run.system, planned.internalSteps, rows, options.observer, pointsBefore,
                         totalPoints - 1);
    RunOptions runOptions = options;
    runOptions.observer = &recorder;
    TransientRun transient{circuit,
                           run.system,
                           run.run,
                           run.fastSolver,
                           run.sparseSolver,
                           log,
                           run.parameterSource,
                           planned.table.c_str(),
                           run.netlistPath,
                           runOptions,
                           transientStamps()};
    TransientFromOperatingPoint start(transient);
    transient.operatingPoint = &start;
    const bool finished = runTransient(transient);
    if (recorder.stopRequested) {
      result.interrupted = true;
      return result;
    }
    if (!finished) {
      rows.stopped = true;
      rows.stopTime = run.run.currentTime;
    }
    if (run.run.tableFailed) result.failedTables.push_back(planned.table);
    pointsBefore += planned.points;
  }

  logLine(log, "%s", "");
  logComparisonSummary(kept, circuit, request.kind == ComparisonKind::steps ? column - 1 : 0, log);
  for (const PlannedRun& planned : runs) {
    if (!planned.plotted || tableFailed(result, planned.table)) continue;
    const std::string columns = " 1 " + std::to_string(column);
    result.listLines.push_back(planned.table.substr(result.folder.size()) + columns);
    result.selectionLines.push_back(planned.table + columns);
  }
  result.completed = true;
  return result;
}

int defaultComparedVariable(const CircuitTables& circuit) {
  // The nodes a chain of voltage sources ties to ground, found by passes until one adds none.
  std::array<bool, maxVariables + 1> fixed{};
  fixed[0] = true;
  for (bool grown = true; grown;) {
    grown = false;
    for (int i = 1; i <= circuit.elementCount; ++i) {
      const Element& e = circuit.elements[i];
      if (e.name[0] != 'V' || e.a < 0 || e.b < 0 || e.a > maxVariables || e.b > maxVariables)
        continue;
      const size_t a = static_cast<size_t>(e.a), b = static_cast<size_t>(e.b);
      if (fixed[a] != fixed[b]) {
        fixed[a] = fixed[b] = true;
        grown = true;
      }
    }
  }
  for (int v = 1; v <= circuit.nodeCount; ++v)
    if (!fixed[static_cast<size_t>(v)]) return v;
  return 1;
}

bool writeComparisonList(const ComparisonResult& result, Log& log) {
  std::string text = "* Nome do arquivo  Coluna X  Coluna Y\n";
  for (const std::string& line : result.listLines) text += line + "\n";
  std::string reason;
  if (!replaceFile(result.listPath, text, reason)) {
    logLine(log, "Não foi possível gravar a lista de curvas %s", result.listPath.c_str());
    logLine(log, "Motivo: %s", reason.c_str());
    return false;
  }
  logLine(log, "Lista de curvas salva em %s", result.listPath.c_str());
  return true;
}
