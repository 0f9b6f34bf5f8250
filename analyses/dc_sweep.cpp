// The sweep: the swept sources made DC sources of the swept value while it runs (and given back
// as they were at its end), the points in order, the inner source fastest. The first point of the
// sweep starts from rest; every other from the point before it in the same inner sweep, or, at
// the start of an inner sweep, from the start of the inner sweep before, the nearest point solved.
#include "analyses/dc_sweep.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "analyses/analysis_run.h"
#include "analyses/operating_point.h"
#include "base/log.h"
#include "base/text_format.h"
#include "circuit/circuit_tables.h"
#include "engine/result_table.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/system.h"

namespace {

using Solution = std::array<double, maxVariables + 1>;

// A swept source, a DC source of the swept value while the sweep runs.
class SweptSource {
 public:
  SweptSource(Element& element, const SweepRange& range)
      : element(element), saved(element), range(range) {
    element.y = 'D';
  }
  ~SweptSource() { element = saved; }
  SweptSource(const SweptSource&) = delete;
  SweptSource& operator=(const SweptSource&) = delete;

  // The k-th value (from 0), the last one the end itself when the steps reach it within rounding.
  double value(int k) const {
    const double v = range.start + k * range.step;
    return k == range.points - 1 && std::fabs(v - range.end) <= 1e-9 * std::fabs(range.step)
               ? range.end
               : v;
  }
  void set(double v) { element.p1 = v; }
  const char* name() const { return range.source; }
  int points() const { return range.points; }

 private:
  Element& element;
  const Element saved;
  const SweepRange& range;
};

// The element the sweep varies: the last of the name (as a coupling finds its inductors), which
// must be an independent source. 0 after the message when there is none.
int sweptElement(const AnalysisRun& a, const SweepRange& range) {
  const CircuitTables& circuit = a.circuit;
  int found = 0;
  for (int i = 1; i <= circuit.elementCount; ++i)
    if (circuit.elementLines[i] > 0 && strcmp(circuit.elements[i].name, range.source) == 0)
      found = i;
  if (found == 0) {
    logLine(a.log, "A fonte %s da varredura .DC não existe no netlist", range.source);
    return 0;
  }
  const char letter = circuit.elements[found].name[0];
  if (letter != 'V' && letter != 'I') {
    logLine(a.log, "A varredura .DC varia uma fonte independente V ou I, e %s não é uma",
            range.source);
    return 0;
  }
  return found;
}

// A table of the sweep, open from its creation to its end.
struct SweepTable {
  std::string path;
  std::unique_ptr<ResultTable> owned;  // none: the run's own table
  ResultTable* table;
};

// "Vin=2.5", or "Vds=1, Vgs=3" for two sources.
std::string pointText(const SweptSource& inner, double innerValue, const SweptSource* outer,
                      double outerValue) {
  std::string text = formatText("%s=%g", inner.name(), innerValue);
  if (outer) text += formatText(", %s=%g", outer->name(), outerValue);
  return text;
}

void logPlan(const AnalysisRun& a, const AnalysisRequests& requests) {
  const SweepRange& inner = requests.sweeps[0];
  if (requests.sweepCount == 1) {
    logLine(a.log, "Varredura DC de %s de %g a %g com passo %g: %d pontos", inner.source,
            inner.start, inner.end, inner.step, inner.points);
    return;
  }
  const SweepRange& outer = requests.sweeps[1];
  logLine(a.log,
          "Varredura DC de %s de %g a %g com passo %g (%d pontos) para cada %s de %g a %g com "
          "passo %g (%d valores): %d pontos",
          inner.source, inner.start, inner.end, inner.step, inner.points, outer.source, outer.start,
          outer.end, outer.step, outer.points, inner.points * outer.points);
}

}  // namespace

bool runDcSweep(const AnalysisRun& a, std::vector<std::string>& plotted) {
  RunState& run = a.run;
  CircuitTables& circuit = a.circuit;
  const AnalysisRequests requests = circuit.requests;
  const bool nested = requests.sweepCount == 2;
  plotted.clear();
  logPlan(a, requests);
  const int innerElement = sweptElement(a, requests.sweeps[0]);
  if (innerElement == 0) return false;
  const int outerElement = nested ? sweptElement(a, requests.sweeps[1]) : 0;
  if (nested && outerElement == 0) return false;

  logLine(a.log, "Calculando...");
  startAnalysis(a);
  const int innerPoints = requests.sweeps[0].points;
  const int outerPoints = nested ? requests.sweeps[1].points : 1;
  run.totalSteps = innerPoints * outerPoints - 1;
  const int n = prepareOperatingPoint(a);
  if (n == 0) return false;

  SweptSource inner(circuit.elements[innerElement], circuit.requests.sweeps[0]);
  std::unique_ptr<SweptSource> outer;
  if (nested)
    outer =
        std::make_unique<SweptSource>(circuit.elements[outerElement], circuit.requests.sweeps[1]);
  const TableColumns columns{inner.name(), nested ? outer->name() : nullptr};
  const bool write = a.options.writeTable;
  SweepTable whole{siblingTable(a, "_dc"), nullptr, &run.table};
  if (write && !createAnalysisTable(a, *whole.table, whole.path, columns)) return false;
  SweepTable part{"", nested ? std::make_unique<ResultTable>() : nullptr, nullptr};
  part.table = part.owned.get();

  int counts[4] = {};  // points by the method that found them
  int mostSolves = 0;
  std::string mostSolvesAt;
  Solution innerStart{};  // the first point of the inner sweep before
  bool stopped = false, failed = false, capped = false;
  // As the transient's: the sweep ends after the cap's points as if they were all.
  const int cap = a.options.timePointCap;
  int point = 0;
  for (int k = 0; k < outerPoints && !stopped && !failed && !capped; ++k) {
    const double outerValue = nested ? outer->value(k) : 0;
    if (nested) {
      outer->set(outerValue);
      part.path = siblingTable(a, formatText("_dc_%d", k + 1).c_str());
      if (write && !createAnalysisTable(a, *part.table, part.path, columns)) {
        failed = true;
        break;
      }
    }
    for (int j = 0; j < innerPoints; ++j, ++point) {
      if (cap > 0 && point == cap) {
        capped = true;
        break;
      }
      const double innerValue = inner.value(j);
      inner.set(innerValue);
      OperatingPointSearch search;
      search.tellMethods = false;
      if (point > 0) {
        search.start = OperatingPointStart::fromSolution;
        if (j == 0) a.system.solution = innerStart;
      }
      const OperatingPointResult found = findOperatingPoint(a, n, search);
      if (!found.found) {
        logLine(a.log,
                "Varredura DC parou no ponto %d de %d (%s): ponto de operação não "
                "encontrado",
                point + 1, run.totalSteps + 1,
                pointText(inner, innerValue, outer.get(), outerValue).c_str());
        failed = true;
        break;
      }
      if (j == 0) innerStart = a.system.solution;
      ++counts[static_cast<int>(found.method)];
      if (found.solves > mostSolves) {
        mostSolves = found.solves;
        mostSolvesAt = pointText(inner, innerValue, outer.get(), outerValue);
      }
      run.computedPoints = point + 1;
      if (write) {
        if (nested) {
          writeResultRow(run.table, innerValue, a.system.solution, circuit.variableCount,
                         outerValue);
          writeResultRow(*part.table, innerValue, a.system.solution, circuit.variableCount,
                         outerValue);
        } else {
          writeResultRow(run.table, innerValue, a.system.solution, circuit.variableCount);
        }
        if (run.table.failed || (nested && part.table->failed)) {
          failed = true;
          break;
        }
      }
      if (RunObserver* observer = a.options.observer) {
        const RunProgress progress{point, run.totalSteps, innerValue};
        RunCourse course = observer->pointDone(progress);
        if (course == RunCourse::flushTable) {
          flushResultTable(run.table);
          if (nested) flushResultTable(*part.table);
          course = observer->tableFlushed(progress);
        }
        if (course == RunCourse::stop) {
          logLine(a.log, "Análise interrompida pelo usuário em %s",
                  pointText(inner, innerValue, outer.get(), outerValue).c_str());
          stopped = true;
          break;
        }
      }
    }
    if (nested && write) {
      const bool partWhole = closeAnalysisTable(a, *part.table, part.path);
      failed = failed || !partWhole;
      if (!failed && !stopped) plotted.push_back(part.path);
    }
  }
  if (!nested && write && !failed && !stopped) plotted.push_back(whole.path);
  const bool closed = !write || closeAnalysisTable(a, *whole.table, whole.path);
  logSeedIfRestarted(a);
  if (failed || stopped || !closed) {
    plotted.clear();
    return false;
  }
  logLine(a.log,
          "Pontos resolvidos: %d pelo método de Newton, %d por passos de gmin, %d por passos de "
          "fonte, %d com reinícios aleatórios",
          counts[0], counts[1], counts[2], counts[3]);
  logLine(a.log, "Número máximo de iterações: %d, em %s.", mostSolves, mostSolvesAt.c_str());
  if (nested && write)
    logLine(a.log, "Tabelas por valor de %s: %s a %s", outer->name(), plotted.front().c_str(),
            plotted.back().c_str());
  logLine(a.log, "Terminado com sucesso. Resultados salvos em %s.", whole.path.c_str());
  return true;
}
