// Logarithmic axes: the decade lines and their labels, Plotar's choice of a logarithmic X for a
// frequency response's table and its bounds as values, the paint of a Bode plot (points at zero or
// below left out), the keys x and y with the view, the cursors and the read-out in the logarithmic
// coordinate, and the Medidas readings of a magnitude's −3 dB and a phase's −180°.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/log_scale.h"
#include "plot/measurements.h"
#include "plot/navigation.h"
#include "tests/support/test_support.h"
#include "tests/unit/plot_recording_canvas.h"

namespace {

using Texts = std::vector<std::string>;

LogAxisTicks ticksOf(double a, double b) {
  return logAxisTicks(a, b, [](const std::vector<AxisTick>&) { return true; });
}

Texts labels(const LogAxisTicks& ticks) {
  Texts texts;
  for (const AxisTick& t : ticks.labelled) texts.push_back(t.label);
  return texts;
}

TEST(LogScale, DecadesAreLabelledAndTwoToNineAreMinorLines) {
  const LogAxisTicks ticks = ticksOf(1, 4);  // 10 Hz to 10 kHz
  EXPECT_EQ(labels(ticks), (Texts{"10", "100", "1k", "10k"}));
  EXPECT_EQ(ticks.labelled[2].value, 3);
  ASSERT_EQ(ticks.minor.size(), 24u);  // 2..9 in each of three decades
  EXPECT_DOUBLE_EQ(ticks.minor[0], std::log10(20.0));
  EXPECT_DOUBLE_EQ(ticks.minor[7], std::log10(90.0));
  // Decades below 1 take the prefixes the netlist reads.
  EXPECT_EQ(labels(ticksOf(-3, 0)), (Texts{"1m", "10m", "100m", "1"}));
  // Ten decades and more: every second one labelled, the others minor lines.
  const LogAxisTicks wide = ticksOf(0, 10);
  EXPECT_EQ(labels(wide), (Texts{"1", "100", "10k", "1Meg", "100Meg", "10G"}));
  EXPECT_EQ(wide.minor, (std::vector<double>{1, 3, 5, 7, 9}));
  // Labels that do not fit: every fifth decade.
  const LogAxisTicks crowded =
      logAxisTicks(0, 10, [](const std::vector<AxisTick>& t) { return t.size() <= 3; });
  EXPECT_EQ(labels(crowded), (Texts{"1", "100k", "10G"}));
}

TEST(LogScale, LessThanTwoDecadesTakeTheLinearValuesAtTheirLogarithms) {
  const LogAxisTicks ticks = ticksOf(std::log10(150.0), std::log10(900.0));
  EXPECT_EQ(labels(ticks), (Texts{"200", "300", "400", "500", "600", "700", "800", "900"}));
  EXPECT_DOUBLE_EQ(ticks.labelled[0].value, std::log10(200.0));
  EXPECT_TRUE(ticks.minor.empty());
  EXPECT_TRUE(ticksOf(2, 2).labelled.empty());
  EXPECT_TRUE(ticksOf(NAN, 2).labelled.empty());
}

// A frequency response's table: f from 10 Hz to 100 kHz, a first-order low-pass at 1 kHz, its
// magnitude and phase.
std::string lowPassTable() {
  std::string table = "f out_dB out_fase \n";
  for (int k = 0; k <= 40; ++k) {
    const double f = 10 * std::pow(10.0, k / 10.0), x = f / 1000;
    char row[128];
    snprintf(row, sizeof row, "%.10g %.10g %.10g\n", f, -10 * std::log10(1 + x * x),
             -std::atan(x) * 180 / M_PI);
    table += row;
  }
  return table;
}

struct Plotted {
  TempFolder folder;
  TestProgram test;
  ScaleTexts edits;
  bool shown = false;
  Plotted(const std::string& table, std::vector<std::string> list, AxisChoices axes = {},
          bool given = false, ScaleTexts scales = {})
      : edits(scales) {
    folder.write("curvas.tab", table);
    shown = plotTables(test->plot, test->log, list, given, edits, folder.path(), nullptr, axes);
  }
  PlotState& plot() { return test->plot; }
};

TEST(LogAxes, PlotarMakesTheFrequencyAxisOfAResponseLogarithmic) {
  Plotted bode(lowPassTable(), {"curvas.tab 1 2"});
  ASSERT_TRUE(bode.shown);
  EXPECT_EQ(bode.plot().xMapping, AxisMapping::logarithmic);
  EXPECT_EQ(bode.plot().yMapping, AxisMapping::linear);
  // The window in the logarithm, the edits in values.
  EXPECT_DOUBLE_EQ(bode.plot().plotWindow.xMin, 1);
  EXPECT_DOUBLE_EQ(bode.plot().plotWindow.xMax, 5);
  EXPECT_EQ(bode.edits.xMin, "10");
  EXPECT_EQ(bode.edits.xMax, "100000");
  // Chosen linear, it is; a table of time stays linear; Log Y is asked for.
  EXPECT_EQ(Plotted(lowPassTable(), {"curvas.tab 1 2"}, {AxisChoice::linear, AxisChoice::linear})
                .plot()
                .xMapping,
            AxisMapping::linear);
  EXPECT_EQ(Plotted("t a\n0 1\n1 2\n", {"curvas.tab 1 2"}).plot().xMapping, AxisMapping::linear);
  Plotted logY("t a\n0 1\n1 100\n2 0\n", {"curvas.tab 1 2"},
               {AxisChoice::linear, AxisChoice::logarithmic});
  EXPECT_EQ(logY.plot().yMapping, AxisMapping::logarithmic);
  EXPECT_DOUBLE_EQ(logY.plot().plotWindow.yMax, 2);
  EXPECT_EQ(logY.test.log.lines.back(),
            "Eixo Y logarítmico: 1 pontos com valor nulo ou negativo ficam fora do gráfico");
}

TEST(LogAxes, ValuesThatALogarithmicAxisCannotShowAreSaid) {
  Plotted negative("f a\n-1 1\n0 2\n", {"curvas.tab 1 2"}, {AxisChoice::logarithmic});
  EXPECT_EQ(negative.plot().xMapping, AxisMapping::linear);
  EXPECT_EQ(negative.test.log.lines.back(), "Nenhum valor positivo no eixo X: o eixo fica linear");
  // Unasked, the logarithm of a table of f is given up without a word (an empty table).
  Plotted empty("f a\n", {"curvas.tab 1 2"});
  EXPECT_EQ(empty.plot().xMapping, AxisMapping::linear);
  for (const std::string& line : empty.test.log.lines)
    EXPECT_EQ(line.find("Nenhum valor positivo"), std::string::npos) << line;
  // Given scales are values; one at zero cannot be a logarithmic bound.
  Plotted given(lowPassTable(), {"curvas.tab 1 2"}, {}, true, {"0", "1k", "-20", "0"});
  EXPECT_DOUBLE_EQ(given.plot().plotWindow.xMin, 1);
  EXPECT_DOUBLE_EQ(given.plot().plotWindow.xMax, 3);
  EXPECT_EQ(given.plot().plotWindow.yMin, -20);
  bool said = false;
  for (const std::string& line : given.test.log.lines)
    said = said || line == "Escala Xmin ignorada: 0 não é positiva num eixo logarítmico";
  EXPECT_TRUE(said);
}

TEST(LogAxes, TheBodePlotIsPaintedAtTheLogarithms) {
  Plotted bode(lowPassTable() + "0 -1 -1\n", {"curvas.tab 1 2"});
  RecordingCanvas canvas;
  PaintBox1Paint(bode.plot(), bode.test->graph, canvas, false);
  // The decade labels on the X axis's row.
  std::vector<std::string> xLabels;
  int row = -1;
  for (const std::string& call : canvas.starting("text ")) {
    int x, y, used = 0;
    char color[8];
    sscanf(call.c_str(), "text %6s %d,%d %n", color, &x, &y, &used);
    const std::string text = call.substr(static_cast<size_t>(used));
    if (text == "10") row = y;
    if (y == row) xLabels.push_back(text);
  }
  EXPECT_EQ(xLabels, (Texts{"10", "100", "1k", "10k", "100k"}));
  // The titles with the units of a frequency response's columns.
  auto drawn = [&](const std::string& text) {
    for (const std::string& call : canvas.starting("text "))
      if (call.size() >= text.size() &&
          call.compare(call.size() - text.size(), text.size(), text) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(drawn(" f (Hz)"));
  EXPECT_TRUE(drawn(" out_dB (dB)"));
  // The minor lines fainter than the decades', and the curve's points at their logarithms: 41
  // points, the one at f = 0 left out.
  const std::vector<std::string> curves = canvas.starting("polyline ");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(std::count(curves[0].begin(), curves[0].end(), ','), 41);
  const PixelTransform& t = bode.test->graph.transforms[1];
  const int decade = toPixelX(t, 3) - toPixelX(t, 2);
  EXPECT_EQ(toPixelX(t, std::log10(500.0)) - toPixelX(t, 2),
            static_cast<int>(decade * std::log10(5.0) + 0.5));
  EXPECT_EQ(bode.test->graph.xMapping, AxisMapping::logarithmic);
}

class NullView : public GraphView {
 public:
  explicit NullView(Program& program) : program(program) {}
  Canvas& canvas() override { return recording; }
  void repaintNow() override { PaintBox1Paint(program.plot, program.graph, recording, false); }
  void setStatusText(const char* text) override { status = text; }
  bool cbAuto() const override { return false; }
  void axisMappingChanged() override { ++mappingChanges; }
  Program& program;
  RecordingCanvas recording;
  std::string status;
  int mappingChanges = 0;
};

TEST(LogAxes, KeysWorkInTheLogarithmAndXAndYToggleTheAxes) {
  Plotted bode(lowPassTable(), {"curvas.tab 1 2"});
  PlotState& plot = bode.plot();
  GraphState& graph = bode.test->graph;
  startPlotarView(plot, graph);
  NullView view(*bode.test);
  view.repaintNow();
  // a halves the range of decades: 10 Hz to 1 kHz.
  FormKeyPress(plot, graph, view, 'a');
  EXPECT_DOUBLE_EQ(plot.plotWindow.xMax, 3);
  // The read-out and a cursor at the pointer are in frequency.
  const PixelTransform& t = graph.transforms[1];
  const int column = toPixelX(t, 2);
  PaintBox1MouseMove(graph, view, column, 100);
  EXPECT_EQ(view.status.substr(0, 6), "X=100 ") << view.status;
  FormKeyPress(plot, graph, view, '1');
  EXPECT_NEAR(graph.cursorX[cursorA], 2, 0.01);
  // x: linear, the same frequencies in view; the cursor at its frequency still.
  FormKeyPress(plot, graph, view, 'x');
  EXPECT_EQ(plot.xMapping, AxisMapping::linear);
  EXPECT_NEAR(plot.plotWindow.xMin, 10, 1e-9);
  EXPECT_NEAR(plot.plotWindow.xMax, 1000, 1e-9);
  EXPECT_NEAR(graph.cursorX[cursorA], 100, 2);
  EXPECT_NEAR(graph.homeWindow.xMax, 1e5, 1e-6);
  EXPECT_TRUE(graph.history.empty());
  EXPECT_EQ(view.status, "Eixo X linear");
  // And back; y makes Y logarithmic, which a magnitude in dB, all at or below 0, cannot be.
  FormKeyPress(plot, graph, view, 'x');
  EXPECT_EQ(plot.xMapping, AxisMapping::logarithmic);
  EXPECT_NEAR(plot.plotWindow.xMax, 3, 1e-12);
  FormKeyPress(plot, graph, view, 'y');
  EXPECT_EQ(plot.yMapping, AxisMapping::linear);
  EXPECT_EQ(view.status, "Eixo Y sem valores positivos: não pode ser logarítmico");
  EXPECT_EQ(view.mappingChanges, 2);
  // A linear range from zero becomes the curves' positive range.
  Plotted time("t a\n0 1\n10 100\n100 10\n", {"curvas.tab 1 2"});
  startPlotarView(time.plot(), time.test->graph);
  NullView timeView(*time.test);
  ASSERT_TRUE(
      setAxisMapping(time.plot(), time.test->graph, timeView, true, AxisMapping::logarithmic));
  EXPECT_DOUBLE_EQ(time.plot().plotWindow.xMin, 1);
  EXPECT_DOUBLE_EQ(time.plot().plotWindow.xMax, 2);
  EXPECT_EQ(timeView.status,
            "Eixo X logarítmico: 1 pontos com valor nulo ou negativo ficam fora do gráfico");
}

TEST(LogAxes, MedidasGiveTheMinus3dBFrequencyAndThePhaseCrossing) {
  // Three RC sections, each corner at 1 kHz: the magnitude and the phase, which passes −180°
  // at √3 kHz.
  std::string table = "f out_dB out_fase \n";
  for (int k = 0; k <= 300; ++k) {
    const double f = 10 * std::pow(10.0, k / 100.0), x = f / 1000;
    char row[128];
    snprintf(row, sizeof row, "%.10g %.10g %.10g\n", f, -30 * std::log10(1 + x * x),
             -3 * std::atan(x) * 180 / M_PI);
    table += row;
  }
  Plotted bode(table, {"curvas.tab 1 2", "curvas.tab 1 3"});
  ASSERT_TRUE(bode.shown);
  startPlotarView(bode.plot(), bode.test->graph);
  const MeasurementTable measures = measurementTable(bode.plot(), bode.test->graph);
  ASSERT_EQ(measures.columns.size(), 15u);
  EXPECT_EQ(measures.columns[13], "\u22123 dB");
  EXPECT_EQ(measures.columns[14], "\u2212180\u00b0");
  // −3 dB of three equal poles: x² = 2^(1/3) − 1.
  const double corner = 1000 * std::sqrt(std::cbrt(2.0) - 1);
  EXPECT_NEAR(std::stod(measures.rows[0][13]), corner, corner * 2e-3);
  EXPECT_EQ(measures.rows[0][14], "\u2013");
  EXPECT_NEAR(std::stod(measures.rows[1][14]), 1000 * std::sqrt(3.0), 5);
  EXPECT_EQ(measures.rows[1][13], "\u2013");
  EXPECT_NE(measures.heading.find("de 10 a 10000 (eixo X logar\u00edtmico)"), std::string::npos)
      << measures.heading;
  // A band-pass: both edges.
  Curve peak;
  peak.x = {0, 1, 2, 3, 4, 5};
  peak.y = {0, -10, -2, 0, -2, -10};
  peak.pointCount = 5;
  const BandEdges edges = minus3dBPoints(peak, 0, 10);
  ASSERT_TRUE(edges.below && edges.above);
  EXPECT_NEAR(edges.low, 2 - 1 / 8.0, 1e-12);
  EXPECT_NEAR(edges.high, 4 + 1 / 8.0, 1e-12);
}

}  // namespace
