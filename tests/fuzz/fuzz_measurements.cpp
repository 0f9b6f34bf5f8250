// Fast fuzz target: the Medidas window's figures over any curve (plot/measurements.h). The input
// is laid out as
//   the point count (a byte: 0..255), the points (x then y, FuzzBytes::number each: infinities,
//   NaN and any order of x included), cursor A and cursor B (a flag byte and a number each: an
//   odd flag places it), the plot window's X range (two numbers);
// the curve is curve 1 of a curve store and the cursors those of a graph state, both kept for the
// whole process.
//
// Checked on every input: a value at a cursor lies within the curve's finite values; over the
// interval, where the figures are finite, minimum <= mean <= maximum and |mean| <= RMS <=
// max(|minimum|, |maximum|) (to rounding), the duty cycle lies in [0, 1], a frequency is
// positive; the Medidas table has one row of every column, and its peak to peak is maximum minus
// minimum.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "plot/graph_state.h"
#include "plot/measurements.h"
#include "plot/plot_state.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// Within a few roundings of the interval lo..hi: the figures are sums of many terms.
FUZZ_UNTRACED bool within(double value, double lo, double hi) {
  const double slack = 1e-9 * std::max(std::fabs(lo), std::fabs(hi));
  return value >= lo - slack && value <= hi + slack;
}

FUZZ_UNTRACED std::string formatted(double v) {
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// The extremes of the curve's points whose x and y are both finite; false when there is none.
FUZZ_UNTRACED bool finiteRange(const Curve& c, double* lo, double* hi) {
  bool any = false;
  for (int i = 1; i <= c.pointCount; ++i) {
    if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i])) continue;
    *lo = any ? std::min(*lo, c.y[i]) : c.y[i];
    *hi = any ? std::max(*hi, c.y[i]) : c.y[i];
    any = true;
  }
  return any;
}

// Whether the numbers stay far from the ends of the double range, where a sum of squares
// overflows or vanishes and the RMS says nothing of the mean.
FUZZ_UNTRACED bool moderate(double v) {
  return v == 0 || (std::fabs(v) > 1e-100 && std::fabs(v) < 1e100);
}

}  // namespace

TRANZEL_FUZZ_TARGET(measurements) {
  PlotState& plot = keptTables<PlotState>();
  GraphState& graph = keptTables<GraphState>();
  FuzzBytes input(data, size);

  Curve& curve = plot.curves[1];
  resizePoints(curve, input.byte());
  for (int i = 1; i <= curve.pointCount; ++i) {
    curve.x[i] = input.number();
    curve.y[i] = input.number();
  }
  for (int cursor : {cursorA, cursorB}) {
    graph.cursorSet[cursor] = input.byte() & 1;
    graph.cursorX[cursor] = input.number();
  }
  plot.plotWindow.xMin = input.number();
  plot.plotWindow.xMax = input.number();
  plot.curveCount = 1;
  plot.graphReady = true;
  snprintf(curve.fileName, sizeof curve.fileName, "t.tab");
  snprintf(curve.xName, sizeof curve.xName, "t");
  snprintf(curve.yName, sizeof curve.yName, "v");

  double lowest = 0, highest = 0;
  const bool anyFinite = finiteRange(curve, &lowest, &highest);
  for (int cursor : {cursorA, cursorB}) {
    double y = 0;
    if (curveValueAt(curve, graph.cursorX[cursor], &y))
      fuzzCheck(anyFinite && within(y, lowest, highest),
                "o valor no cursor está entre os valores da curva");
  }

  const double from = graph.cursorX[cursorA], to = graph.cursorX[cursorB];
  const IntervalMeasures m = measureInterval(curve, from, to);
  if (m.any) {
    fuzzCheck(anyFinite && within(m.minimum, lowest, highest) &&
                  within(m.maximum, lowest, highest) && m.minimum <= m.maximum,
              "os extremos estão entre os valores da curva");
    if (std::isfinite(m.mean)) {
      fuzzCheck(within(m.mean, m.minimum, m.maximum), "mínimo <= média <= máximo");
      fuzzCheck(m.dutyCycle >= 0 && m.dutyCycle <= 1, "o ciclo de trabalho está em [0, 1]");
    }
    if (std::isfinite(m.rms) && moderate(m.mean) && moderate(m.minimum) && moderate(m.maximum))
      fuzzCheck(
          within(m.rms, std::fabs(m.mean), std::max(std::fabs(m.minimum), std::fabs(m.maximum))),
          "|média| <= RMS <= o maior valor absoluto");
  } else {
    fuzzCheck(!m.hasFrequency, "uma frequência sem pontos no intervalo");
  }
  if (m.hasFrequency) fuzzCheck(m.frequency > 0, "a frequência é positiva");

  // The interval of the table is this one when both cursors are placed.
  const MeasurementTable table = measurementTable(plot, graph);
  fuzzCheck(table.rows.size() == 1 && table.rows[0].size() == table.columns.size(),
            "uma linha da tabela, com todas as colunas");
  if (table.rows.size() == 1 && table.rows[0].size() == table.columns.size()) {
    const bool bothCursors = graph.cursorSet[cursorA] && graph.cursorSet[cursorB];
    if (bothCursors && m.any)
      fuzzCheck(table.rows[0][10] == formatted(m.maximum - m.minimum),
                "pico a pico é máximo menos mínimo");
    const std::string text = measurementText(table);
    fuzzCheck(std::count(text.begin(), text.end(), '\n') == 2, "o texto copiado tem duas linhas");
  }
}
