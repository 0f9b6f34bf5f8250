// The paint of the graph area and the pixel transforms.
#include "plot/graph_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "plot/axis_scale.h"
#include "plot/axis_title.h"
#include "plot/canvas.h"
#include "plot/curve_store.h"
#include "plot/log_scale.h"
#include "plot/plot_state.h"
#include "plot/segment_clip.h"

namespace {

constexpr double pixelLimit = 32000;
// Curve points are clipped in pixels as doubles: far enough that a line toward a point beyond
// the area keeps its direction, near enough that the arithmetic stays exact to a pixel.
constexpr double curveLimit = 1e12;
// Blank pixels around the picture's edges, between the labels and the axes, and between the
// plot area and the legend.
constexpr int margin = 4;
constexpr int labelGap = 4;
constexpr int legendGap = 12;

// Holds a pixel position within the limits; NaN has no direction and goes to the upper one.
double clampPixel(double p, double limit = pixelLimit) {
  if (std::isnan(p) || p > limit) return limit;
  if (p < -limit) return -limit;
  return p;
}

// Grid lines round to the nearest pixel, where curve points truncate.
int gridPixel(double p) {
  return static_cast<int>(std::floor(clampPixel(p) + 0.5));
}

struct PlotArea {
  int left, top, right, bottom;  // edges included
};

void setTransform(PixelTransform& t, const PlotArea& area, double x0, double x1, double y0,
                  double y1) {
  t.xScale = (area.right - area.left) / (x1 - x0);
  t.xOffset = area.right - t.xScale * x1;
  t.yScale = (area.bottom - area.top) / (y0 - y1);
  t.yOffset = area.bottom - t.yScale * y0;
}

// The text cut, at a character's end, to the width given, "…" marking the cut.
std::string fitted(Canvas& canvas, const std::string& text, int width) {
  if (canvas.textWidth(text.c_str()) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Off goes the last character: its continuation bytes, then its first byte.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
    const std::string shown = cut + "\u2026";
    if (canvas.textWidth(shown.c_str()) <= width) return shown;
  }
  return "";
}

// The curve's own window in the axes' coordinates; on a logarithmic axis without a positive
// value, its bounds as they are (it draws nothing there).
PlotWindow ownWindow(const PlotState& plot, const Curve& c) {
  PlotWindow w;
  if (!curveWindow(c, plot.xMapping, plot.yMapping, w)) w = {c.xMin, c.xMax, c.yMin, c.yMax};
  return w;
}

// Whether the curves not hidden (with points) all have one X range, which an X axis can label
// with their own scales.
bool shareXRange(const PlotState& plot, const GraphState& graph, double* x0, double* x1) {
  bool any = false;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (graph.hidden[k] || c.pointCount == 0 || !(c.xMin < c.xMax)) continue;
    const PlotWindow w = ownWindow(plot, c);
    if (any && (w.xMin != *x0 || w.xMax != *x1)) return false;
    *x0 = w.xMin;
    *x1 = w.xMax;
    any = true;
  }
  return any;
}

// The lines of one axis: the labelled ones and the minor lines between them.
struct AxisLines {
  std::vector<AxisTick> labelled;
  std::vector<double> minor;
};

AxisLines axisLines(AxisMapping mapping, double a, double b,
                    const std::function<bool(const std::vector<AxisTick>&)>& fits) {
  if (mapping == AxisMapping::linear) return {axisTicks(a, b, fits), {}};
  LogAxisTicks ticks = logAxisTicks(a, b, fits);
  return {std::move(ticks.labelled), std::move(ticks.minor)};
}

std::string rangeText(double from, double to) {
  return engineeringText(from, 4) + " a " + engineeringText(to, 4);
}

// With each curve on its own scales, the legend line says what the curve spans: its Y range, and
// its X range too when the X axis has no common scale to label.
std::string legendLine(const PlotState& plot, int k, bool cbAuto, bool sharedX) {
  std::string text = legendText(plot, k);
  const Curve& c = plot.curves[k];
  if (!cbAuto || c.pointCount == 0 || !(c.xMin < c.xMax) || !(c.yMin < c.yMax)) return text;
  if (sharedX) return text + " (" + rangeText(c.yMin, c.yMax) + ")";
  return text + " (" + c.xName + " " + rangeText(c.xMin, c.xMax) + "; " + c.yName + " " +
         rangeText(c.yMin, c.yMax) + ")";
}

// The curves' pixel positions, cut to the plot area: each run of segments inside it becomes one
// polyline, and a segment that crosses an edge is cut there.
class ClippedCurve {
 public:
  ClippedCurve(Canvas& canvas, const PlotArea& area, PixelPoint* points)
      : canvas(canvas), area(area), points(points) {}

  void add(double x, double y) {
    // A value at the window's own bound lands on the area's edge within the transform's
    // rounding, maybe a hair outside it: held there, a line along the edge (a curve that stays at
    // its largest value) stays in the picture.
    x = onEdge(x, area.left, area.right);
    y = onEdge(y, area.top, area.bottom);
    const bool inside = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
    if (inside && (previousInside || !havePrevious)) {
      // Inside the area every position is positive: adding a half and truncating rounds it.
      points[run++] = {static_cast<int>(x + 0.5), static_cast<int>(y + 0.5)};
    } else if (havePrevious) {
      segment(previousX, previousY, x, y, previousInside, inside);
    }
    havePrevious = true;
    previousX = x;
    previousY = y;
    previousInside = inside;
  }
  // A point that is not finite: the line breaks there.
  void breakLine() {
    flush();
    havePrevious = false;
  }
  void flush() {
    if (run >= 2) {
      if (!moved) canvas.moveTo(points[0].x, points[0].y);
      moved = true;
      canvas.polyline(points, run);
    }
    run = 0;
  }

 private:
  static double onEdge(double p, int low, int high) {
    constexpr double slack = 1e-6;  // of a pixel
    if (p < low && p > low - slack) return low;
    if (p > high && p < high + slack) return high;
    return p;
  }

  // A point where a segment crosses an edge, held on the area against rounding.
  void put(double x, double y) {
    points[run++] = {std::clamp(static_cast<int>(x + 0.5), area.left, area.right),
                     std::clamp(static_cast<int>(y + 0.5), area.top, area.bottom)};
  }

  // A segment with an end outside the area: the part inside it, by the parameter range that each
  // of the four edges leaves.
  void segment(double x0, double y0, double x1, double y1, bool startInside, bool endInside) {
    if ((x0 < area.left && x1 < area.left) || (x0 > area.right && x1 > area.right) ||
        (y0 < area.top && y1 < area.top) || (y0 > area.bottom && y1 > area.bottom))
      return;  // wholly beyond one edge: the common case of a zoom
    double low, high;
    if (!clipSegment(x0, y0, x1, y1, area.left, area.right, area.top, area.bottom, &low, &high))
      return;
    const double dx = x1 - x0, dy = y1 - y0;
    if (!startInside) put(x0 + low * dx, y0 + low * dy);
    if (endInside)
      put(x1, y1);
    else
      put(x0 + high * dx, y0 + high * dy);
    if (!endInside) flush();
  }

  Canvas& canvas;
  const PlotArea area;
  PixelPoint* const points;
  int run = 0;
  bool moved = false;
  bool havePrevious = false, previousInside = false;
  double previousX = 0, previousY = 0;
};

void drawCurves(const PlotState& plot, GraphState& graph, Canvas& canvas, const PlotArea& area,
                const GraphPalette& palette) {
  canvas.setPenStyle(PenStyle::solid);
  const bool logX = plot.xMapping == AxisMapping::logarithmic;
  const bool logY = plot.yMapping == AxisMapping::logarithmic;
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (graph.hidden[k]) continue;
    const Curve& curve = plot.curves[k];
    const PixelTransform& t = graph.transforms[k];
    // Each point at most once, and the two ends of a run cut at the edges.
    const size_t needed = static_cast<size_t>(curve.pointCount) + 2;
    if (graph.curvePixels.size() < needed) graph.curvePixels.resize(needed);
    canvas.setPenColor(palette.curves[k]);
    ClippedCurve clipped(canvas, area, graph.curvePixels.data());
    // A point that is not finite (a value too large for a double in the table) has no place on
    // the graph: the line breaks there and goes on from the next finite point.
    // On a logarithmic axis a point at zero or below has none either.
    for (int i = 1; i <= curve.pointCount; ++i) {
      double x = curve.x[i], y = curve.y[i];
      if (!std::isfinite(x) || !std::isfinite(y) || (logX && !(x > 0)) || (logY && !(y > 0))) {
        clipped.breakLine();
        continue;
      }
      if (logX) x = std::log10(x);
      if (logY) y = std::log10(y);
      clipped.add(clampPixel(t.xScale * x + t.xOffset, curveLimit),
                  clampPixel(t.yScale * y + t.yOffset, curveLimit));
    }
    clipped.flush();
  }
  canvas.setPenColor(palette.foreground);
}

// The cursors that lie within the plot area's columns, over the curves: A's label on the top
// row, B's one line lower, each beside its line (to its left near the right edge).
void drawCursors(const GraphState& graph, Canvas& canvas, const PlotArea& area,
                 const GraphPalette& palette, AxisMapping xMapping) {
  canvas.setPenStyle(PenStyle::solid);
  const int lineHeight = canvas.textHeight();
  for (int c = cursorA; c <= cursorB; ++c) {
    if (!graph.cursorSet[c]) continue;
    const int column = toPixelX(graph.transforms[1], graph.cursorX[c]);
    if (column < area.left || column > area.right) continue;
    canvas.setPenColor(palette.cursors[c]);
    canvas.moveTo(column, area.top);
    canvas.lineTo(column, area.bottom);
    char text[40];
    snprintf(text, sizeof text, "%s=%g", c == cursorA ? "A" : "B",
             fromCoordinate(xMapping, graph.cursorX[c]));
    const int width = canvas.textWidth(text);
    const int x = column + 3 + width <= area.right ? column + 3 : column - 3 - width;
    canvas.setFontColor(palette.cursors[c]);
    canvas.textOut(x, area.top + 1 + lineHeight * c, text);
  }
  canvas.setPenColor(palette.foreground);
}

// The widest of the labels, in pixels.
int widestLabel(Canvas& canvas, const std::vector<AxisTick>& ticks) {
  int widest = 0;
  for (const AxisTick& tick : ticks)
    widest = std::max(widest, canvas.textWidth(tick.label.c_str()));
  return widest;
}

void paintGraph(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto,
                const GraphPalette& palette) {
  canvas.setFillColor(palette.background);
  canvas.setPenMode(PenMode::copy);
  canvas.setPenStyle(PenStyle::solid);
  canvas.setPenColor(palette.foreground);
  const int width = canvas.width(), height = canvas.height();
  canvas.fillRect(0, 0, width, height);
  graph.legendBoxes.fill({0, 0, 0, 0});
  if (!plot.graphReady) return;

  const int lineHeight = canvas.textHeight();
  const PlotWindow& window = plot.plotWindow;
  graph.xMapping = plot.xMapping;
  graph.yMapping = plot.yMapping;
  double sharedX0 = 0, sharedX1 = 1;
  const bool sharedX = cbAuto && shareXRange(plot, graph, &sharedX0, &sharedX1);
  const bool labelledX = !cbAuto || sharedX;

  // The legend stands to the right of the plot area, as wide as its widest line (up to a third
  // of the picture; a longer line runs to the edge).
  std::vector<std::string> legend(static_cast<size_t>(plot.curveCount) + 1);
  int legendWidth = 0;
  for (int k = 1; k <= plot.curveCount; ++k) {
    legend[k] = legendLine(plot, k, cbAuto, sharedX);
    legendWidth = std::max(legendWidth, canvas.textWidth(legend[k].c_str()));
  }
  legendWidth = std::min(legendWidth, width / 3);
  const int legendX = width - margin - legendWidth;

  // The Y title's line over the plot area, half a line more for the top label; below it, a row
  // of X labels and the X title.
  PlotArea area;
  area.top = margin + lineHeight + lineHeight / 2 + 3;
  area.bottom = std::max(area.top + 1, height - margin - 2 * lineHeight - 5);
  area.right = legendX - legendGap;

  // The Y labels first: their width sets the left edge.
  AxisLines yLines;
  if (!cbAuto) {
    const double pixelsPerUnit = (area.bottom - area.top) / std::fabs(window.yMax - window.yMin);
    yLines =
        axisLines(plot.yMapping, window.yMin, window.yMax, [&](const std::vector<AxisTick>& ticks) {
          return std::fabs(ticks[1].value - ticks[0].value) * pixelsPerUnit >= lineHeight + 1;
        });
  }
  const std::vector<AxisTick>& yTicks = yLines.labelled;
  area.left = margin + (yTicks.empty() ? 6 : widestLabel(canvas, yTicks) + labelGap);
  area.right = std::max(area.right, area.left + 1);

  for (int k = 1; k <= plot.curveCount; ++k) {
    if (cbAuto) {
      const PlotWindow own = ownWindow(plot, plot.curves[k]);
      setTransform(graph.transforms[k], area, own.xMin, own.xMax, own.yMin, own.yMax);
    } else {
      setTransform(graph.transforms[k], area, window.xMin, window.xMax, window.yMin, window.yMax);
    }
  }
  graph.plotBox = {area.left, area.top, area.right + 1, area.bottom + 1};

  // The X labels, each centred on its line, apart from the next by a blank of 8 pixels.
  const PixelTransform& shared = graph.transforms[1];
  AxisLines xLines;
  if (labelledX) {
    const double x0 = cbAuto ? sharedX0 : window.xMin, x1 = cbAuto ? sharedX1 : window.xMax;
    const double pixelsPerUnit = (area.right - area.left) / std::fabs(x1 - x0);
    xLines = axisLines(plot.xMapping, x0, x1, [&](const std::vector<AxisTick>& ticks) {
      for (size_t i = 1; i < ticks.size(); ++i) {
        const double apart = std::fabs(ticks[i].value - ticks[i - 1].value) * pixelsPerUnit;
        const int room = (canvas.textWidth(ticks[i].label.c_str()) +
                          canvas.textWidth(ticks[i - 1].label.c_str())) /
                             2 +
                         8;
        if (apart < room) return false;
      }
      return true;
    });
  }
  const std::vector<AxisTick>& xTicks = xLines.labelled;

  // The grid inside the area (its edges are the axes' places): a logarithmic axis's minor lines
  // first, fainter, then the labelled lines; then the labels.
  canvas.setPenStyle(PenStyle::dotted);
  if (!xLines.minor.empty() || !yLines.minor.empty()) {
    canvas.setPenColor(dimmed(palette.grid, palette.background));
    for (double v : xLines.minor) {
      const int c = gridPixel(shared.xScale * v + shared.xOffset);
      if (c <= area.left || c >= area.right) continue;
      canvas.moveTo(c, area.top);
      canvas.lineTo(c, area.bottom);
    }
    for (double v : yLines.minor) {
      const int r = gridPixel(shared.yScale * v + shared.yOffset);
      if (r <= area.top || r >= area.bottom) continue;
      canvas.moveTo(area.left, r);
      canvas.lineTo(area.right, r);
    }
  }
  canvas.setPenColor(palette.grid);
  for (const AxisTick& tick : xTicks) {
    const int c = gridPixel(shared.xScale * tick.value + shared.xOffset);
    if (c <= area.left || c >= area.right) continue;
    canvas.moveTo(c, area.top);
    canvas.lineTo(c, area.bottom);
  }
  for (const AxisTick& tick : yTicks) {
    const int r = gridPixel(shared.yScale * tick.value + shared.yOffset);
    if (r <= area.top || r >= area.bottom) continue;
    canvas.moveTo(area.left, r);
    canvas.lineTo(area.right, r);
  }
  canvas.setFontColor(palette.foreground);
  for (const AxisTick& tick : xTicks) {
    const int c = gridPixel(shared.xScale * tick.value + shared.xOffset);
    const int w = canvas.textWidth(tick.label.c_str());
    canvas.textOut(std::clamp(c - w / 2, 0, std::max(0, width - w)), area.bottom + 3,
                   tick.label.c_str());
  }
  for (const AxisTick& tick : yTicks) {
    const int r = gridPixel(shared.yScale * tick.value + shared.yOffset);
    canvas.textOut(area.left - labelGap - canvas.textWidth(tick.label.c_str()), r - lineHeight / 2,
                   tick.label.c_str());
  }

  // The titles: Y's over the labels at the top left, X's centred below its labels.
  const std::string yTitle = fitted(canvas, axisTitle(plot, graph, false), area.right - margin);
  if (!yTitle.empty()) canvas.textOut(margin, margin, yTitle.c_str());
  const std::string xTitle = fitted(canvas, axisTitle(plot, graph, true), area.right - area.left);
  const int xTitleWidth = canvas.textWidth(xTitle.c_str());
  if (!xTitle.empty())
    canvas.textOut(std::max(margin, (area.left + area.right - xTitleWidth) / 2),
                   area.bottom + 5 + lineHeight, xTitle.c_str());

  canvas.setPenColor(palette.foreground);
  canvas.setPenStyle(PenStyle::solid);
  canvas.moveTo(area.left, area.bottom);
  canvas.lineTo(area.right, area.bottom);
  canvas.moveTo(area.left, area.bottom);
  canvas.lineTo(area.left, area.top);

  for (int k = 1; k <= plot.curveCount; ++k) {
    const int y = area.top + (lineHeight + 2) * (k - 1);
    const unsigned color = palette.curves[k];
    canvas.setFontColor(graph.hidden[k] ? dimmed(color, palette.background) : color);
    canvas.textOut(legendX, y, legend[k].c_str());
    graph.legendBoxes[k] = {legendX, y, legendX + canvas.textWidth(legend[k].c_str()),
                            y + lineHeight + 2};
  }
  drawCurves(plot, graph, canvas, area, palette);
  if (!cbAuto) drawCursors(graph, canvas, area, palette, plot.xMapping);
  graph.graphDrawn = true;
}

}  // namespace

std::string legendText(const PlotState& plot, int k) {
  const Curve& c = plot.curves[k];
  char text[80];
  snprintf(text, sizeof text, "%d: %s x %s", k, c.xName, c.yName);
  std::string legend = text;
  // The curves of equal names, and whether their file names (and their last parts) differ.
  const char* own = c.fileName;
  const char* ownSlash = strrchr(own, '/');
  const char* ownBase = ownSlash ? ownSlash + 1 : own;
  bool otherTable = false, sameBase = false;
  for (int j = 1; j <= plot.curveCount; ++j) {
    const Curve& d = plot.curves[j];
    if (j == k || strcmp(d.xName, c.xName) != 0 || strcmp(d.yName, c.yName) != 0) continue;
    if (strcmp(d.fileName, own) == 0) continue;
    otherTable = true;
    const char* slash = strrchr(d.fileName, '/');
    if (strcmp(slash ? slash + 1 : d.fileName, ownBase) == 0) sameBase = true;
  }
  if (otherTable) legend += std::string(" (") + (sameBase ? own : ownBase) + ")";
  return legend;
}

void PaintBox1Paint(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto,
                    GraphTheme theme) {
  paintGraph(plot, graph, canvas, cbAuto, graphPalette(theme));
  // A repaint in the middle of a zoom drag keeps the outline on screen, so that the next mouse
  // move still erases it.
  if (graph.dragActive) drawZoomOutline(graph, canvas);
}

int toPixelX(const PixelTransform& t, double v) {
  return static_cast<int>(clampPixel(t.xScale * v + t.xOffset) + 0.5);
}

int toPixelY(const PixelTransform& t, double v) {
  return static_cast<int>(clampPixel(t.yScale * v + t.yOffset) + 0.5);
}

void drawZoomOutline(const GraphState& graph, Canvas& canvas) {
  canvas.setPenColor(0xFFFFFF);
  canvas.setPenStyle(PenStyle::dotted);
  canvas.setPenMode(PenMode::exclusiveOr);
  canvas.polyline(graph.zoomOutline, 5);
}
