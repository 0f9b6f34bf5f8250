// Graph navigation: keys, zoom drag, wheel, history, cursors, legend clicks and the status-bar
// read-out, all through transform 1.
#include "plot/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plot/canvas.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"
#include "plot/segment_clip.h"

namespace {

// The views kept on the history; beyond them the oldest go.
constexpr size_t maxHistory = 1000;
// How far from a cursor line a press grabs it.
constexpr int grabPixels = 3;
// How far a press may move before its release and still be a click: a legend click, never a
// zoom. A zoom rectangle is wider and higher than this.
constexpr int clickPixels = 5;
// The wheel's zoom per notch.
constexpr double wheelFactor = 0.8;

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

// The view becomes w, the one it leaves going on the history.
void pushAndShow(PlotState& plot, GraphState& graph, GraphView& view, const PlotWindow& w) {
  if (graph.history.size() >= maxHistory) graph.history.erase(graph.history.begin());
  graph.history.push_back(plot.plotWindow);
  plot.plotWindow = w;
  graph.wheelRun = false;
  view.repaintNow();
}

// The X coordinate at pixel column x through transform 1 (where cursors stand).
double valueAtColumn(const GraphState& graph, int x) {
  const PixelTransform& t = graph.transforms[1];
  return (x - t.xOffset) / t.xScale;
}

// The values at pixel column x and row y, as the read-outs show them.
double xValueAt(const GraphState& graph, double x) {
  const PixelTransform& t = graph.transforms[1];
  return fromCoordinate(graph.xMapping, (x - t.xOffset) / t.xScale);
}
double yValueAt(const GraphState& graph, double y) {
  const PixelTransform& t = graph.transforms[1];
  return fromCoordinate(graph.yMapping, (y - t.yOffset) / t.yScale);
}

// The range of the curves on an axis of the mapping, in its coordinates; false when no curve has
// a point there.
bool dataRange(const PlotState& plot, bool xAxis, AxisMapping mapping, double* from, double* to) {
  bool any = false;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (c.pointCount == 0) continue;
    PlotWindow w;
    if (!curveWindow(c, xAxis ? mapping : AxisMapping::linear,
                     xAxis ? AxisMapping::linear : mapping, w))
      continue;
    const double low = xAxis ? w.xMin : w.yMin, high = xAxis ? w.xMax : w.yMax;
    *from = any ? std::min(*from, low) : low;
    *to = any ? std::max(*to, high) : high;
    any = true;
  }
  return any;
}

// A range of one mapping in the coordinates of the other: the same values where they can be
// shown, else the curves' range.
void convertRange(double& low, double& high, AxisMapping from, AxisMapping to, double dataLow,
                  double dataHigh) {
  const double a = fromCoordinate(from, low), b = fromCoordinate(from, high);
  if (onAxis(to, a) && onAxis(to, b) && a != b) {
    low = toCoordinate(to, a);
    high = toCoordinate(to, b);
  } else {
    low = dataLow;
    high = dataHigh;
  }
}

// The cursor whose line is within grabPixels of column x (the nearer; B on a tie, as it is drawn
// over A): 1 for A, 2 for B, 0 for none.
int cursorNear(const GraphState& graph, int x) {
  int found = 0, distance = grabPixels + 1;
  for (int c = cursorA; c <= cursorB; ++c) {
    if (!graph.cursorSet[c]) continue;
    const int d = std::abs(toPixelX(graph.transforms[1], graph.cursorX[c]) - x);
    if (d <= distance && d <= grabPixels) {
      found = c + 1;
      distance = d;
    }
  }
  return found;
}

// The legend line the last paint drew under (x, y), or 0.
int legendLineAt(const GraphState& graph, int x, int y) {
  for (int k = 1; k <= maxCurves; ++k) {
    const PixelBox& b = graph.legendBoxes[k];
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return k;
  }
  return 0;
}

bool withinClick(PixelPoint a, int x, int y) {
  return std::abs(a.x - x) <= clickPixels && std::abs(a.y - y) <= clickPixels;
}

// A point of the zoom rectangle, held inside the plot area of the last paint (when there was
// one), so that the outline never runs over the labels and the legend.
PixelPoint insidePlotBox(const GraphState& graph, int x, int y) {
  const PixelBox& b = graph.plotBox;
  if (b.right <= b.left || b.bottom <= b.top) return {x, y};
  return {std::clamp(x, b.left, b.right - 1), std::clamp(y, b.top, b.bottom - 1)};
}

void toggleCurve(GraphState& graph, GraphView& view, int k) {
  graph.hidden[k] = !graph.hidden[k];
  view.repaintNow();
}

// Whether the segment from (x0, y0) to (x1, y1) has a point in the box (ends included).
bool segmentMeetsBox(double x0, double y0, double x1, double y1, const PlotWindow& box) {
  double low, high;
  return clipSegment(x0, y0, x1, y1, box.xMin, box.xMax, box.yMin, box.yMax, &low, &high);
}

}  // namespace

bool changeView(PlotState& plot, GraphState& graph, GraphView& view, const PlotWindow& window) {
  if (!usableWindow(window)) return false;
  pushAndShow(plot, graph, view, window);
  return true;
}

void startPlotarView(const PlotState& plot, GraphState& graph) {
  graph.homeSet = true;
  graph.homeWindow = plot.plotWindow;
  graph.history.clear();
  graph.wheelRun = false;
  graph.hidden.fill(false);
}

bool curvesMeetWindow(const PlotState& plot, const PlotWindow& window) {
  PlotWindow box = window;
  if (box.xMin > box.xMax) std::swap(box.xMin, box.xMax);
  if (box.yMin > box.yMax) std::swap(box.yMin, box.yMax);
  const AxisMapping xm = plot.xMapping, ym = plot.yMapping;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    double px = 0, py = 0;
    bool previous = false;
    for (int i = 1; i <= c.pointCount; ++i) {
      // In the axes' coordinates; a point a logarithmic axis has no place for breaks the line.
      const double x = toCoordinate(xm, c.x[i]), y = toCoordinate(ym, c.y[i]);
      if (std::isnan(x) || std::isnan(y)) {
        previous = false;
        continue;
      }
      if (x >= box.xMin && x <= box.xMax && y >= box.yMin && y <= box.yMax) return true;
      if (previous && segmentMeetsBox(px, py, x, y, box)) return true;
      px = x, py = y;
      previous = true;
    }
  }
  return false;
}

bool setAxisMapping(PlotState& plot, GraphState& graph, GraphView& view, bool xAxis,
                    AxisMapping mapping) {
  AxisMapping& current = xAxis ? plot.xMapping : plot.yMapping;
  const char* name = xAxis ? "X" : "Y";
  char text[160];
  double dataLow = 0, dataHigh = 1;
  if (mapping == AxisMapping::logarithmic && plot.graphReady &&
      !dataRange(plot, xAxis, mapping, &dataLow, &dataHigh)) {
    snprintf(text, sizeof text, "Eixo %s sem valores positivos: não pode ser logarítmico", name);
    view.setStatusText(text);
    return false;
  }
  if (mapping == current) return true;
  if (mapping == AxisMapping::linear) dataRange(plot, xAxis, mapping, &dataLow, &dataHigh);
  const AxisMapping before = current;
  auto convert = [&](PlotWindow& w) {
    if (xAxis)
      convertRange(w.xMin, w.xMax, before, mapping, dataLow, dataHigh);
    else
      convertRange(w.yMin, w.yMax, before, mapping, dataLow, dataHigh);
  };
  convert(plot.plotWindow);
  if (graph.homeSet) convert(graph.homeWindow);
  graph.history.clear();
  graph.wheelRun = false;
  if (xAxis) {
    for (int c = cursorA; c <= cursorB; ++c) {
      if (!graph.cursorSet[c]) continue;
      const double value = fromCoordinate(before, graph.cursorX[c]);
      graph.cursorSet[c] = onAxis(mapping, value);
      if (graph.cursorSet[c]) graph.cursorX[c] = toCoordinate(mapping, value);
    }
  }
  current = mapping;
  long long off = 0;
  if (mapping == AxisMapping::logarithmic) {
    for (int k = 1; k <= plot.curveCount; ++k) {
      const Curve& c = plot.curves[k];
      for (int i = 1; i <= c.pointCount; ++i)
        if (std::isfinite(c.x[i]) && std::isfinite(c.y[i]) && !((xAxis ? c.x[i] : c.y[i]) > 0))
          ++off;
    }
  }
  if (mapping == AxisMapping::linear)
    snprintf(text, sizeof text, "Eixo %s linear", name);
  else if (off > 0)
    snprintf(text, sizeof text,
             "Eixo %s logarítmico: %lld pontos com valor nulo ou negativo ficam fora do gráfico",
             name, off);
  else
    snprintf(text, sizeof text, "Eixo %s logarítmico", name);
  view.repaintNow();
  view.setStatusText(text);
  view.axisMappingChanged();
  return true;
}

ViewBeforeReplot viewBeforeReplot(const PlotState& plot, const GraphState& graph) {
  ViewBeforeReplot before{};
  before.window = plot.plotWindow;
  before.shown = plot.graphReady;
  const PlotWindow& home = graph.homeWindow;
  before.chosen = !graph.homeSet || plot.plotWindow.xMin != home.xMin ||
                  plot.plotWindow.xMax != home.xMax || plot.plotWindow.yMin != home.yMin ||
                  plot.plotWindow.yMax != home.yMax;
  before.curveCount = plot.curveCount;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    before.fileNames[k] = c.fileName;
    before.xColumns[k] = c.xColumn;
    before.yColumns[k] = c.yColumn;
    before.hidden[k] = graph.hidden[k];
  }
  return before;
}

bool replotView(PlotState& plot, GraphState& graph, const ViewBeforeReplot& before) {
  graph.homeSet = true;
  graph.homeWindow = plot.plotWindow;
  graph.wheelRun = false;
  graph.hidden.fill(false);
  for (int k = 1; k <= plot.curveCount && k <= before.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (before.fileNames[k] == c.fileName && before.xColumns[k] == c.xColumn &&
        before.yColumns[k] == c.yColumn)
      graph.hidden[k] = before.hidden[k];
  }
  if (before.shown && before.chosen && curvesMeetWindow(plot, before.window)) {
    plot.plotWindow = before.window;
    return true;
  }
  graph.history.clear();
  return false;
}

void FormKeyPress(PlotState& plot, GraphState& graph, GraphView& view, char key) {
  switch (key) {
    case '1':
    case '2': {
      if (view.cbAuto() || !graph.graphDrawn) return;
      const PlotWindow& w = plot.plotWindow;
      const double x =
          graph.pointerKnown ? valueAtColumn(graph, graph.pointer.x) : (w.xMin + w.xMax) / 2;
      if (!std::isfinite(x)) return;
      const int c = key == '1' ? cursorA : cursorB;
      graph.cursorSet[c] = true;
      graph.cursorX[c] = x;
      view.repaintNow();
      return;
    }
    case '0':
      if (!graph.cursorSet[cursorA] && !graph.cursorSet[cursorB]) return;
      graph.cursorSet.fill(false);
      graph.cursorDrag = 0;
      view.repaintNow();
      return;
    case 'm':
      view.openMeasurements();
      return;
    case 'x':
    case 'y': {
      const bool xAxis = key == 'x';
      const AxisMapping now = xAxis ? plot.xMapping : plot.yMapping;
      setAxisMapping(plot, graph, view, xAxis,
                     now == AxisMapping::linear ? AxisMapping::logarithmic : AxisMapping::linear);
      return;
    }
  }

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
  // Only the range the key changes is checked, so a key still works on the other axis's range
  // when that one is already beyond showing.
  const bool xKey = key == 'a' || key == 'r' || key == '>' || key == '<';
  if (xKey ? !usableRange(w.xMin, w.xMax) : !usableRange(w.yMin, w.yMax)) return;
  pushAndShow(plot, graph, view, w);
}

void FormKeyDown(PlotState& plot, GraphState& graph, GraphView& view, GraphKey key) {
  switch (key) {
    case GraphKey::home:
      if (!graph.homeSet) return;
      plot.plotWindow = graph.homeWindow;
      break;
    case GraphKey::back:
      if (graph.history.empty()) return;
      plot.plotWindow = graph.history.back();
      graph.history.pop_back();
      break;
  }
  graph.wheelRun = false;
  view.repaintNow();
}

void PaintBox1MouseDown(GraphState& graph, GraphView& view, int x, int y, MouseButton button) {
  graph.pressPoint = {x, y};
  graph.legendPress = legendLineAt(graph, x, y);
  if (view.cbAuto()) return;
  if (button == MouseButton::left && graph.graphDrawn) {
    if (const int c = cursorNear(graph, x)) {
      graph.cursorDrag = c;
      graph.legendPress = 0;
      return;
    }
  }
  graph.dragActive = true;
  graph.dragStart = graph.dragEnd = insidePlotBox(graph, x, y);
  buildOutline(graph);
  drawZoomOutline(graph, view.canvas());
}

void PaintBox1MouseMove(GraphState& graph, GraphView& view, int x, int y) {
  graph.pointerKnown = true;
  graph.pointer = {x, y};
  graph.wheelRun = false;
  if (graph.legendPress && !withinClick(graph.pressPoint, x, y)) graph.legendPress = 0;
  const PixelTransform& t = graph.transforms[1];
  char text[80];
  if (graph.cursorDrag) {
    const int c = graph.cursorDrag - 1;
    const double value = valueAtColumn(graph, x);
    if (!std::isfinite(value)) return;
    graph.cursorX[c] = value;
    view.repaintNow();
    snprintf(text, sizeof text, "%s=%g", c == cursorA ? "A" : "B",
             fromCoordinate(graph.xMapping, value));
    view.setStatusText(text);
  } else if (graph.dragActive) {
    drawZoomOutline(graph, view.canvas());
    graph.dragEnd = insidePlotBox(graph, x, y);
    buildOutline(graph);
    drawZoomOutline(graph, view.canvas());
    // The rectangle's width and height in the values, which a logarithmic axis does not
    // keep apart from where the rectangle stands.
    if (graph.xMapping == AxisMapping::linear && graph.yMapping == AxisMapping::linear)
      snprintf(text, sizeof text, "DeltaX=%g DeltaY=%g",
               (graph.dragEnd.x - graph.dragStart.x) / t.xScale,
               (graph.dragStart.y - graph.dragEnd.y) / t.yScale);
    else
      snprintf(text, sizeof text, "DeltaX=%g DeltaY=%g",
               xValueAt(graph, graph.dragEnd.x) - xValueAt(graph, graph.dragStart.x),
               yValueAt(graph, graph.dragStart.y) - yValueAt(graph, graph.dragEnd.y));
    view.setStatusText(text);
  } else if (!view.cbAuto() && graph.graphDrawn) {
    if (graph.xMapping == AxisMapping::linear && graph.yMapping == AxisMapping::linear)
      snprintf(text, sizeof text, "X=%g Y=%g", (x - t.xOffset) / t.xScale,
               (y - t.yOffset) / t.yScale);
    else
      snprintf(text, sizeof text, "X=%g Y=%g", xValueAt(graph, x), yValueAt(graph, y));
    view.setStatusText(text);
  }
}

void PaintBox1MouseUp(PlotState& plot, GraphState& graph, GraphView& view, int x, int y) {
  if (graph.cursorDrag) {
    graph.cursorDrag = 0;
    return;
  }
  const int legend = withinClick(graph.pressPoint, x, y) ? graph.legendPress : 0;
  graph.legendPress = 0;
  if (!graph.dragActive) {
    if (legend) toggleCurve(graph, view, legend);
    return;
  }
  graph.dragActive = false;
  Canvas& canvas = view.canvas();
  drawZoomOutline(graph, canvas);
  canvas.setPenMode(PenMode::copy);
  canvas.setPenStyle(PenStyle::solid);
  if (legend) {
    toggleCurve(graph, view, legend);
    return;
  }

  // A slip of a few pixels while clicking is no zoom: the rectangle goes right and down, and is
  // wider and higher than a click may move.
  const PixelPoint s = graph.dragStart, e = graph.dragEnd;
  if (!(e.x - s.x > clickPixels && e.y - s.y > clickPixels)) return;
  const PixelTransform& t = graph.transforms[1];
  PlotWindow w;
  w.xMin = (s.x - t.xOffset) / t.xScale;
  w.xMax = (e.x - t.xOffset) / t.xScale;
  w.yMin = (e.y - t.yOffset) / t.yScale;
  w.yMax = (s.y - t.yOffset) / t.yScale;
  changeView(plot, graph, view, w);
}

void PaintBox1MouseLeave(GraphState& graph) {
  graph.pointerKnown = false;
}

void PaintBox1MouseWheel(PlotState& plot, GraphState& graph, GraphView& view, int x, int y,
                         double notches, WheelAxes axes) {
  if (view.cbAuto() || !graph.graphDrawn || notches == 0 || !std::isfinite(notches)) return;
  const PixelTransform& t = graph.transforms[1];
  const double vx = (x - t.xOffset) / t.xScale, vy = (y - t.yOffset) / t.yScale;
  const double f = std::pow(wheelFactor, notches);
  PlotWindow w = plot.plotWindow;
  if (axes != WheelAxes::yOnly) {
    w.xMin = vx + (w.xMin - vx) * f;
    w.xMax = vx + (w.xMax - vx) * f;
  }
  if (axes != WheelAxes::xOnly) {
    w.yMin = vy + (w.yMin - vy) * f;
    w.yMax = vy + (w.yMax - vy) * f;
  }
  if (!usableWindow(w)) return;
  if (graph.wheelRun) {
    plot.plotWindow = w;
    view.repaintNow();
  } else {
    pushAndShow(plot, graph, view, w);
  }
  graph.wheelRun = true;
}
