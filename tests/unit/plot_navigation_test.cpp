// Graph navigation through a fake window: the eight keys, the zoom drag kept inside the plot
// area, a click that is no zoom, the status-bar texts, the refusal of windows the graph cannot
// show, and the view a rerun's replot keeps or follows.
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
    FormKeyPress(program->plot, program->graph, view, c.key);
    expectWindow(program->plot.plotWindow, c.expected);
    EXPECT_EQ(view.repaints, 1);
    EXPECT_TRUE(program->graph.graphDrawn);
  }
}

TEST(PlotKeys, SequencesAndIgnoredKeys) {
  auto program = plotted({0, 1, -1, 1});
  FakeView view(*program);
  FormKeyPress(program->plot, program->graph, view, 'a');
  FormKeyPress(program->plot, program->graph, view, 'r');
  expectWindow(program->plot.plotWindow, {0, 1, -1, 1});
  for (int i = 0; i < 4; ++i) FormKeyPress(program->plot, program->graph, view, '>');
  expectWindow(program->plot.plotWindow, {1, 2, -1, 1});
  const int repaints = view.repaints;
  for (char key : {'A', 'R', 'U', 'D', 'x', ' ', '\r', '='})
    FormKeyPress(program->plot, program->graph, view, key);
  expectWindow(program->plot.plotWindow, {1, 2, -1, 1});
  EXPECT_EQ(view.repaints, repaints);
}

TEST(PlotKeys, WorkWithNothingPlotted) {
  auto program = plotted({0, 1, 0, 1});
  program->plot.graphReady = false;
  FakeView view(*program);
  FormKeyPress(program->plot, program->graph, view, 'r');
  expectWindow(program->plot.plotWindow, {0, 2, 0, 1});
  EXPECT_EQ(view.recording.calls, std::vector<std::string>{"fill 000000 0,0,688,427"});
}

TEST(PlotKeys, ARangeIsNeverNarrowedToNothing) {
  // Halving after one shift: the span soon falls below the rounding of the values. Every key
  // repaints through the real painter, whose grid must still come to an end.
  auto program = plotted({0, 1e-4, 0, 1});
  FakeView view(*program);
  FormKeyPress(program->plot, program->graph, view, '>');
  for (int i = 0; i < 200; ++i) FormKeyPress(program->plot, program->graph, view, 'a');
  const PlotWindow& w = program->plot.plotWindow;
  EXPECT_GT(w.xMax, w.xMin);
  EXPECT_LT(w.xMax - w.xMin, 1e-20);

  // Doubling until the range is no longer finite.
  auto wide = plotted({0, 1, 0, 1});
  FakeView wideView(*wide);
  for (int i = 0; i < 2000; ++i) FormKeyPress(wide->plot, wide->graph, wideView, '-');
  EXPECT_TRUE(std::isfinite(wide->plot.plotWindow.yMax));
  EXPECT_LT(wideView.repaints, 2000);
}

TEST(PlotZoom, RightAndDownBecomesTheWindow) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.repaintNow();  // transform 1: 592 pixels per unit from column 32, -366 from row 392
  view.recording.calls.clear();

  PaintBox1MouseDown(program->graph, view, 135, 50);
  PaintBox1MouseMove(program->graph, view, 377, 210);
  EXPECT_EQ(view.status, "DeltaX=0.408784 DeltaY=0.437158");
  PaintBox1MouseUp(program->plot, program->graph, view, 400,
                   300);  // the last move's position counts
  expectWindow(program->plot.plotWindow,
               {103.0 / 592, 345.0 / 592, (210.0 - 392) / -366, (50.0 - 392) / -366});
  EXPECT_EQ(view.repaints, 2);
  EXPECT_FALSE(program->graph.dragActive);
  const std::string point = "polyline FFFFFF dotted xor 135,50 135,50 135,50 135,50 135,50";
  const std::string box = "polyline FFFFFF dotted xor 135,50 377,50 377,210 135,210 135,50";
  EXPECT_EQ(view.outlines(), (std::vector<std::string>{point, point, box, box}));
  EXPECT_EQ(view.status, "DeltaX=0.408784 DeltaY=0.437158");  // left standing
  // The repaint after the zoom draws in copy mode again.
  EXPECT_EQ(view.recording.calls.back().rfind("polyline FFFFFF solid copy ", 0), 0u);
}

// The outline never leaves the plot area: a drag beyond it stops at its edges, and zooms to them.
TEST(PlotZoom, TheOutlineStaysInThePlotArea) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.repaintNow();
  PaintBox1MouseDown(program->graph, view, 10, 5);  // over the Y labels, above the area
  PaintBox1MouseMove(program->graph, view, 680, 420);
  PaintBox1MouseUp(program->plot, program->graph, view, 680, 420);
  const std::vector<std::string> outlines = view.outlines();
  ASSERT_EQ(outlines.size(), 4u);
  EXPECT_EQ(outlines[2], "polyline FFFFFF dotted xor 32,26 624,26 624,392 32,392 32,26");
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
  EXPECT_EQ(program->graph.history.size(), 1u);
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
      {{100, 50}, {105, 55}},   // a click that slipped 5 pixels
      {{100, 50}, {400, 54}},   // a rectangle 4 pixels high
      {{100, 50}, {104, 300}},  // and 4 pixels wide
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
  EXPECT_EQ(view.status, "X=0.58277 Y=0.497268");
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

TEST(PlotHistory, BackspaceReturnsThroughTheViewsAndHomeToPlotars) {
  auto program = plotted({0, 2, -1, 1});
  FakeView view(*program);
  startPlotarView(program->plot, program->graph);
  view.repaintNow();
  FormKeyPress(program->plot, program->graph, view, 'a');
  FormKeyPress(program->plot, program->graph, view, '>');
  PaintBox1MouseDown(program->graph, view, 135, 50);
  PaintBox1MouseMove(program->graph, view, 377, 210);
  PaintBox1MouseUp(program->plot, program->graph, view, 377, 210);
  EXPECT_EQ(program->graph.history.size(), 3u);

  // Home: Plotar's view, without a push; Backspace then returns to the view before the zoom.
  int repaints = view.repaints;
  FormKeyDown(program->plot, program->graph, view, GraphKey::home);
  expectWindow(program->plot.plotWindow, {0, 2, -1, 1});
  EXPECT_EQ(view.repaints, repaints + 1);
  EXPECT_EQ(program->graph.history.size(), 3u);
  FormKeyDown(program->plot, program->graph, view, GraphKey::back);
  expectWindow(program->plot.plotWindow, {0.25, 1.25, -1, 1});
  FormKeyDown(program->plot, program->graph, view, GraphKey::back);
  expectWindow(program->plot.plotWindow, {0, 1, -1, 1});
  FormKeyDown(program->plot, program->graph, view, GraphKey::back);
  expectWindow(program->plot.plotWindow, {0, 2, -1, 1});
  EXPECT_TRUE(program->graph.history.empty());
  repaints = view.repaints;
  FormKeyDown(program->plot, program->graph, view, GraphKey::back);  // nothing to go back to
  expectWindow(program->plot.plotWindow, {0, 2, -1, 1});
  EXPECT_EQ(view.repaints, repaints);

  // A refused key pushes nothing; a new Plotar empties the history.
  auto wide = plotted({0, 1, 0, 1});
  FakeView wideView(*wide);
  for (int i = 0; i < 2000; ++i) FormKeyPress(wide->plot, wide->graph, wideView, '-');
  EXPECT_GT(wideView.repaints, 1000);
  EXPECT_EQ(wide->graph.history.size(), 1000u);  // beyond 1000 views the oldest go
  startPlotarView(wide->plot, wide->graph);
  EXPECT_TRUE(wide->graph.history.empty());
  expectWindow(wide->graph.homeWindow, wide->plot.plotWindow);
}

TEST(PlotHistory, HomeBeforeAnyPlotarDoesNothing) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  FormKeyDown(program->plot, program->graph, view, GraphKey::home);
  EXPECT_EQ(view.repaints, 0);
}

TEST(PlotHistory, ChangeViewRefusesWhatCannotBeShown) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  EXPECT_FALSE(changeView(program->plot, program->graph, view, {0, 0, 0, 1}));
  EXPECT_FALSE(changeView(program->plot, program->graph, view, {0, 1, 0, INFINITY}));
  EXPECT_EQ(view.repaints, 0);
  EXPECT_TRUE(changeView(program->plot, program->graph, view, {1, 0, 0, 1}));  // reversed is fine
  EXPECT_EQ(program->graph.history.size(), 1u);
}

TEST(PlotWheel, ZoomsAroundThePointer) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.repaintNow();
  // Column 377, row 210: x = 345/592, y = 182/366 under the pointer, which stay there.
  const double x = 345.0 / 592, y = 182.0 / 366;
  PaintBox1MouseWheel(program->plot, program->graph, view, 377, 210, 1, WheelAxes::both);
  const PlotWindow& w = program->plot.plotWindow;
  EXPECT_DOUBLE_EQ(w.xMax - w.xMin, 0.8);
  EXPECT_DOUBLE_EQ(w.yMax - w.yMin, 0.8);
  EXPECT_DOUBLE_EQ((x - w.xMin) / (w.xMax - w.xMin), x);
  EXPECT_DOUBLE_EQ((y - w.yMin) / (w.yMax - w.yMin), y);
  EXPECT_EQ(program->graph.history.size(), 1u);

  // More steps with the pointer where it is: the same change of view; then back to the start.
  PaintBox1MouseWheel(program->plot, program->graph, view, 377, 210, 2, WheelAxes::both);
  EXPECT_NEAR(w.xMax - w.xMin, 0.8 * 0.64, 1e-15);
  EXPECT_EQ(program->graph.history.size(), 1u);
  FormKeyDown(program->plot, program->graph, view, GraphKey::back);
  expectWindow(w, {0, 1, 0, 1});

  // Turned toward the user it zooms out; a move between two steps makes two changes.
  PaintBox1MouseWheel(program->plot, program->graph, view, 377, 210, -1, WheelAxes::both);
  EXPECT_DOUBLE_EQ(w.xMax - w.xMin, 1.25);
  PaintBox1MouseMove(program->graph, view, 378, 210);
  PaintBox1MouseWheel(program->plot, program->graph, view, 378, 210, -1, WheelAxes::both);
  EXPECT_EQ(program->graph.history.size(), 2u);
}

TEST(PlotWheel, ShiftForXOnlyControlForYOnly) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  view.repaintNow();
  PaintBox1MouseWheel(program->plot, program->graph, view, 32, 392, 1, WheelAxes::xOnly);
  expectWindow(program->plot.plotWindow, {0, 0.8, 0, 1});
  PaintBox1MouseMove(program->graph, view, 32, 392);
  PaintBox1MouseWheel(program->plot, program->graph, view, 32, 392, 1, WheelAxes::yOnly);
  expectWindow(program->plot.plotWindow, {0, 0.8, 0, 0.8});
}

TEST(PlotWheel, NothingWithOwnScalesOrBeforeAPaint) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  PaintBox1MouseWheel(program->plot, program->graph, view, 300, 200, 1, WheelAxes::both);
  EXPECT_EQ(view.repaints, 0);
  view.repaintNow();
  view.autoScale = true;
  PaintBox1MouseWheel(program->plot, program->graph, view, 300, 200, 1, WheelAxes::both);
  EXPECT_EQ(view.repaints, 1);
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
}

TEST(PlotCursors, KeysPlaceThemAtTheMouseAndZeroRemovesThem) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  GraphState& graph = program->graph;
  FormKeyPress(program->plot, graph, view, '1');  // nothing painted: no transform yet
  EXPECT_FALSE(graph.cursorSet[cursorA]);
  view.repaintNow();
  // Not over the graph: the middle of the window.
  FormKeyPress(program->plot, graph, view, '2');
  EXPECT_TRUE(graph.cursorSet[cursorB]);
  EXPECT_EQ(graph.cursorX[cursorB], 0.5);
  PaintBox1MouseMove(graph, view, 135, 300);
  FormKeyPress(program->plot, graph, view, '1');
  EXPECT_EQ(graph.cursorX[cursorA], 103.0 / 592);
  EXPECT_EQ(view.status, "X=0.173986 Y=0.251366");
  // Drawn over the curves in their own colours, the value at the top.
  const std::vector<std::string> lines = view.recording.starting("line FF8000");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "line FF8000 solid copy 135,26 135,392");
  EXPECT_EQ(view.recording.starting("text FF8000"),
            std::vector<std::string>{"text FF8000 138,27 A=0.173986"});
  EXPECT_EQ(view.recording.starting("text 80C0FF").back(), "text 80C0FF 331,40 B=0.5");
  EXPECT_NE(view.recording.calls.back().find("B=0.5"), std::string::npos);

  // The mouse leaves: the middle again; 0 removes both.
  PaintBox1MouseLeave(graph);
  FormKeyPress(program->plot, graph, view, '1');
  EXPECT_EQ(graph.cursorX[cursorA], 0.5);
  const int repaints = view.repaints;
  FormKeyPress(program->plot, graph, view, '0');
  EXPECT_FALSE(graph.cursorSet[cursorA] || graph.cursorSet[cursorB]);
  EXPECT_EQ(view.repaints, repaints + 1);
  FormKeyPress(program->plot, graph, view, '0');  // none left: no repaint
  EXPECT_EQ(view.repaints, repaints + 1);
  EXPECT_TRUE(graph.history.empty());  // cursors are no change of view

  // With each curve on its own scales, no cursor is placed.
  view.autoScale = true;
  FormKeyPress(program->plot, graph, view, '1');
  EXPECT_FALSE(graph.cursorSet[cursorA]);
}

TEST(PlotCursors, ALeftPressNearALineDragsIt) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  GraphState& graph = program->graph;
  view.repaintNow();
  graph.cursorSet[cursorA] = true;
  graph.cursorX[cursorA] = 0.5;  // column 328
  view.repaintNow();
  PaintBox1MouseDown(graph, view, 331, 100);
  EXPECT_FALSE(graph.dragActive);
  PaintBox1MouseMove(graph, view, 437, 300);
  EXPECT_EQ(graph.cursorX[cursorA], 405.0 / 592);
  EXPECT_EQ(view.status, "A=0.684122");
  PaintBox1MouseUp(program->plot, graph, view, 437, 300);
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
  EXPECT_TRUE(view.outlines().empty());

  // Another button near the line, or a press 4 pixels away, zooms as before.
  PaintBox1MouseDown(graph, view, 437, 100, MouseButton::other);
  EXPECT_TRUE(graph.dragActive);
  PaintBox1MouseMove(graph, view, 500, 300);
  PaintBox1MouseUp(program->plot, graph, view, 500, 300);
  EXPECT_EQ(graph.history.size(), 1u);
  const int column = toPixelX(graph.transforms[1], graph.cursorX[cursorA]);
  PaintBox1MouseDown(graph, view, column + 4, 100);
  EXPECT_TRUE(graph.dragActive);
  PaintBox1MouseUp(program->plot, graph, view, column + 4, 100);
}

TEST(PlotLegend, AClickOnALegendLineHidesAndShowsItsCurve) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  GraphState& graph = program->graph;
  view.repaintNow();
  // "1: t x v" at (636, 26) beside the plot area, 8 characters of 6 pixels.
  EXPECT_EQ(graph.legendBoxes[1].left, 636);
  EXPECT_EQ(graph.legendBoxes[1].top, 26);
  EXPECT_EQ(graph.legendBoxes[1].right, 684);
  EXPECT_EQ(graph.legendBoxes[1].bottom, 41);
  PaintBox1MouseDown(graph, view, 640, 30);
  PaintBox1MouseMove(graph, view, 642, 33);
  view.recording.calls.clear();
  PaintBox1MouseUp(program->plot, graph, view, 645, 35);  // 5 pixels: still a click
  EXPECT_TRUE(graph.hidden[1]);
  expectWindow(program->plot.plotWindow, {0, 1, 0, 1});
  // Dimmed in the legend, and not drawn.
  EXPECT_EQ(view.recording.starting("text 7F7F7F"),
            std::vector<std::string>{"text 7F7F7F 636,26 1: t x v"});
  EXPECT_TRUE(view.recording.starting("polyline FFFFFF solid").empty());
  EXPECT_TRUE(graph.history.empty());

  PaintBox1MouseDown(graph, view, 670, 30);
  PaintBox1MouseUp(program->plot, graph, view, 670, 30);
  EXPECT_FALSE(graph.hidden[1]);

  // A press that moves further is no click, even when it comes back; it zooms when its
  // rectangle in the plot area is more than a click (from the legend, it starts at the area's
  // right edge and goes left: none).
  PaintBox1MouseDown(graph, view, 640, 30);
  PaintBox1MouseMove(graph, view, 200, 300);
  PaintBox1MouseMove(graph, view, 642, 31);
  PaintBox1MouseUp(program->plot, graph, view, 642, 31);
  EXPECT_FALSE(graph.hidden[1]);
  EXPECT_TRUE(graph.history.empty());

  // With each curve on its own scales there is no zoom, but the legend still answers.
  view.autoScale = true;
  PaintBox1MouseDown(graph, view, 640, 30);
  PaintBox1MouseUp(program->plot, graph, view, 640, 30);
  EXPECT_TRUE(graph.hidden[1]);
  // A new Plotar shows every curve again.
  startPlotarView(program->plot, graph);
  EXPECT_FALSE(graph.hidden[1]);
}

TEST(PlotReplot, NewDataMeetsTheWindowByAPointOrASegment) {
  auto program = plotted({0, 1, 0, 1});  // the diagonal from (0, 0) to (1, 1)
  const PlotState& plot = program->plot;
  EXPECT_TRUE(curvesMeetWindow(plot, {0.4, 0.6, 0.4, 0.6}));  // no point inside: the segment
  EXPECT_TRUE(curvesMeetWindow(plot, {0.6, 0.4, 0.6, 0.4}));  // reversed
  EXPECT_TRUE(curvesMeetWindow(plot, {1, 2, 1, 2}));          // the end on the corner
  EXPECT_FALSE(curvesMeetWindow(plot, {0.6, 1, 0, 0.4}));     // beside the diagonal
  EXPECT_FALSE(curvesMeetWindow(plot, {2, 3, 0, 1}));         // beyond its end
  EXPECT_FALSE(curvesMeetWindow(plot, {-1, -0.5, -1, 2}));
}

// A view the user did not choose (Plotar's, untouched, or Home's) follows the new data of a rerun.
TEST(PlotReplot, AViewNotChosenFollowsTheNewData) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  PlotState& plot = program->plot;
  GraphState& graph = program->graph;
  startPlotarView(plot, graph);
  view.repaintNow();
  ViewBeforeReplot before = viewBeforeReplot(plot, graph);
  EXPECT_FALSE(before.chosen);
  plot.curves[1].x[2] = 4;  // the run is now four times longer
  plot.plotWindow = {0, 4, 0, 1};
  EXPECT_FALSE(replotView(plot, graph, before));
  expectWindow(plot.plotWindow, {0, 4, 0, 1});

  // Zoomed, then back Home: the view is Plotar's again, and follows too.
  FormKeyPress(plot, graph, view, 'a');
  EXPECT_TRUE(viewBeforeReplot(plot, graph).chosen);
  FormKeyDown(plot, graph, view, GraphKey::home);
  before = viewBeforeReplot(plot, graph);
  EXPECT_FALSE(before.chosen);
  plot.plotWindow = {0, 8, 0, 1};
  EXPECT_FALSE(replotView(plot, graph, before));
  expectWindow(plot.plotWindow, {0, 8, 0, 1});
  EXPECT_TRUE(graph.history.empty());
}

TEST(PlotReplot, KeepsTheViewUnlessTheDataLeftIt) {
  auto program = plotted({0, 1, 0, 1});
  FakeView view(*program);
  PlotState& plot = program->plot;
  GraphState& graph = program->graph;
  strcpy(plot.curves[1].fileName, "rc.tab");
  plot.curves[1].xColumn = 1, plot.curves[1].yColumn = 2;
  startPlotarView(plot, graph);
  view.repaintNow();
  FormKeyPress(plot, graph, view, 'a');
  graph.hidden[1] = true;
  const PlotWindow zoomed = plot.plotWindow;  // 0..0.5 on X
  const ViewBeforeReplot before = viewBeforeReplot(plot, graph);

  // Plotar again computed 0..2 (a longer run): the zoomed window stays, with its history, and
  // Home goes to the new full view; the same request stays hidden.
  Curve& c = plot.curves[1];
  c.x[2] = 2;
  plot.plotWindow = {0, 2, 0, 1};
  EXPECT_TRUE(replotView(plot, graph, before));
  expectWindow(plot.plotWindow, zoomed);
  EXPECT_EQ(graph.history.size(), 1u);
  expectWindow(graph.homeWindow, {0, 2, 0, 1});
  EXPECT_TRUE(graph.hidden[1]);
  FormKeyDown(plot, graph, view, GraphKey::home);
  expectWindow(plot.plotWindow, {0, 2, 0, 1});

  // Data wholly outside the window: Plotar's view, the history gone. Another request in the
  // curve's place is shown.
  c.x[1] = 5, c.x[2] = 6;
  c.yColumn = 3;
  plot.plotWindow = {5, 6, 0, 1};
  EXPECT_FALSE(replotView(plot, graph, before));
  expectWindow(plot.plotWindow, {5, 6, 0, 1});
  EXPECT_TRUE(graph.history.empty());
  EXPECT_FALSE(graph.hidden[1]);

  // Nothing shown before: Plotar's view.
  ViewBeforeReplot nothing = before;
  nothing.shown = false;
  c.x[1] = 0, c.x[2] = 1;
  plot.plotWindow = {0, 1, 0, 1};
  EXPECT_FALSE(replotView(plot, graph, nothing));
  expectWindow(plot.plotWindow, {0, 1, 0, 1});
}

}  // namespace
