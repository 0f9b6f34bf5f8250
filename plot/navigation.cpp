// Graph navigation: keys, zoom drag and the status-bar read-out, all through transform 1.
#include "plot/navigation.h"

#include <cmath>
#include <cstdio>

#include "plot/canvas.h"
#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"

namespace {

// A range the graph can still show: finite ends and a span that is neither zero nor infinite.
// A narrower one would divide by zero at the next paint, and a grid step lost in the rounding of
// the values would never advance.
bool usableRange(double minimum, double maximum) {
  double span = maximum - minimum;
  return std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(span) && span != 0;
}

bool usableWindow(const PlotWindow& w) {
  return usableRange(w.xMin, w.xMax) && usableRange(w.yMin, w.yMax);
}

void buildOutline(GraphState& graph) {
  const PixelPoint s = graph.dragStart, e = graph.dragEnd;
  graph.zoomOutline[0] = s;
  graph.zoomOutline[1] = {e.x, s.y};
  graph.zoomOutline[2] = e;
  graph.zoomOutline[3] = {s.x, e.y};
  graph.zoomOutline[4] = s;
}

}  // namespace

void FormKeyPress(PlotState& plot, GraphView& view, char key) {
  PlotWindow w = plot.plotWindow;
  const double xSpan = w.xMax - w.xMin, ySpan = w.yMax - w.yMin;
  switch (key) {
    case 'a':
      w.xMax = w.xMin + xSpan * 0.5;
      break;
    case 'r':
      w.xMax = w.xMin + xSpan * 2;
      break;
    case '+':
      w.yMax = w.yMin + ySpan * 0.5;
      break;
    case '-':
      w.yMax = w.yMin + ySpan * 2;
      break;
    case '>':
      w.xMin += xSpan * 0.25;
      w.xMax += xSpan * 0.25;
      break;
    case '<':
      w.xMin -= xSpan * 0.25;
      w.xMax -= xSpan * 0.25;
      break;
    case 'u':
      w.yMin += ySpan * 0.25;
      w.yMax += ySpan * 0.25;
      break;
    case 'd':
      w.yMin -= ySpan * 0.25;
      w.yMax -= ySpan * 0.25;
      break;
    default:
      return;
  }
  const bool xKey = key == 'a' || key == 'r' || key == '>' || key == '<';
  if (xKey ? !usableRange(w.xMin, w.xMax) : !usableRange(w.yMin, w.yMax)) return;
  plot.plotWindow = w;
  view.repaintNow();
}

void PaintBox1MouseDown(GraphState& graph, GraphView& view, int x, int y) {
  if (view.cbAuto()) return;
  graph.dragActive = true;
  graph.dragStart = graph.dragEnd = {x, y};
  buildOutline(graph);
  drawZoomOutline(graph, view.canvas());
}

void PaintBox1MouseMove(GraphState& graph, GraphView& view, int x, int y) {
  const PixelTransform& t = graph.transforms[1];
  char text[80];
  if (graph.dragActive) {
    drawZoomOutline(graph, view.canvas());
    graph.dragEnd = {x, y};
    buildOutline(graph);
    drawZoomOutline(graph, view.canvas());
    snprintf(text, sizeof text, "DeltaX=%g DeltaY=%g", (x - graph.dragStart.x) / t.xScale,
             (graph.dragStart.y - y) / t.yScale);
    view.setStatusText(text);
  } else if (!view.cbAuto() && graph.graphDrawn) {
    snprintf(text, sizeof text, "X=%g Y=%g", (x - t.xOffset) / t.xScale,
             (y - t.yOffset) / t.yScale);
    view.setStatusText(text);
  }
}

void PaintBox1MouseUp(PlotState& plot, GraphState& graph, GraphView& view, int, int) {
  if (!graph.dragActive) return;
  graph.dragActive = false;
  Canvas& canvas = view.canvas();
  drawZoomOutline(graph, canvas);
  canvas.setPenMode(PenMode::copy);
  canvas.setPenStyle(PenStyle::solid);

  const PixelPoint s = graph.dragStart, e = graph.dragEnd;
  if (!(s.x < e.x && e.y > s.y)) return;
  const PixelTransform& t = graph.transforms[1];
  PlotWindow w;
  w.xMin = (s.x - t.xOffset) / t.xScale;
  w.xMax = (e.x - t.xOffset) / t.xScale;
  w.yMin = (e.y - t.yOffset) / t.yScale;
  w.yMax = (s.y - t.yOffset) / t.yScale;
  if (!usableWindow(w)) return;
  plot.plotWindow = w;
  view.repaintNow();
}
