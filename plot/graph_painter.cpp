// The paint of the graph area and the pixel transforms.
#include "plot/graph_painter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/canvas.h"
#include "plot/plot_state.h"

const unsigned curveColors[21] = {
    0x000000,                                                              // unused
    0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x0000FF, 0x008000, 0x808080,  // 1..7
    0xFF00FF, 0x00FFFF, 0xC0C0C0, 0x800000, 0x000080, 0x808000, 0x800080,  // 8..14
    0xC0C0C0, 0x008080, 0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000,            // 15..20
};

namespace {

constexpr double pixelLimit = 32000;

// Holds a pixel position within the limits; NaN has no direction and goes to the upper one.
double clampPixel(double p) {
  if (std::isnan(p) || p > pixelLimit) return pixelLimit;
  if (p < -pixelLimit) return -pixelLimit;
  return p;
}

// Grid lines round to the nearest pixel, where curve points truncate.
int gridPixel(double p) {
  return static_cast<int>(std::floor(clampPixel(p) + 0.5));
}

void setTransform(PixelTransform& t, const PlotArea& area, double x0, double x1, double y0,
                  double y1) {
  t.xScale = (area.right - area.left) / (x1 - x0);
  t.xOffset = area.right - t.xScale * x1;
  t.yScale = (area.bottom - area.top) / (y0 - y1);
  t.yOffset = area.bottom - t.yScale * y0;
}

void drawBoundLabels(Canvas& canvas, const PlotWindow& window, const PlotArea& area) {
  char text[32];
  canvas.setFontColor(white);
  snprintf(text, sizeof text, "%g", window.xMin);
  canvas.textOut(area.left, area.bottom + 1, text);
  snprintf(text, sizeof text, "%g", window.xMax);
  canvas.textOut(area.right - canvas.textWidth(text), area.bottom + 1, text);
  snprintf(text, sizeof text, "%g", window.yMin);
  canvas.textOut(area.left - canvas.textWidth(text) - 2, area.bottom - 10, text);
  snprintf(text, sizeof text, "%g", window.yMax);
  canvas.textOut(area.left - canvas.textWidth(text) - 2, area.top, text);
}

// Positions of the grid lines of one axis, strictly inside minimum..maximum. Repeated addition
// stops advancing once the step is lost in the value's rounding, hence the two stops.
template <typename DrawLine>
void drawGridLines(double minimum, double maximum, double scale, double offset, DrawLine draw) {
  constexpr int maxGridLines = 20;
  double step = gridStep(maximum - minimum);
  if (step == 0) return;
  double v = std::floor(minimum / step + 1) * step;
  for (int lines = 0; v < maximum && lines < maxGridLines; ++lines) {
    draw(gridPixel(scale * v + offset));
    double next = v + step;
    if (next == v) break;
    v = next;
  }
}

void drawGrid(Canvas& canvas, const PlotWindow& window, const PixelTransform& t,
              const PlotArea& area) {
  canvas.setPenColor(gridGrey);
  canvas.setPenStyle(PenStyle::dotted);
  drawGridLines(window.xMin, window.xMax, t.xScale, t.xOffset, [&](int c) {
    canvas.moveTo(c, area.top);
    canvas.lineTo(c, area.bottom);
  });
  drawGridLines(window.yMin, window.yMax, t.yScale, t.yOffset, [&](int r) {
    canvas.moveTo(area.left, r);
    canvas.lineTo(area.right, r);
  });
}

void drawCurves(const PlotState& plot, GraphState& graph, Canvas& canvas) {
  canvas.setPenStyle(PenStyle::solid);
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (graph.hidden[k]) continue;
    const Curve& curve = plot.curves[k];
    const PixelTransform& t = graph.transforms[k];
    if (graph.curvePixels.size() < static_cast<size_t>(curve.pointCount))
      graph.curvePixels.resize(static_cast<size_t>(curve.pointCount));
    PixelPoint* points = graph.curvePixels.data();
    canvas.setPenColor(curveColors[k]);
    // A point that is not finite (a value too large for a double in the table) has no place on
    // the graph: the line breaks there and goes on from the next finite point.
    bool moved = false;
    int run = 0;
    for (int i = 1; i <= curve.pointCount + 1; ++i) {
      if (i <= curve.pointCount && std::isfinite(curve.x[i]) && std::isfinite(curve.y[i])) {
        points[run++] = {toPixelX(t, curve.x[i]), toPixelY(t, curve.y[i])};
        continue;
      }
      if (run == 0) continue;
      if (!moved) canvas.moveTo(points[0].x, points[0].y);
      moved = true;
      canvas.polyline(points, run);
      run = 0;
    }
  }
  canvas.setPenColor(white);
}

// The cursors that lie within the plot area's columns, over the curves: A's label on the top
// row, B's one line lower, each beside its line (to its left near the right edge).
void drawCursors(const GraphState& graph, Canvas& canvas, const PlotArea& area) {
  canvas.setPenStyle(PenStyle::solid);
  for (int c = cursorA; c <= cursorB; ++c) {
    if (!graph.cursorSet[c]) continue;
    const int column = toPixelX(graph.transforms[1], graph.cursorX[c]);
    if (column < area.left || column > area.right) continue;
    canvas.setPenColor(cursorColors[c]);
    canvas.moveTo(column, area.top);
    canvas.lineTo(column, area.bottom);
    char text[40];
    snprintf(text, sizeof text, "%s=%g", c == cursorA ? "A" : "B", graph.cursorX[c]);
    const int width = canvas.textWidth(text);
    const int x = column + 3 + width <= area.right ? column + 3 : column - 3 - width;
    canvas.setFontColor(cursorColors[c]);
    canvas.textOut(x, area.top + 13 * c, text);
  }
  canvas.setPenColor(white);
}

void paintGraph(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto) {
  canvas.setFillColor(black);
  canvas.setPenMode(PenMode::copy);
  canvas.setPenStyle(PenStyle::solid);
  canvas.setPenColor(white);
  canvas.fillRect(0, 0, canvas.width(), canvas.height());
  graph.legendBoxes.fill({0, 0, 0, 0});
  if (!plot.graphReady) return;

  const PlotArea area = plotAreaOf(canvas.width(), canvas.height());
  const PlotWindow& window = plot.plotWindow;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (cbAuto)
      setTransform(graph.transforms[k], area, c.xMin, c.xMax, c.yMin, c.yMax);
    else
      setTransform(graph.transforms[k], area, window.xMin, window.xMax, window.yMin, window.yMax);
  }
  if (!cbAuto) {
    drawBoundLabels(canvas, window, area);
    drawGrid(canvas, window, graph.transforms[1], area);
  }

  canvas.setPenColor(white);
  canvas.setPenStyle(PenStyle::solid);
  canvas.moveTo(area.left, area.bottom);
  canvas.lineTo(area.right, area.bottom);
  canvas.moveTo(area.left, area.bottom);
  canvas.lineTo(area.left, area.top);

  for (int k = 1; k <= plot.curveCount; ++k) {
    const std::string text = legendText(plot, k);
    const int y = area.top + 15 * k;
    canvas.setFontColor(graph.hidden[k] ? dimmed(curveColors[k]) : curveColors[k]);
    canvas.textOut(4, y, text.c_str());
    graph.legendBoxes[k] = {4, y, 4 + canvas.textWidth(text.c_str()), y + 15};
  }
  drawCurves(plot, graph, canvas);
  if (!cbAuto) drawCursors(graph, canvas, area);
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

PlotArea plotAreaOf(int width, int height) {
  return {75, 10, width - 10, height - 18};
}

void PaintBox1Paint(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto) {
  paintGraph(plot, graph, canvas, cbAuto);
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

double gridStep(double span) {
  if (!(span > 0) || !std::isfinite(span)) return 0;
  // The logarithm is only a first guess: for exact powers of ten it may land one below.
  int exponent = static_cast<int>(std::floor(std::log10(span)));
  double step = std::pow(10.0, exponent);
  if (step > span) step = std::pow(10.0, --exponent);
  if (std::pow(10.0, exponent + 1) <= span) step = std::pow(10.0, ++exponent);
  return std::isfinite(step) ? step : 0;
}

void drawZoomOutline(const GraphState& graph, Canvas& canvas) {
  canvas.setPenColor(white);
  canvas.setPenStyle(PenStyle::dotted);
  canvas.setPenMode(PenMode::exclusiveOr);
  canvas.polyline(graph.zoomOutline, 5);
}
