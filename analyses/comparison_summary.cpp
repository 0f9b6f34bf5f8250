// The comparison's summary lines, from the rows the runs kept in memory.
#include "analyses/comparison_summary.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

// Measures how far apart the kept runs lie and logs the result. Each run's rows go one after
// another into a flat array with variableCount as the stride, so that count must be set before the
// first row is added and stay fixed. largestDifference does the comparing; the observed order and
// the rounding test both build on it, and the summary calls all three.
void RunRows::addRow(double time, const std::array<double, maxVariables + 1>& solution) {
  times.push_back(time);
  values.insert(values.end(), solution.begin() + 1, solution.begin() + variableCount + 1);
}

Difference largestDifference(const RunRows& a, const RunRows& b, int onlyVariable, int rowLimit) {
  Difference largest;
  largest.rows = std::min(a.rowCount(), b.rowCount());
  if (rowLimit >= 0) largest.rows = std::min(largest.rows, rowLimit);
  const int first = onlyVariable > 0 ? onlyVariable : 1;
  const int last = onlyVariable > 0 ? onlyVariable : a.variableCount;
  // Lets the first pair be taken even when its difference is 0, so equal runs still report the
  // variable and time of a real row.
  bool any = false;
  for (int r = 0; r < largest.rows; ++r) {
    for (int v = first; v <= last; ++v) {
      const double d = std::fabs(a.value(r, v) - b.value(r, v));
      // Strictly larger: the first row and variable of the largest difference is the one told.
      if (!any || d > largest.value) {
        // The whole struct is replaced, so the row count, which also bounds the loop, is carried
        // over.
        largest = {d, v, b.times[r], largest.rows};
        any = true;
      }
    }
  }
  return largest;
}

double observedOrder(const RunRows& h, const RunRows& half, const RunRows& quarter, int variable) {
  // Both differences must cover the same rows: with 10, 10 and 6 rows, each is taken over the
  // first 6.
  const int rows = std::min({h.rowCount(), half.rowCount(), quarter.rowCount()});
  if (rows == 0) return NAN;
  const double d1 = largestDifference(h, half, variable, rows).value;
  const double d2 = largestDifference(half, quarter, variable, rows).value;
  if (d1 == 0 || d2 == 0) return NAN;
  // With d1 = 0.04 and d2 = 0.01 the ratio is 4 and the order 2.
  return std::log2(d1 / d2);
}

bool differencesMeasurable(const RunRows& h, const RunRows& half, const RunRows& quarter,
                           int variable) {
  const int rows = std::min({h.rowCount(), half.rowCount(), quarter.rowCount()});
  if (rows == 0) return true;  // nothing to say either way: the order is not formed
  // Starting from the first row, not from 0, keeps an offset out of the range: values from 4 to 6
  // span 2, not 6.
  double low = quarter.value(0, variable), high = low, largest = 0;
  for (int r = 0; r < rows; ++r) {
    const double v = quarter.value(r, variable);
    low = std::min(low, v);
    high = std::max(high, v);
    largest = std::max(largest, std::fabs(v));
  }
  const double range = high - low;
  // A range of 2 gives a threshold of 2e-9, a constant 5 gives 5e-9; for a variable that is 0
  // throughout it is 0.
  const double rounding = 1e-9 * (range > 0 ? range : largest);
  const double d1 = largestDifference(h, half, variable, rows).value;
  const double d2 = largestDifference(half, quarter, variable, rows).value;
  // Written so that a NaN, which no rounding explains, counts as measurable.
  return !(d1 <= rounding) && !(d2 <= rounding);
}

void logComparisonSummary(const std::vector<RunRows>& runs, const CircuitTables& circuit,
                          int orderOf, Log& log) {
  if (runs.empty()) return;
  const RunRows& reference = runs.back();
  for (const RunRows& run : runs) {
    if (&run != &reference) {
      const Difference d = largestDifference(run, reference);
      if (d.rows > 0)
        logLine(log, "%s: maior diferença para a referência %g em %s (t=%g)", run.name.c_str(),
                d.value, circuit.variableNames[d.variable].data(), d.time);
    }
    // Outside the test above, so a reference that stopped is told too.
    if (run.stopped) logLine(log, "%s: interrompida em t=%g", run.name.c_str(), run.stopTime);
  }
  if (orderOf > 0 && runs.size() >= 3) {
    const char* name = circuit.variableNames[orderOf].data();
    const double p = observedOrder(runs[0], runs[1], runs[2], orderOf);
    // Asked before p is looked at, because differences within rounding can still form a finite
    // order.
    if (!differencesMeasurable(runs[0], runs[1], runs[2], orderOf))
      logLine(log, "Ordem observada em %s: sem diferença mensurável", name);
    else if (std::isfinite(p))
      logLine(log, "Ordem observada em %s: %.2f (de |h1−h2| / |h2−h4|)", name, p);
    else
      logLine(log, "Ordem observada em %s: –", name);
  }
}
