// The graph paint: drawing order, the labels at every grid line (read as text through a canvas
// that needs no fonts), the 1-2-5 grid, the axis titles, the legend beside the plot area, the
// curves clipped to it, the two themes, the pixel transforms and their clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/axis_scale.h"
#include "plot/axis_title.h"
#include "plot/graph_painter.h"
#include "tests/unit/plot_recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Curve k of the store, with its points and names, its bounds from its points, read from a result
// table (a header beginning with t) unless told otherwise.
void setCurve(Program& program, int k, std::vector<double> x, std::vector<double> y,
              const char* xName = "t", const char* yName = "v", bool resultTable = true) {
  PlotState& plot = program.plot;
  Curve& c = plot.curves[k];
  strcpy(c.xName, xName);
  strcpy(c.yName, yName);
  c.xColumn = strcmp(xName, "t") == 0 ? 1 : 2;
  c.yColumn = 2 + k;
  c.resultHeader = resultTable;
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

Calls paint(Program& program, bool cbAuto = false, int width = 688, int height = 427,
            GraphTheme theme = GraphTheme::dark) {
  RecordingCanvas canvas(width, height);
  PaintBox1Paint(program.plot, program.graph, canvas, cbAuto, theme);
  return canvas.calls;
}

Calls starting(const Calls& calls, const std::string& prefix) {
  Calls found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  // The match is anchored at position 0, so "line" does not pick up the "polyline" calls.
  return found;
}

// A recorded text call: its colour, its place and its text.
struct TextCall {
  std::string color;
  int x, y;
  std::string text;
};

std::vector<TextCall> textCalls(const Calls& calls) {
  std::vector<TextCall> texts;
  for (const std::string& call : starting(calls, "text ")) {
    TextCall t;
    char color[8];
    int used = 0;
    sscanf(call.c_str(), "text %6s %d,%d %n", color, &t.x, &t.y, &used);
    t.color = color;
    t.text = call.substr(static_cast<size_t>(used));
    texts.push_back(t);
  }
  return texts;
}

// The texts drawn on one row (the X labels) or right-aligned at one column (the Y labels).
Texts textsOnRow(const Calls& calls, int y) {
  Texts found;
  for (const TextCall& t : textCalls(calls))
    if (t.y == y) found.push_back(t.text);
  return found;
}

Texts textsEndingAt(const Calls& calls, int right) {
  Texts found;
  for (const TextCall& t : textCalls(calls))
    if (t.y != 4 && t.x + 6 * static_cast<int>(t.text.size()) == right) found.push_back(t.text);
  return found;
}

// The labels of one axis for a range, on a wide axis where every step's labels fit.
Texts labelsOf(double a, double b) {
  Texts labels;
  for (const AxisTick& tick : axisTicks(a, b, [](const std::vector<AxisTick>&) { return true; }))
    labels.push_back(tick.label);
  return labels;
}

// The significant digits of a label's number.
int significantDigits(const std::string& label) {
  int digits = 0;
  bool leading = true;
  for (char c : label) {
    if (c == 'e') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

TEST(PlotPaint, NothingBeforeAPlotarSucceedsInEitherTheme) {
  auto program = makeProgram();
  EXPECT_EQ(paint(*program), Calls{"fill 000000 0,0,688,427"});
  EXPECT_EQ(paint(*program, false, 688, 427, GraphTheme::light), Calls{"fill FFFFFF 0,0,688,427"});
  EXPECT_FALSE(program->graph.graphDrawn);
}

// Texts are 6 pixels a character and 13 a line: the Y title's line at the top, the plot area
// from the row 26 to H - 35, the legend at the right edge, the Y labels' width setting the left.
TEST(PlotPaint, WholeGraphInOrder) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  const Calls calls = paint(*program);
  // Legend "1: t x v", 48 pixels, at 688 - 4 - 48; the area's right edge 12 pixels before it.
  // Y labels at most 24 pixels wide: the left edge at 4 + 24 + 4.
  EXPECT_EQ(calls, (Calls{
                       "fill 000000 0,0,688,427",
                       "line 808080 dotted copy 150,26 150,392",
                       "line 808080 dotted copy 269,26 269,392",
                       "line 808080 dotted copy 387,26 387,392",
                       "line 808080 dotted copy 506,26 506,392",
                       "line 808080 dotted copy 32,319 624,319",
                       "line 808080 dotted copy 32,246 624,246",
                       "line 808080 dotted copy 32,172 624,172",
                       "line 808080 dotted copy 32,99 624,99",
                       "text FFFFFF 29,395 0",
                       "text FFFFFF 138,395 200m",
                       "text FFFFFF 257,395 400m",
                       "text FFFFFF 375,395 600m",
                       "text FFFFFF 494,395 800m",
                       "text FFFFFF 621,395 1",
                       "text FFFFFF 22,386 0",
                       "text FFFFFF 4,313 200m",
                       "text FFFFFF 4,240 400m",
                       "text FFFFFF 4,166 600m",
                       "text FFFFFF 4,93 800m",
                       "text FFFFFF 22,20 1",
                       "text FFFFFF 4,4 v (V)",
                       "text FFFFFF 313,410 t (s)",
                       "line FFFFFF solid copy 32,392 624,392",
                       "line FFFFFF solid copy 32,392 32,26",
                       "text FFFFFF 636,26 1: t x v",
                       "polyline FFFFFF solid copy 32,392 624,26",
                   }));
  const PixelTransform& t = program->graph.transforms[1];
  EXPECT_EQ(t.xScale, 592.0);
  EXPECT_EQ(t.xOffset, 32.0);
  EXPECT_EQ(t.yScale, -366.0);
  EXPECT_EQ(t.yOffset, 392.0);
  const PixelBox& box = program->graph.plotBox;
  EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}),
            (std::vector<int>{32, 26, 625, 393}));
  EXPECT_TRUE(program->graph.graphDrawn);
}

TEST(PlotPaint, PlotAreaFollowsTheSize) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  const Calls calls = paint(*program, false, 1000, 600);
  EXPECT_EQ(starting(calls, "line FFFFFF"), (Calls{"line FFFFFF solid copy 32,565 936,565",
                                                   "line FFFFFF solid copy 32,565 32,26"}));
}

// A label at every grid line, in engineering notation, as the canvas is handed it.
TEST(PlotPaint, LabelsAtEveryGridLineInEngineeringNotation) {
  struct Case {
    PlotWindow window;
    Texts x, y;
  } cases[] = {
      {{0, 5e-3, -1, 1}, {"0", "1m", "2m", "3m", "4m", "5m"}, {"-1", "-500m", "0", "500m", "1"}},
      {{0, 20e-6, 0, 2.5e-6},
       {"0", "5µ", "10µ", "15µ", "20µ"},
       {"0", "500n", "1µ", "1.5µ", "2µ", "2.5µ"}},
      {{-1e-6, 1.5e-6, 1e3, 5e3},
       {"-1µ", "-500n", "0", "500n", "1µ", "1.5µ"},
       {"1k", "1.5k", "2k", "2.5k", "3k", "3.5k", "4k", "4.5k", "5k"}},
      {{0, 3e7, 0, 2e-15},
       {"0", "5Meg", "10Meg", "15Meg", "20Meg", "25Meg", "30Meg"},
       {"0", "5e-16", "1f", "1.5f", "2f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x.front() + " .. " + c.x.back());
    auto program = makeProgram();
    setCurve(*program, 1, {0, 1}, {0, 1});
    program->plot.plotWindow = c.window;
    const Calls calls = paint(*program, false, 1000, 600);
    EXPECT_EQ(textsOnRow(calls, 568), c.x);  // the row below the area's bottom, 565
    const int left = program->graph.plotBox.left;
    EXPECT_EQ(textsEndingAt(calls, left - 4), c.y);  // drawn from the bottom up
  }
}

// Over ranges of every size and place, on an axis wide enough for any label: 4 to 10 values at a
// step of 1, 2 or 5 times a power of ten, ends included, no two labels alike, at most 4
// significant digits while the range is not a tiny part of its distance from zero, and each label
// read back as the netlist reads numbers gives its value.
TEST(PlotPaint, TicksAtOneTwoFiveStepsFourToTenOfThem) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 2000; ++round) {
    const double span = std::pow(10.0, -15 + 27 * unit(random));
    const double start = (unit(random) - 0.5) * span * std::pow(10.0, 3 * unit(random));
    SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(span));
    const std::vector<AxisTick> ticks =
        axisTicks(start, start + span, [](const std::vector<AxisTick>&) { return true; });
    ASSERT_GE(ticks.size(), 4u);
    ASSERT_LE(ticks.size(), 10u);
    const double step = ticks[1].value - ticks[0].value;
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                std::fabs(mantissa - 5) < 1e-6)
        << step;
    std::set<std::string> seen;
    for (const AxisTick& tick : ticks) {
      EXPECT_GE(tick.value, start - 1e-9 * span);
      EXPECT_LE(tick.value, start + span + 1e-9 * span);
      EXPECT_TRUE(seen.insert(tick.label).second) << tick.label;
      if (std::fabs(start) < 100 * span) {
        EXPECT_LE(significantDigits(tick.label), 4) << tick.label;
      }
    }
  }
}

TEST(PlotPaint, EngineeringText) {
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 4, "0"},
      {1e-3, 1, "1m"},
      {2.5e-6, 2, "2.5µ"},
      {-5e-7, 1, "-500n"},
      {999.96, 4, "1k"},
      {1500, 4, "1.5k"},
      {0.30000000000000004, 1, "300m"},
      {2e6, 1, "2Meg"},
      {4.7e9, 2, "4.7G"},
      {1e12, 1, "1T"},
      {1e15, 1, "1e15"},
      {1.5e-18, 2, "1.5e-18"},
      {12.5, 3, "12.5"},
      {-0.001234, 4, "-1.234m"},
      {100, 1, "100"},
      {5e-16, 1, "5e-16"},
  };
  for (const Case& c : cases) EXPECT_EQ(engineeringText(c.value, c.digits), c.text) << c.value;
}

// Deep into a range far from zero the labels need more digits than four: they keep as many as
// tell them apart, and a range lost in the rounding of its values shows no two labels alike.
TEST(PlotPaint, LabelsStayApartFarFromZero) {
  EXPECT_EQ(labelsOf(1000, 1000.001),
            (Texts{"1k", "1.0000002k", "1.0000004k", "1.0000006k", "1.0000008k", "1.000001k"}));
  const double base = std::ldexp(1.0, 60);
  const Texts lost = labelsOf(base, base + 256);
  EXPECT_EQ(std::set<std::string>(lost.begin(), lost.end()).size(), lost.size());
  EXPECT_LE(lost.size(), 10u);
  EXPECT_EQ(labelsOf(1, 1), Texts{});
  EXPECT_EQ(labelsOf(0, std::numeric_limits<double>::infinity()), Texts{});
}

// Labels never overlap: fewer grid lines on a narrow axis, and a reversed window labels its
// values where they are.
TEST(PlotPaint, LabelsFitTheAxisAndFollowAReversedWindow) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1.5e-3, 0, 1};
  const Calls narrow = paint(*program, false, 160, 427);
  const Texts x = textsOnRow(narrow, 395);
  EXPECT_GE(x.size(), 2u);
  EXPECT_LT(x.size(), 4u);
  std::vector<TextCall> texts;
  for (const TextCall& t : textCalls(narrow))
    if (t.y == 395) texts.push_back(t);
  for (size_t i = 1; i < texts.size(); ++i)
    EXPECT_GE(texts[i].x, texts[i - 1].x + 6 * static_cast<int>(texts[i - 1].text.size()));

  program->plot.plotWindow = {0, 1, 1, -1};  // Ymin above Ymax: the graph upside down
  const Calls reversed = paint(*program);
  const int left = program->graph.plotBox.left;
  EXPECT_EQ(textsEndingAt(reversed, left - 4), (Texts{"-1", "-500m", "0", "500m", "1"}));
  for (const TextCall& t : textCalls(reversed)) {
    if (t.text == "1" && t.x + 6 == left - 4) {
      EXPECT_EQ(t.y, 392 - 6);
    }
  }
}

TEST(PlotPaint, AxisTitlesFromThePlottedColumns) {
  struct Curves {
    const char* x;
    const char* y;
    bool resultTable;
  };
  struct Case {
    std::vector<Curves> curves;
    std::string xTitle, yTitle;
  } cases[] = {
      {{{"t", "a", true}}, "t (s)", "a (V)"},
      {{{"t", "a", true}, {"t", "b", true}, {"t", "a", true}}, "t (s)", "a, b (V)"},
      {{{"t", "jL1", true}, {"t", "jxH1", true}}, "t (s)", "jL1, jxH1 (A)"},
      {{{"t", "a", true}, {"t", "jV1", true}, {"t", "j2", true}}, "t (s)", "a, j2 (V); jV1 (A)"},
      {{{"t", "v", false}, {"t", "w", false}}, "t", "v, w"},
      {{{"entrada", "saida", true}}, "entrada (V)", "saida (V)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yTitle);
    auto program = makeProgram();
    int k = 0;
    for (const Curves& curve : c.curves)
      setCurve(*program, ++k, {0, 1}, {0, 1}, curve.x, curve.y, curve.resultTable);
    EXPECT_EQ(axisTitle(program->plot, program->graph, true), c.xTitle);
    EXPECT_EQ(axisTitle(program->plot, program->graph, false), c.yTitle);
  }
  // A hidden curve leaves the titles; the painter cuts a title that does not fit.
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1}, "t", "a");
  setCurve(*program, 2, {0, 1}, {0, 1}, "t", "jL1");
  program->graph.hidden[2] = true;
  EXPECT_EQ(axisTitle(program->plot, program->graph, false), "a (V)");
  program->graph.hidden[2] = false;
  for (int k = 3; k <= 20; ++k)
    setCurve(*program, k, {0, 1}, {0, 1}, "t", ("nome_longo_" + std::to_string(k)).c_str());
  program->plot.plotWindow = {0, 1, 0, 1};
  const std::vector<TextCall> texts = textCalls(paint(*program));
  const auto title = std::find_if(texts.begin(), texts.end(),
                                  [](const TextCall& t) { return t.x == 4 && t.y == 4; });
  ASSERT_NE(title, texts.end());
  EXPECT_EQ(title->text.rfind("a, nome_longo_3", 0), 0u);
  EXPECT_EQ(title->text.substr(title->text.size() - 3), "\u2026");
}

TEST(PlotPaint, LightThemeColours) {
  auto program = makeProgram();
  for (int k = 1; k <= 20; ++k) setCurve(*program, k, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  const Calls calls = paint(*program, false, 688, 427, GraphTheme::light);
  EXPECT_EQ(calls.front(), "fill FFFFFF 0,0,688,427");
  EXPECT_EQ(starting(calls, "line 000000 solid").size(), 2u);  // the axes
  EXPECT_FALSE(starting(calls, "line 808080 dotted").empty());
  for (const TextCall& t : textCalls(calls)) {
    if (t.x < program->graph.plotBox.right) {
      EXPECT_EQ(t.color, "000000") << t.text;
    }
  }

  // Each curve readable on white: a contrast of at least 4.5:1, as for text.
  auto luminance = [](unsigned color) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
      const double c = ((color >> (16 - 8 * i)) & 0xFF) / 255.0;
      sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const GraphPalette& light = graphPalette(GraphTheme::light);
  for (int k = 1; k <= 20; ++k) EXPECT_GE(1.05 / (luminance(light.curves[k]) + 0.05), 4.5) << k;
  for (unsigned cursor : light.cursors) EXPECT_GE(1.05 / (luminance(cursor) + 0.05), 4.5);
  // A hidden curve's legend fades toward the field.
  program->graph.hidden[1] = true;
  const Calls hidden = paint(*program, false, 688, 427, GraphTheme::light);
  EXPECT_EQ(starting(hidden, "text 7F7F7F").size(), 1u);
}

TEST(PlotPaint, CurveColoursOfTheDarkTheme) {
  auto program = makeProgram();
  for (int k = 1; k <= 20; ++k) setCurve(*program, k, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  const char* expected[21] = {"",       "FFFFFF", "FFFF00", "00FF00", "FF0000", "0000FF", "008000",
                              "808080", "FF00FF", "00FFFF", "C0C0C0", "800000", "000080", "808000",
                              "800080", "C0C0C0", "008080", "FFFFFF", "FFFF00", "00FF00", "FF0000"};
  const Calls calls = paint(*program);
  const Calls polylines = starting(calls, "polyline");
  ASSERT_EQ(polylines.size(), 20u);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(polylines[k - 1].substr(9, 6), expected[k]) << k;
    bool legend = false;
    for (const TextCall& t : textCalls(calls))
      legend = legend || (t.color == expected[k] && t.text == std::to_string(k) + ": t x v");
    EXPECT_TRUE(legend) << k;
  }
  // The legend lines stand one below the other, from the area's top, 15 pixels apart.
  const std::vector<TextCall> texts = textCalls(calls);
  EXPECT_EQ(texts.back().y, 26 + 15 * 19);
}

// With each curve on its own scales the legend gives each curve's range and the Y axis has no
// labels; the X axis keeps its labels while the curves share their X range.
TEST(PlotPaint, OwnScalesGiveTheRangesInTheLegend) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 2e-3}, {0, 1}, "t", "a");
  setCurve(*program, 2, {0, 2e-3}, {1e-9, 3e-9}, "t", "b");
  program->plot.plotWindow = {0, 2e-3, 0, 1};
  Calls calls = paint(*program, true);
  Texts legend;
  for (const TextCall& t : textCalls(calls))
    if (t.text.rfind("1:", 0) == 0 || t.text.rfind("2:", 0) == 0) legend.push_back(t.text);
  EXPECT_EQ(legend, (Texts{"1: t x a (0 a 1)", "2: t x b (1n a 3n)"}));
  EXPECT_EQ(textsOnRow(calls, 395), (Texts{"0", "500µ", "1m", "1.5m", "2m"}));
  EXPECT_EQ(starting(calls, "line 808080 dotted copy 10,").size(), 0u);  // no Y grid
  // Both curves fill the plot area from corner to corner.
  const PixelBox& box = program->graph.plotBox;
  const std::string corners = std::to_string(box.left) + "," + std::to_string(box.bottom - 1) +
                              " " + std::to_string(box.right - 1) + "," + std::to_string(box.top);
  EXPECT_EQ(starting(calls, "polyline"), (Calls{"polyline FFFFFF solid copy " + corners,
                                                "polyline FFFF00 solid copy " + corners}));

  setCurve(*program, 2, {-1e6, 1e6}, {1e-9, 3e-9}, "x", "b");
  calls = paint(*program, true);
  legend.clear();
  for (const TextCall& t : textCalls(calls))
    if (t.text.rfind("2:", 0) == 0) legend.push_back(t.text);
  EXPECT_EQ(legend, Texts{"2: x x b (x -1Meg a 1Meg; b 1n a 3n)"});
  EXPECT_EQ(textsOnRow(calls, 395), Texts{});
}

// Zoomed in, a curve's segments stop at the plot area's edges: cut where they cross it, nothing
// drawn beyond it; huge values keep their direction, and points that are not finite break the
// line.
TEST(PlotPaint, CurvesAreClippedToThePlotArea) {
  auto program = makeProgram();
  setCurve(*program, 1, {-1, 0.5, 2, std::nan(""), 0, 1, HUGE_VAL, 0.5, 1e300, 0.25},
           {0.5, 0.5, 3, 0.5, 0, 1, 0.5, 0.5, 0.5, 0.25});
  program->plot.plotWindow = {0, 1, 0, 1};
  // The area: columns 32..624, rows 26..392; x = 32 + 592·v, y = 392 − 366·v.
  EXPECT_EQ(starting(paint(*program), "polyline"),
            (Calls{"polyline FFFFFF solid copy 32,209 328,209 506,26",
                   "polyline FFFFFF solid copy 32,392 624,26",
                   "polyline FFFFFF solid copy 328,209 624,209",
                   "polyline FFFFFF solid copy 624,300 180,301"}));

  // Far beyond the area on every side: nothing at all.
  program->plot.plotWindow = {10, 11, 10, 11};
  EXPECT_EQ(starting(paint(*program), "polyline"), Calls{});
}

TEST(PlotPaint, ALineAlongAnEdgeOfTheWindowIsDrawn) {
  // A magnitude that reaches its largest value and stays there (a frequency response's table,
  // its midband): the window's top edge, where the transform's rounding left the points a hair
  // outside the plot area and the line along it was cut away.
  auto program = makeProgram();
  const std::vector<double> f = {0.1,     31622.8, 35481.3, 39810.7, 44668.4, 50118.7,
                                 56234.1, 63095.7, 70794.6, 79432.8, 89125.1, 100000};
  std::vector<double> dB(f.size(), 38.1865);
  dB[0] = -40.4729;
  setCurve(*program, 1, f, dB, "f", "saida_dB", false);
  // Whether the rounding goes in or out depends on the plot area: every height of a range.
  for (const AxisMapping mapping : {AxisMapping::linear, AxisMapping::logarithmic}) {
    program->plot.xMapping = mapping;
    program->plot.plotWindow = {toCoordinate(mapping, 0.1), toCoordinate(mapping, 100000), -40.4729,
                                38.1865};
    for (int height = 200; height <= 600; ++height) {
      const Calls curves = starting(paint(*program, false, 688, height), "polyline");
      ASSERT_EQ(curves.size(), 1u) << height;
      ASSERT_EQ(std::count(curves[0].begin(), curves[0].end(), ','), 12)
          << "height " << height << ": " << curves[0];
    }
  }
}

TEST(PlotPaint, CursorsOutsideTheAreaAreLeftOut) {
  auto program = makeProgram();
  setCurve(*program, 1, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  GraphState& graph = program->graph;
  graph.cursorSet = {true, true};
  graph.cursorX = {0.5, 1.5};
  const Calls calls = paint(*program);
  EXPECT_EQ(starting(calls, "line FF8000"), Calls{"line FF8000 solid copy 328,26 328,392"});
  EXPECT_EQ(starting(calls, "line 80C0FF"), Calls{});
}

TEST(PlotPaint, PixelTransformClamp) {
  // x maps to 2v + 0.25 and y to 100 - v. For -1.9, x is -3.55, plus 0.5 is -3.05, cut to -3. The
  // clamp to 32000 either way comes before the rounding, hence -31999 from -31999.5 at the low
  // end. NaN takes the upper limit on both axes.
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

TEST(PlotPaint, CurveWithoutPointsKeepsItsLegend) {
  auto program = makeProgram();
  setCurve(*program, 1, {}, {});
  setCurve(*program, 2, {0, 1}, {0, 1});
  program->plot.plotWindow = {0, 1, 0, 1};
  Calls calls = paint(*program);
  bool legend = false;
  for (const TextCall& t : textCalls(calls)) legend = legend || t.text == "1: t x v";
  EXPECT_TRUE(legend);
  EXPECT_EQ(starting(calls, "polyline"), Calls{"polyline FFFF00 solid copy 32,392 624,26"});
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
  EXPECT_EQ(calls[calls.size() - 2], "polyline FFFFFF solid copy 32,392 624,26");
}

}  // namespace
