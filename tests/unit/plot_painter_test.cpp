// The graph paint: drawing order, bound labels, the decimal grid, axes, legend, curves, the pixel
// transforms and their clamp, recorded through a canvas that needs no fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/graph_painter.h"
#include "tests/unit/plot_recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

// Curve k of the store, with its points and names, its bounds from its points.
void setCurve(Program& program, int k, std::vector<double> x, std::vector<double> y,
              const char* xName = "t", const char* yName = "v") {
  PlotState& plot = program.plot;
  Curve& c = plot.curves[k];
  strcpy(c.xName, xName);
  strcpy(c.yName, yName);
  resizePoints(c, static_cast<int>(x.size()));
  c.xMin = c.yMin = 1e50;
  c.xMax = c.yMax = -1e50;
  for (size_t i = 0; i < x.size(); ++i) {
    c.x[i + 1] = x[i];
    c.y[i + 1] = y[i];
    c.xMin = std::fmin(c.xMin, x[i]), c.xMax = std::fmax(c.xMax, x[i]);
    c.yMin = std::fmin(c.yMin, y[i]), c.yMax = std::fmax(c.yMax, y[i]);
  }
  if (k > plot.curveCount) plot.curveCount = k;
  plot.graphReady = true;
}

Calls paint(Program& program, bool cbAuto = false, int width = 688, int height = 427) {
  RecordingCanvas canvas(width, height);
  PaintBox1Paint(program.plot, program.graph, canvas, cbAuto);
  return canvas.calls;
}

Calls starting(const Calls& calls, const std::string& prefix) {
  Calls found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  return found;
}

TEST(PlotPaint, NothingBeforeAPlotarSucceeds) {
  auto program = makeProgram();
  EXPECT_EQ(paint(*program), Calls{"fill 000000 0,0,688,427"});
  EXPECT_FALSE(program->graph.graphDrawn);
}

TEST(PlotPaint, WholeGraphInOrder) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  // Plot area: left 75, top 10, right 678, bottom 409; texts are 6 pixels per character.
  EXPECT_EQ(paint(*program), (Calls{
                                 "fill 000000 0,0,688,427",
                                 "text FFFFFF 75,410 0",
                                 "text FFFFFF 672,410 1",
                                 "text FFFFFF 67,399 0",
                                 "text FFFFFF 67,10 1",
                                 "line FFFFFF solid copy 75,409 678,409",
                                 "line FFFFFF solid copy 75,409 75,10",
                                 "text FFFFFF 4,25 1: t x v",
                                 "polyline FFFFFF solid copy 75,409 678,10",
                             }));
  const PixelTransform& t = program->graph.transforms[1];
  EXPECT_EQ(t.xScale, 603.0);
  EXPECT_EQ(t.xOffset, 75.0);
  EXPECT_EQ(t.yScale, -399.0);
  EXPECT_EQ(t.yOffset, 409.0);
  EXPECT_TRUE(program->graph.graphDrawn);
}

TEST(PlotPaint, PlotAreaFollowsTheSize) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  Calls calls = paint(*program, false, 1000, 600);
  EXPECT_EQ(starting(calls, "line"), (Calls{"line FFFFFF solid copy 75,582 990,582",
                                            "line FFFFFF solid copy 75,582 75,10"}));
}

TEST(PlotPaint, GridAtDecimalSteps) {
  struct Case {
    const char* name;
    PlotWindow window;
    Calls grid;
  } cases[] = {
      {"0..35 on X: step 10",
       {0, 35, 0, 1},
       {"line 808080 dotted copy 247,10 247,409", "line 808080 dotted copy 420,10 420,409",
        "line 808080 dotted copy 592,10 592,409"}},
      {"0..1: the step is the span, no line inside", {0, 1, 0, 1}, {}},
      {"0..1000: an exact power of ten is its own step", {0, 1000, 0, 1}, {}},
      {"reversed windows draw no grid", {1, 0, 5, -5}, {}},
      {"-1..1 on Y: step 1, the line at 0",
       {0, 1, -1, 1},
       {"line 808080 dotted copy 75,210 678,210"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto program = makeProgram();
    setCurve(*program, 1, {0, 1}, {0, 1});
    program->plot.plotWindow = c.window;
    EXPECT_EQ(starting(paint(*program), "line 808080"), c.grid);
  }

  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 999, 0, 1};
  EXPECT_EQ(starting(paint(*program), "line 808080").size(), 9u);
}

TEST(PlotPaint, GridStepIsThePowerOfTenNotAboveTheSpan) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double span, step;
  } cases[] = {{1000, 1000}, {999.999, 100}, {1, 1}, {35, 10}, {0.001, 0.001}, {1e-4, 1e-4},
               {2e-5, 1e-5}, {1e300, 1e300}, {0, 0}, {-3, 0},  {inf, 0},       {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(gridStep(c.span), c.step) << c.span;
}

TEST(PlotPaint, GridLoopEndsWhenTheStepIsLostInRounding) {
  // Around 2^60 doubles are 256 apart: a step of 100 added to a value leaves it unchanged.
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  const double base = std::ldexp(1.0, 60);
  program->plot.plotWindow = {base, base + 256, 0, 1};
  EXPECT_LE(starting(paint(*program), "line 808080").size(), 20u);
}

TEST(PlotPaint, PixelTransformClamp) {
  const PixelTransform t = {2, 0.25, -1, 100};
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int x, y;
  } cases[] = {
      {10, 20, 90},
      {-1.9, -3, 102},  // p + 0.5 truncated toward zero
      {1e10, 32000, -31999},
      {-1e10, -31999, 32000},
      {inf, 32000, -31999},
      {-inf, -31999, 32000},
      {std::nan(""), 32000, 32000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toPixelX(t, c.v), c.x) << c.v;
    EXPECT_EQ(toPixelY(t, c.v), c.y) << c.v;
  }
}

TEST(PlotPaint, OwnScalesLeaveOutLabelsAndGrid) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 35}, {0, 1});
  setCurve(*program, 2, {-1e6, 1e6}, {1e-9, 3e-9});
  program->plot.plotWindow = {0, 35, 0, 1};
  Calls calls = paint(*program, true);
  EXPECT_EQ(starting(calls, "text"),
            (Calls{"text FFFFFF 4,25 1: t x v", "text FFFF00 4,40 2: t x v"}));
  EXPECT_EQ(starting(calls, "line 808080"), Calls{});
  // Both curves fill the plot area from corner to corner.
  EXPECT_EQ(starting(calls, "polyline"), (Calls{"polyline FFFFFF solid copy 75,409 678,10",
                                                "polyline FFFF00 solid copy 75,409 678,10"}));
}

TEST(PlotPaint, CurveColours) {
  auto program = makeProgram();
  for (int k = 1; k <= 20; ++k) setCurve(*program, k, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  Calls legend = starting(paint(*program), "text");
  ASSERT_EQ(legend.size(), 24u);  // four bound labels, then the legend
  const char* expected[21] = {"",       "FFFFFF", "FFFF00", "00FF00", "FF0000", "0000FF", "008000",
                              "808080", "FF00FF", "00FFFF", "C0C0C0", "800000", "000080", "808000",
                              "800080", "C0C0C0", "008080", "FFFFFF", "FFFF00", "00FF00", "FF0000"};
  for (int k = 1; k <= 20; ++k) {
    char line[64];
    snprintf(line, sizeof line, "text %s 4,%d %d: t x v", expected[k], 10 + 15 * k, k);
    EXPECT_EQ(legend[3 + k], line);
  }
}

TEST(PlotPaint, CurvesAreNotClippedHugeValuesClampAndPointsNotFiniteBreakTheLine) {
  auto program = makeProgram();
  setCurve(*program, 1, {-1, 0.5, 2, std::nan(""), 0, 1, HUGE_VAL, 0.5, 1e300},
           {0.5, 0.5, 3, 0.5, 0, 1, 0.5, 0.5, 0.5});
  program->plot.plotWindow = {0, 1, 0, 1};
  EXPECT_EQ(starting(paint(*program), "polyline"),
            (Calls{"polyline FFFFFF solid copy -527,210 377,210 1281,-787",
                   "polyline FFFFFF solid copy 75,409 678,10",
                   "polyline FFFFFF solid copy 377,210 32000,210"}));
}

TEST(PlotPaint, CurveWithoutPointsKeepsItsLegend) {
  auto program = makeProgram();
  setCurve(*program, 1, {}, {});
  setCurve(*program, 2, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  Calls calls = paint(*program);
  EXPECT_EQ(starting(calls, "text FFFFFF 4,25"), Calls{"text FFFFFF 4,25 1: t x v"});
  EXPECT_EQ(starting(calls, "polyline"), Calls{"polyline FFFF00 solid copy 75,409 678,10"});
}

TEST(PlotPaint, RepaintDuringADragKeepsTheOutline) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  GraphState& graph = program->graph;
  graph.dragActive = true;
  graph.zoomOutline[0] = graph.zoomOutline[4] = {100, 100};
  graph.zoomOutline[1] = {200, 100};
  graph.zoomOutline[2] = {200, 150};
  graph.zoomOutline[3] = {100, 150};
  Calls calls = paint(*program);
  EXPECT_EQ(calls.back(), "polyline FFFFFF dotted xor 100,100 200,100 200,150 100,150 100,100");
  // The graph itself is drawn in copy mode.
  EXPECT_EQ(calls[calls.size() - 2], "polyline FFFFFF solid copy 75,409 678,10");
}

}  // namespace
