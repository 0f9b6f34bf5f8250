// The measurements of the Medidas window.
#include "plot/measurements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"

namespace {

const char* const none = "\u2013";  // –

bool finitePoint(const Curve& c, int i) {
  return std::isfinite(c.x[i]) && std::isfinite(c.y[i]);
}

// Where v lies from a to b, a != b: 0 at a, 1 at b.
double fraction(double v, double a, double b) {
  const double t = (v - a) / (b - a);
  // Values of opposite signs near the ends of the double range: the differences overflow, their
  // halves do not.
  return std::isfinite(t) ? t : (v / 2 - a / 2) / (b / 2 - a / 2);
}

// y on the segment from (x0, y0) to (x1, y1), x0 != x1, at x.
double interpolate(double x0, double y0, double x1, double y1, double x) {
  const double t = fraction(x, x0, x1);
  const double y = y0 + t * (y1 - y0);
  return std::isfinite(y) ? y : (1 - t) * y0 + t * y1;
}

// A piece of a segment inside the interval: from (a, ya) to (b, yb), a < b, or a == b for a
// vertical segment (which adds no length but may rise through the mean).
struct Piece {
  double a, ya, b, yb;
};

// Calls visit with each piece of the curve's increasing and vertical segments inside lo..hi, in
// file order. False (after stopping) when a segment inside the interval runs toward smaller x.
template <typename Visit>
bool forEachPiece(const Curve& c, double lo, double hi, Visit visit) {
  for (int i = 1; i < c.pointCount; ++i) {
    if (!finitePoint(c, i) || !finitePoint(c, i + 1)) continue;
    const double x0 = c.x[i], y0 = c.y[i], x1 = c.x[i + 1], y1 = c.y[i + 1];
    if (x1 < x0) {
      if (std::max(x1, lo) <= std::min(x0, hi)) return false;
      continue;
    }
    if (x1 == x0) {
      if (x0 >= lo && x0 <= hi) visit(Piece{x0, y0, x0, y1});
      continue;
    }
    const double a = std::max(x0, lo), b = std::min(x1, hi);
    if (!(a < b)) continue;
    const double ya = a == x0 ? y0 : interpolate(x0, y0, x1, y1, a);
    const double yb = b == x1 ? y1 : interpolate(x0, y0, x1, y1, b);
    visit(Piece{a, ya, b, yb});
  }
  return true;
}

IntervalMeasures overSamples(const Curve& c, double lo, double hi) {
  IntervalMeasures m;
  int count = 0;
  double sum = 0, squares = 0;
  m.minimum = INFINITY;
  m.maximum = -INFINITY;
  for (int i = 1; i <= c.pointCount; ++i) {
    if (!finitePoint(c, i) || c.x[i] < lo || c.x[i] > hi) continue;
    const double y = c.y[i];
    ++count;
    sum += y;
    squares += y * y;
    m.minimum = std::min(m.minimum, y);
    m.maximum = std::max(m.maximum, y);
  }
  if (count == 0) return {};
  m.any = m.samples = true;
  m.mean = sum / count;
  m.rms = std::sqrt(squares / count);
  int above = 0;
  for (int i = 1; i <= c.pointCount; ++i)
    if (finitePoint(c, i) && c.x[i] >= lo && c.x[i] <= hi && c.y[i] > m.mean) ++above;
  m.dutyCycle = static_cast<double>(above) / count;
  return m;
}

std::string number(double v) {
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// The curve with its X values in the coordinate of a logarithmic axis, the points at zero or
// below left out.
Curve mappedCurve(const Curve& c, AxisMapping mapping) {
  Curve m;
  m.x.assign(1, 0.0);
  m.y.assign(1, 0.0);
  for (int i = 1; i <= c.pointCount; ++i) {
    if (!onAxis(mapping, c.x[i]) && std::isfinite(c.x[i])) continue;
    m.x.push_back(toCoordinate(mapping, c.x[i]));
    m.y.push_back(c.y[i]);
  }
  m.pointCount = static_cast<int>(m.x.size()) - 1;
  return m;
}

bool endsWith(const char* text, const char* end) {
  const size_t a = strlen(text), b = strlen(end);
  return a >= b && strcmp(text + a - b, end) == 0;
}

}  // namespace

BandEdges minus3dBPoints(const Curve& c, double from, double to) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  BandEdges edges;
  int peak = 0;
  for (int i = 1; i <= c.pointCount; ++i)
    if (finitePoint(c, i) && c.x[i] >= lo && c.x[i] <= hi && (peak == 0 || c.y[i] > c.y[peak]))
      peak = i;
  if (peak == 0) return edges;
  const double level = c.y[peak] - 3;
  auto crossing = [&](int i, int j, double* x) {  // from sample i to its neighbour j
    if (!finitePoint(c, i) || !finitePoint(c, j) || !(c.y[j] <= level)) return false;
    *x = interpolate(c.y[i], c.x[i], c.y[j], c.x[j], level);
    return *x >= lo && *x <= hi;
  };
  for (int i = peak; i < c.pointCount && c.x[i] <= hi; ++i)
    if (crossing(i, i + 1, &edges.high)) {
      edges.above = true;
      break;
    }
  for (int i = peak; i > 1 && c.x[i] >= lo; --i)
    if (crossing(i, i - 1, &edges.low)) {
      edges.below = true;
      break;
    }
  return edges;
}

bool levelCrossing(const Curve& c, double from, double to, double level, double* x) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  for (int i = 1; i < c.pointCount; ++i) {
    if (!finitePoint(c, i) || !finitePoint(c, i + 1)) continue;
    const double y0 = c.y[i], y1 = c.y[i + 1];
    if ((y0 - level) * (y1 - level) > 0 || y0 == y1) continue;
    const double at = interpolate(y0, c.x[i], y1, c.x[i + 1], level);
    if (at >= lo && at <= hi) {
      *x = at;
      return true;
    }
  }
  return false;
}

bool curveValueAt(const Curve& c, double x, double* y) {
  if (!std::isfinite(x)) return false;
  if (c.pointCount == 1 && finitePoint(c, 1) && c.x[1] == x) {
    *y = c.y[1];
    return true;
  }
  for (int i = 1; i < c.pointCount; ++i) {
    if (!finitePoint(c, i) || !finitePoint(c, i + 1)) continue;
    const double x0 = c.x[i], x1 = c.x[i + 1];
    if (x < std::min(x0, x1) || x > std::max(x0, x1)) continue;
    *y = x0 == x1 ? c.y[i] : interpolate(x0, c.y[i], x1, c.y[i + 1], x);
    return true;
  }
  return false;
}

IntervalMeasures measureInterval(const Curve& c, double from, double to) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
  // Lengths are summed in units of the power of two nearest the interval's width, an exact
  // scaling: an interval near the smallest double would make the areas underflow, one wider than
  // the largest would make them overflow.
  int exponent = 0;
  frexp(hi / 2 - lo / 2, &exponent);
  const auto scaled = [exponent](const Piece& p) {
    const double h = p.b - p.a;
    return std::isfinite(h) ? ldexp(h, 1 - exponent) : ldexp(p.b / 2 - p.a / 2, 2 - exponent);
  };
  double length = 0, area = 0, squares = 0;
  double minimum = INFINITY, maximum = -INFINITY;
  const bool increasing = forEachPiece(c, lo, hi, [&](const Piece& p) {
    const double h = scaled(p);
    length += h;
    area += h * (p.ya + p.yb) / 2;
    squares += h * (p.ya * p.ya + p.ya * p.yb + p.yb * p.yb) / 3;
    minimum = std::min({minimum, p.ya, p.yb});
    maximum = std::max({maximum, p.ya, p.yb});
  });
  if (!increasing || !(length > 0)) return overSamples(c, lo, hi);

  IntervalMeasures m;
  m.any = true;
  m.minimum = minimum;
  m.maximum = maximum;
  // An average lies within its values; products near the smallest doubles underflow and may not.
  m.mean = std::clamp(area / length, minimum, maximum);
  // And the RMS between the mean's size and the largest size, for the same reason.
  m.rms = std::clamp(std::sqrt(squares / length), std::fabs(m.mean),
                     std::max(std::fabs(minimum), std::fabs(maximum)));

  double above = 0;
  int crossings = 0;
  double first = 0, last = 0;
  forEachPiece(c, lo, hi, [&](const Piece& p) {
    const double h = scaled(p);
    const bool aAbove = p.ya > m.mean, bAbove = p.yb > m.mean;
    if (aAbove && bAbove) {
      above += h;
    } else if (aAbove != bAbove) {
      const double share = fraction(m.mean, p.ya, p.yb);  // where the segment meets the mean
      above += aAbove ? share * h : (1 - share) * h;
    }
    if (p.ya < m.mean && p.yb >= m.mean) {
      const double x = h == 0 ? p.a : interpolate(p.ya, p.a, p.yb, p.b, m.mean);
      if (crossings == 0) first = x;
      last = x;
      ++crossings;
    }
  });
  m.dutyCycle = above / length;
  if (crossings >= 2 && last > first) {
    m.hasFrequency = true;
    m.frequency = (crossings - 1) / (last - first);
  }
  return m;
}

MeasurementTable measurementTable(const PlotState& plot, const GraphState& graph) {
  MeasurementTable table;
  table.columns = {"Curva",          "y(A)",        "y(B)",        "\u0394X",
                   "\u0394Y",        "1/\u0394X",   "M\u00e9dia",  "RMS",
                   "M\u00ednimo",    "M\u00e1ximo", "Pico a pico", "Ciclo de trabalho",
                   "Frequ\u00eancia"};
  // The frequency response's readings, when a magnitude or a phase is shown.
  bool response = false;
  for (int k = 1; k <= plot.curveCount; ++k)
    response = response || (!graph.hidden[k] && (endsWith(plot.curves[k].yName, "_dB") ||
                                                 endsWith(plot.curves[k].yName, "_fase")));
  if (plot.graphReady && response) {
    table.columns.push_back("\u22123 dB");
    table.columns.push_back("\u2212180\u00b0");
  }
  // Cursors and the plot window stand in the X axis's coordinate; the texts give values.
  const AxisMapping xm = plot.xMapping;
  const bool logX = xm == AxisMapping::logarithmic;
  const bool hasA = graph.cursorSet[cursorA], hasB = graph.cursorSet[cursorB];
  const double a = graph.cursorX[cursorA], b = graph.cursorX[cursorB];
  auto value = [&](double coordinate) { return number(fromCoordinate(xm, coordinate)); };
  double from, to;
  if (hasA && hasB) {
    from = std::min(a, b), to = std::max(a, b);
    table.heading = "Entre A e B: x de " + value(from) + " a " + value(to);
  } else {
    from = std::min(plot.plotWindow.xMin, plot.plotWindow.xMax);
    to = std::max(plot.plotWindow.xMin, plot.plotWindow.xMax);
    table.heading = "Na janela vis\u00edvel: x de " + value(from) + " a " + value(to);
  }
  if (logX) table.heading += " (eixo X logar\u00edtmico)";
  if (hasA) table.heading += "; A = " + value(a);
  if (hasB) table.heading += "; B = " + value(b);
  if (!plot.graphReady) return table;

  const double deltaX = fromCoordinate(xm, b) - fromCoordinate(xm, a);
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (graph.hidden[k]) continue;
    const Curve mapped = logX ? mappedCurve(plot.curves[k], xm) : Curve{};
    const Curve& c = logX ? mapped : plot.curves[k];
    std::vector<std::string> row;
    row.push_back(legendText(plot, k));
    double yA = 0, yB = 0;
    const bool valueA = hasA && curveValueAt(c, a, &yA);
    const bool valueB = hasB && curveValueAt(c, b, &yB);
    row.push_back(valueA ? number(yA) : none);
    row.push_back(valueB ? number(yB) : none);
    row.push_back(hasA && hasB ? number(deltaX) : none);
    row.push_back(valueA && valueB ? number(yB - yA) : none);
    row.push_back(hasA && hasB && deltaX != 0 ? number(1 / deltaX) : none);
    const IntervalMeasures m = measureInterval(c, from, to);
    const std::string mark = m.samples ? " (amostras)" : "";
    row.push_back(m.any ? number(m.mean) + mark : none);
    row.push_back(m.any ? number(m.rms) + mark : none);
    row.push_back(m.any ? number(m.minimum) : none);
    row.push_back(m.any ? number(m.maximum) : none);
    row.push_back(m.any ? number(m.maximum - m.minimum) : none);
    row.push_back(m.any ? number(100 * m.dutyCycle) + " %" : none);
    // Crossings of the mean counted along a logarithmic axis give no frequency.
    row.push_back(m.hasFrequency && !logX ? number(m.frequency) : none);
    const Curve& own = plot.curves[k];
    std::string band = none, phase = none;
    if (endsWith(own.yName, "_dB")) {
      const BandEdges edges = minus3dBPoints(c, from, to);
      if (edges.below && edges.above)
        band = value(edges.low) + " e " + value(edges.high);
      else if (edges.below || edges.above)
        band = value(edges.below ? edges.low : edges.high);
    }
    double at;
    if (endsWith(own.yName, "_fase") && levelCrossing(c, from, to, -180, &at)) phase = value(at);
    if (response) {
      row.push_back(band);
      row.push_back(phase);
    }
    table.rows.push_back(std::move(row));
    table.curves.push_back(k);
  }
  return table;
}

std::string measurementText(const MeasurementTable& table) {
  std::string text;
  auto line = [&](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += '\n';
  };
  line(table.columns);
  for (const auto& row : table.rows) line(row);
  return text;
}
