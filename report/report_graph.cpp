// The curve store filled from the rows in memory, its window computed, and the paint, in the
// light theme. A curve of 100 001 points becomes, before the store, the few points of it that the
// painter's pixels can tell apart (the pixel columns those of the picture's own layout): of each run of points in one pixel column, the first, the lowest, the highest and
// the last (a point that is not finite kept, once, where the painter breaks the line). The
// painter draws from them the very pixels it would draw from every point, at a small part of the
// cost and of the picture's size.
#include "report/report_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"
#include "report/svg_text_canvas.h"

namespace {

// The one call of the painter: the pictures are painted in the light theme, for print.
void paintReportGraph(const PlotState& plot, GraphState& graph, Canvas& canvas) {
  PaintBox1Paint(plot, graph, canvas, false, GraphTheme::light);
}

struct Bounds {
  double low = 1e50, high = -1e50;
  bool any = false;  // a finite value
  bool allFinite = true;
};

// The bounds of the finite values, an empty range widened one unit below as Plotar widens it.
Bounds boundsOf(const std::vector<double>& values) {
  Bounds b;
  for (double v : values) {
    if (!std::isfinite(v)) {
      b.allFinite = false;
      continue;
    }
    if (!b.any || v < b.low) b.low = v;
    if (!b.any || v > b.high) b.high = v;
    b.any = true;
  }
  if (b.low == b.high) b.low = b.high - 1;
  return b;
}

// Where each run of the time axis in one of the painter's pixel columns begins, through the
// painter's own transform of the picture, and the end; a time that is not finite is a run of its
// own.
std::vector<size_t> columnRuns(const std::vector<double>& time, const PixelTransform& transform) {
  std::vector<size_t> starts;
  int last = 0;
  for (size_t i = 0; i < time.size(); ++i) {
    const bool finite = std::isfinite(time[i]);
    const int column = finite ? toPixelX(transform, time[i]) : 0;
    if (i == 0 || !finite || !std::isfinite(time[i - 1]) || column != last) starts.push_back(i);
    last = column;
  }
  starts.push_back(time.size());
  return starts;
}

// The points of (time, values) that tell the curve's pixels apart, over the runs of columns.
void thin(const std::vector<double>& time, const std::vector<double>& values,
          const std::vector<size_t>& runs, bool allFinite, std::vector<double>& x,
          std::vector<double>& y) {
  x.clear();
  y.clear();
  const size_t count = std::min(time.size(), values.size());
  size_t lastKept = SIZE_MAX;
  const auto keep = [&](size_t k) {
    if (k == lastKept) return;
    x.push_back(time[k]);
    y.push_back(values[k]);
    lastKept = k;
  };
  for (size_t r = 0; r + 1 < runs.size() && runs[r] < count; ++r) {
    const size_t end = std::min(runs[r + 1], count);
    for (size_t i = runs[r]; i < end;) {
      // A value that is not finite breaks the line: kept once, as the break.
      if (!allFinite && !(std::isfinite(values[i]) && std::isfinite(time[i]))) {
        keep(i);
        while (i < end && !(std::isfinite(values[i]) && std::isfinite(time[i]))) ++i;
        continue;
      }
      size_t stop = i + 1, lowest = i, highest = i;
      for (; stop < end && (allFinite || std::isfinite(values[stop])); ++stop) {
        if (values[stop] < values[lowest]) lowest = stop;
        if (values[stop] > values[highest]) highest = stop;
      }
      keep(i);
      keep(std::min(lowest, highest));
      keep(std::max(lowest, highest));
      keep(stop - 1);
      i = stop;
    }
  }
}

}  // namespace

PreparedCurve prepareCurve(const std::vector<double>& time, const std::vector<double>& values) {
  PreparedCurve prepared;
  const Bounds x = boundsOf(time), y = boundsOf(values);
  prepared.finite = x.any && y.any;
  prepared.allFinite = x.allFinite && y.allFinite;
  prepared.xMin = x.low, prepared.xMax = x.high, prepared.yMin = y.low, prepared.yMax = y.high;
  return prepared;
}

std::string reportGraphSvg(const std::vector<GraphCurve>& curves, const std::string& title,
                           bool thinned) {
  if (curves.empty()) return {};
  const size_t count = std::min(curves.size(), static_cast<size_t>(maxCurves));
  // Each time axis is bounded once; a prepared curve brings its bounds.
  std::map<const std::vector<double>*, Bounds> timeBounds;
  std::vector<Bounds> xBounds(count), yBounds(count);
  PlotWindow window = {1e50, -1e50, 1e50, -1e50};
  bool started = false;
  for (size_t k = 0; k < count; ++k) {
    const GraphCurve& given = curves[k];
    if (const PreparedCurve* p = given.prepared) {
      xBounds[k] = {p->xMin, p->xMax, p->finite, p->allFinite};
      yBounds[k] = {p->yMin, p->yMax, p->finite, p->allFinite};
    } else {
      auto known = timeBounds.find(given.time);
      if (known == timeBounds.end())
        known = timeBounds.emplace(given.time, boundsOf(*given.time)).first;
      xBounds[k] = known->second;
      yBounds[k] = boundsOf(*given.values);
    }
    const Bounds &x = xBounds[k], &y = yBounds[k];
    if (!x.any || !y.any) continue;
    if (!started) window = {x.low, x.high, y.low, y.high};
    started = true;
    window.xMin = std::fmin(window.xMin, x.low);
    window.xMax = std::fmax(window.xMax, x.high);
    window.yMin = std::fmin(window.yMin, y.low);
    window.yMax = std::fmax(window.yMax, y.high);
  }

  auto plot = std::make_unique<PlotState>();
  plot->plotWindow = window;
  for (size_t k = 0; k < count; ++k) {
    const GraphCurve& given = curves[k];
    Curve& curve = plot->curves[++plot->curveCount];
    snprintf(curve.fileName, sizeof curve.fileName, "%s", given.table.c_str());
    snprintf(curve.xName, sizeof curve.xName, "t");
    snprintf(curve.yName, sizeof curve.yName, "%s", given.name.c_str());
    curve.xColumn = 1;
    curve.resultHeader = true;
    curve.xMin = xBounds[k].low, curve.xMax = xBounds[k].high;
    curve.yMin = yBounds[k].low, curve.yMax = yBounds[k].high;
  }
  plot->graphReady = true;
  auto graph = std::make_unique<GraphState>();
  if (started) {
    // The picture's layout (the room of the labels and of the legend) sets the pixel columns: a
    // first paint without points gives the transform the points are thinned for.
    if (thinned) {
      SvgTextCanvas layout(reportGraphWidth, reportGraphHeight, title);
      paintReportGraph(*plot, *graph, layout);
    }
    std::map<const std::vector<double>*, std::vector<size_t>> runs;
    std::vector<double> x, y;
    for (size_t k = 0; k < count; ++k) {
      const GraphCurve& given = curves[k];
      Curve& curve = plot->curves[k + 1];
      if (thinned) {
        auto known = runs.find(given.time);
        if (known == runs.end())
          known = runs.emplace(given.time, columnRuns(*given.time, graph->transforms[1])).first;
        thin(*given.time, *given.values, known->second,
             xBounds[k].allFinite && yBounds[k].allFinite, x, y);
      } else {
        x = *given.time;
        y = *given.values;
        y.resize(x.size());
      }
      resizePoints(curve, static_cast<int>(x.size()));
      std::copy(x.begin(), x.end(), curve.x.begin() + 1);
      std::copy(y.begin(), y.end(), curve.y.begin() + 1);
    }
  }
  SvgTextCanvas canvas(reportGraphWidth, reportGraphHeight, title);
  paintReportGraph(*plot, *graph, canvas);
  return canvas.finish();
}
