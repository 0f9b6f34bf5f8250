// Graph navigation through a fake window: the eight keys, the zoom drag, the status-bar texts and
// the refusal of windows the graph cannot show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/graph_painter.h"
#include "plot/navigation.h"
#include "tests/unit/plot_recording_canvas.h"

namespace {

class FakeView : public GraphView {
 public:
  explicit FakeView(Program& program) : program(program) {}
  Canvas& canvas() override { return recording; }
  void repaintNow() override {
    ++repaints;
    PaintBox1Paint(program.plot, program.graph, recording, autoScale);
  }
  void setStatusText(const char* text) override { status = text; }
  bool cbAuto() const override { return autoScale; }

  // The exclusive-or outlines drawn so far.
  std::vector<std::string> outlines() const {
    return recording.starting("polyline FFFFFF dotted xor");
  }

  Program& program;
  RecordingCanvas recording;
  int repaints = 0;
  std::string status;
  bool autoScale = false;
};

// A program with one curve plotted on the window given.
std::unique_ptr<Program> plotted(PlotWindow window) {
  auto program = makeProgram();
  Curve& c = program->plot.curves[1];
  strcpy(c.xName, "t");
  strcpy(c.yName, "v");
  resizePoints(c, 2);
  c.x[1] = c.y[1] = 0;
  c.x[2] = c.y[2] = 1;
  program->plot.curveCount = 1;
  program->plot.graphReady = true;
  program->plot.plotWindow = window;
  return program;
}

void expectWindow(const PlotWindow& w, const PlotWindow& expected) {
  EXPECT_EQ(w.xMin, expected.xMin);
  EXPECT_EQ(w.xMax, expected.xMax);
  EXPECT_EQ(w.yMin, expected.yMin);
  EXPECT_EQ(w.yMax, expected.yMax);
}

TEST(PlotKeys, EachKeyChangesTheWindowAndRepaints) {
  struct Case {
    char key;
    PlotWindow expected;
  } cases[] = {
      {'a', {0, 1, -1, 1}},     {'r', {0, 4, -1, 1}},     {'+', {0, 2, -1, 0}},
      {'-', {0, 2, -1, 3}},     {'>', {0.5, 2.5, -1, 1}}, {'<', {-0.5, 1.5, -1, 1}},
      {'u', {0, 2, -0.5, 1.5}}, {'d', {0, 2, -1.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto program = plotted({0, 2, -1, 1});
    FakeView view(*program);
    FormKeyPress(program->plot, view, c.key);
    expectWindow(program->plot.plotWindow, c.expected);
    EXPECT_EQ(view.repaints, 1);
    EXPECT_TRUE(program->graph.graphDrawn);
  }
}

TEST(PlotKeys, SequencesAndIgnoredKeys) {
  auto program = plotted({0, 1, -1, 1});
  FakeView view(*program);
  FormKeyPress(program->plot, view, 'a');
  FormKeyPress(program->plot, view, 'r');
  expectWindow(program->plot.plotWindow, {0, 1, -1, 1});
  for (int i = 0; i < 4; ++i) FormKeyPress(program->plot, view, '>');
  expectWindow(program->plot.plotWindow, {1, 2, -1, 1});
  const int repaints = view.repaints;
  for (char key : {'A', 'R', 'U', 'D', 'x', ' ', '\r', '='}) FormKeyPress(program->plot, view, key);
  expectWindow(program->plot.plotWindow, {1, 2, -1, 1});
  EXPECT_EQ(view.repaints, repaints);
}

TEST(PlotKeys, WorkWithNothingPlotted) {
  auto program = plotted({0, 1, 0, 1});
  program->plot.graphReady = false;
  FakeView view(*program);
  FormKeyPress(program->plot, view, 'r');
  expectWindow(program->plot.plotWindow, {0, 2, 0, 1});
  EXPECT_EQ(view.recording.calls, std::vector<std::string>{"fill 000000 0,0,688,427"});
}

TEST(PlotKeys, ARangeIsNeverNarrowedToNothing) {
  // Halving after one shift: the span soon falls below the rounding of the values. Every key
  // repaints through the real painter, whose grid must still come to an end.
  auto program = plotted({0, 1e-4, 0, 1});
  FakeView view(*program);
  FormKeyPress(program->plot, view, '>');
  for (int i = 0; i < 200; ++i) FormKeyPress(program->plot, view, 'a');
  const PlotWindow& w = program->plot.plotWindow;
  EXPECT_GT(w.xMax, w.xMin);
  EXPECT_LT(w.xMax - w.xMin, 1e-20);

  // Doubling until the range is no longer finite.
  auto wide = plotted({0, 1, 0, 1});
  FakeView wideView(*wide);
  for (int i = 0; i < 2000; ++i) FormKeyPress(wide->plot, wideView, '-');
  EXPECT_TRUE(std::isfinite(wide->plot.plotWindow.yMax));
  EXPECT_LT(wideView.repaints, 2000);
}

TEST(PlotZoom, RightAndDownBecomesTheWindow) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.repaintNow();  // transform 1: 603 pixels per unit from column 75, -399 from row 409
  view.recording.calls.clear();

  PaintBox1MouseDown(program->graph, view, 135, 50);
  PaintBox1MouseMove(program->graph, view, 377, 210);
  EXPECT_EQ(view.status, "DeltaX=0.401327 DeltaY=0.401003");
  PaintBox1MouseUp(program->plot, program->graph, view, 400,
                   300);  // the last move's position counts
  expectWindow(program->plot.plotWindow,
               {60.0 / 603, 302.0 / 603, (210.0 - 409) / -399, (50.0 - 409) / -399});
  EXPECT_EQ(view.repaints, 2);
  EXPECT_FALSE(program->graph.dragActive);
  const std::string point = "polyline FFFFFF dotted xor 135,50 135,50 135,50 135,50 135,50";
  const std::string box = "polyline FFFFFF dotted xor 135,50 377,50 377,210 135,210 135,50";
  EXPECT_EQ(view.outlines(), (std::vector<std::string>{point, point, box, box}));
  EXPECT_EQ(view.status, "DeltaX=0.401327 DeltaY=0.401003");  // left standing
  // The repaint after the zoom draws in copy mode again.
  EXPECT_EQ(view.recording.calls.back(), "polyline FFFFFF solid copy -74,905 1428,-89");
}

TEST(PlotZoom, AnyOtherDirectionOnlyErasesItsOutline) {
  struct Drag {
    PixelPoint down, move;
  } drags[] = {
      {{400, 300}, {100, 50}},  // lower right to upper left
      {{400, 50}, {100, 300}},  // upper right to lower left
      {{100, 300}, {400, 50}},  // lower left to upper right
      {{100, 50}, {100, 300}},  // straight down
      {{100, 50}, {400, 50}},   // straight right
      {{100, 50}, {100, 50}},   // a click
  };
  for (const Drag& d : drags) {
    auto program = plotted({0, 1, 0, 1});
    FakeView view(*program);
    view.repaintNow();
    PaintBox1MouseDown(program->graph, view, d.down.x, d.down.y);
    PaintBox1MouseMove(program->graph, view, d.move.x, d.move.y);
    PaintBox1MouseUp(program->plot, program->graph, view, d.move.x, d.move.y);
    expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
    EXPECT_EQ(view.repaints, 1);
    // Every outline drawn is drawn a second time.
    std::vector<std::string> outlines = view.outlines();
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0], outlines[1]);
    EXPECT_EQ(outlines[2], outlines[3]);
  }
}

TEST(PlotZoom, ReadOut) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  PaintBox1MouseMove(program->graph, view, 377, 210);
  EXPECT_EQ(view.status, "");  // nothing painted yet
  view.repaintNow();
  PaintBox1MouseMove(program->graph, view, 377, 210);
  EXPECT_EQ(view.status, "X=0.500829 Y=0.498747");
  PaintBox1MouseUp(program->plot, program->graph, view, 377, 210);  // no drag: nothing happens
  EXPECT_EQ(view.repaints, 1);
}

TEST(PlotZoom, OwnScalesDisableZoomAndReadOut) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.autoScale = true;
  view.repaintNow();
  view.recording.calls.clear();
  PaintBox1MouseDown(program->graph, view, 135, 50);
  PaintBox1MouseMove(program->graph, view, 377, 210);
  PaintBox1MouseUp(program->plot, program->graph, view, 377, 210);
  EXPECT_EQ(view.recording.calls, std::vector<std::string>{});
  EXPECT_EQ(view.status, "");
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
}

TEST(PlotZoom, NoWindowFromAnUnpaintedTransform) {
  // Before any paint transform 1 is all zero: the values under the mouse are not finite.
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  PaintBox1MouseDown(program->graph, view, 100, 50);
  PaintBox1MouseMove(program->graph, view, 300, 200);
  PaintBox1MouseUp(program->plot, program->graph, view, 300, 200);
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
  EXPECT_EQ(view.repaints, 0);
}

}  // namespace
