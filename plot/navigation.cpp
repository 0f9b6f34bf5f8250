// Graph navigation: keys, zoom drag and the status-bar read-out, all through transform 1.
#include "plot/navigation.h"

#include <cmath>
#include <cstdio>

#include "app/program.h"
#include "plot/canvas.h"
#include "plot/graph_painter.h"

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

void buildOutline(PlotState& plot) {
  const PixelPoint s = plot.dragStart, e = plot.dragEnd;
  plot.zoomOutline[0] = s;
  plot.zoomOutline[1] = {e.x, s.y};
  plot.zoomOutline[2] = e;
  plot.zoomOutline[3] = {s.x, e.y};
  plot.zoomOutline[4] = s;
}

}  // namespace

void FormKeyPress(Program& program, GraphView& view, char key) {
  PlotWindow w = program.plot.plotWindow;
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
  program.plot.plotWindow = w;
  view.repaintNow();
}

void PaintBox1MouseDown(Program& program, GraphView& view, int x, int y) {
  if (view.cbAuto()) return;
  PlotState& plot = program.plot;
  plot.dragActive = true;
  plot.dragStart = plot.dragEnd = {x, y};
  buildOutline(plot);
  drawZoomOutline(program, view.canvas());
}

void PaintBox1MouseMove(Program& program, GraphView& view, int x, int y) {
  PlotState& plot = program.plot;
  const PixelTransform& t = plot.transforms[1];
  char text[80];
  if (plot.dragActive) {
    drawZoomOutline(program, view.canvas());
    plot.dragEnd = {x, y};
    buildOutline(plot);
    drawZoomOutline(program, view.canvas());
    snprintf(text, sizeof text, "DeltaX=%g DeltaY=%g", (x - plot.dragStart.x) / t.xScale,
             (plot.dragStart.y - y) / t.yScale);
    view.setStatusText(text);
  } else if (!view.cbAuto() && plot.graphDrawn) {
    snprintf(text, sizeof text, "X=%g Y=%g", (x - t.xOffset) / t.xScale,
             (y - t.yOffset) / t.yScale);
    view.setStatusText(text);
  }
}

void PaintBox1MouseUp(Program& program, GraphView& view, int, int) {
  PlotState& plot = program.plot;
  if (!plot.dragActive) return;
  plot.dragActive = false;
  Canvas& canvas = view.canvas();
  drawZoomOutline(program, canvas);
  canvas.setPenMode(PenMode::copy);
  canvas.setPenStyle(PenStyle::solid);

  const PixelPoint s = plot.dragStart, e = plot.dragEnd;
  if (!(s.x < e.x && e.y > s.y)) return;
  const PixelTransform& t = plot.transforms[1];
  PlotWindow w;
  w.xMin = (s.x - t.xOffset) / t.xScale;
  w.xMax = (e.x - t.xOffset) / t.xScale;
  w.yMin = (e.y - t.yOffset) / t.yScale;
  w.yMax = (s.y - t.yOffset) / t.yScale;
  if (!usableWindow(w)) return;
  plot.plotWindow = w;
  view.repaintNow();
}
