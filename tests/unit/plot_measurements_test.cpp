// The measurements of the Medidas window against closed forms: a sine's mean, RMS and frequency,
// a square wave's mean and duty cycle, a ramp's RMS; the values at the cursors; the plain
// averages where x is not increasing; and the table the window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/measurements.h"

namespace {

Curve curveOf(const std::vector<double>& x, const std::vector<double>& y) {
  Curve c{};
  resizePoints(c, static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    c.x[i + 1] = x[i];
    c.y[i + 1] = y[i];
  }
  return c;
}

// n + 1 samples of f over 0..end.
Curve sampled(int n, double end, const std::function<double(double)>& f) {
  std::vector<double> x, y;
  for (int i = 0; i <= n; ++i) {
    x.push_back(end * i / n);
    y.push_back(f(x.back()));
  }
  return curveOf(x, y);
}

TEST(PlotMeasures, SineMeanRmsAndFrequency) {
  // 0.5 + 2 sin(2π·50·t) over five whole periods, as a run would write it: 100 001 rows.
  const double pi = std::numbers::pi;
  const Curve c = sampled(100000, 0.1, [&](double t) { return 0.5 + 2 * std::sin(2 * pi * 50 * t); });
  const IntervalMeasures m = measureInterval(c, 0, 0.1);
  ASSERT_TRUE(m.any);
  EXPECT_FALSE(m.samples);
  EXPECT_NEAR(m.mean, 0.5, 1e-9);
  EXPECT_NEAR(m.rms, std::sqrt(0.25 + 2.0), 1e-7);  // √(c² + A²/2)
  EXPECT_NEAR(m.minimum, -1.5, 1e-6);
  EXPECT_NEAR(m.maximum, 2.5, 1e-6);
  EXPECT_NEAR(m.dutyCycle, 0.5, 1e-6);
  ASSERT_TRUE(m.hasFrequency);
  EXPECT_NEAR(m.frequency, 50, 1e-6);

  // Between two cursors (B before A) two periods apart, from a crest: the same figures; the two
  // rising crossings inside stand one period apart.
  const IntervalMeasures part = measureInterval(c, 0.045, 0.005);
  EXPECT_NEAR(part.mean, 0.5, 1e-9);
  EXPECT_NEAR(part.rms, 1.5, 1e-7);
  ASSERT_TRUE(part.hasFrequency);
  EXPECT_NEAR(part.frequency, 50, 1e-6);
  // A period and a half from a crest to a trough holds one rising crossing: no frequency.
  const IntervalMeasures odd = measureInterval(c, 0.005, 0.035);
  EXPECT_NEAR(odd.mean, 0.5, 1e-9);
  EXPECT_FALSE(odd.hasFrequency);
  // A period and its positive half: mean 0.5 + 2·2/(3π), crossed rising once in each period.
  const IntervalMeasures more = measureInterval(c, 0, 0.03);
  EXPECT_NEAR(more.mean, 0.5 + 4 / (3 * pi), 1e-8);  // the trapezoids' error, O(h²)
  ASSERT_TRUE(more.hasFrequency);
  EXPECT_NEAR(more.frequency, 50, 1e-6);
}

TEST(PlotMeasures, SquareWaveMeanAndDutyCycle) {
  // 0 V or 5 V, high for 30 % of each 1 ms period, with vertical edges (each edge written as two
  // rows of one time), over four periods.
  std::vector<double> x, y;
  for (int p = 0; p < 4; ++p) {
    const double t = p * 1e-3;
    for (double v : {0.0, 5.0}) x.push_back(t), y.push_back(v);
    for (double v : {5.0, 0.0}) x.push_back(t + 0.3e-3), y.push_back(v);
  }
  x.push_back(4e-3), y.push_back(0);
  const Curve c = curveOf(x, y);
  const IntervalMeasures m = measureInterval(c, 0, 4e-3);
  ASSERT_TRUE(m.any);
  EXPECT_FALSE(m.samples);
  EXPECT_NEAR(m.mean, 1.5, 1e-12);
  EXPECT_NEAR(m.rms, std::sqrt(0.3 * 25), 1e-12);
  EXPECT_NEAR(m.dutyCycle, 0.3, 1e-12);
  EXPECT_EQ(m.minimum, 0);
  EXPECT_EQ(m.maximum, 5);
  ASSERT_TRUE(m.hasFrequency);
  EXPECT_NEAR(m.frequency, 1000, 1e-6);
}

TEST(PlotMeasures, RampRms) {
  // y = x from 0 to 1: RMS 1/√3 and mean 1/2, exact already for the straight line of two points.
  for (int n : {1, 10, 1000}) {
    SCOPED_TRACE(n);
    const Curve c = sampled(n, 1, [](double t) { return t; });
    const IntervalMeasures m = measureInterval(c, 0, 1);
    EXPECT_NEAR(m.rms, 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(m.mean, 0.5, 1e-15);
    EXPECT_FALSE(m.hasFrequency);
  }
  // Cut by the interval between the samples: from 0.25 to 0.75, RMS √(13/48).
  const Curve c = sampled(4, 2, [](double t) { return t; });
  const IntervalMeasures m = measureInterval(c, 0.25, 0.75);
  EXPECT_NEAR(m.mean, 0.5, 1e-15);
  EXPECT_NEAR(m.rms, std::sqrt(13.0 / 48), 1e-15);
  EXPECT_EQ(m.minimum, 0.25);
  EXPECT_EQ(m.maximum, 0.75);
  EXPECT_NEAR(m.dutyCycle, 0.5, 1e-15);
}

TEST(PlotMeasures, ValuesAtTheCursors) {
  // x goes 0, 2, 1: at 1.5 the first crossing in file order is on the first segment.
  const Curve c = curveOf({0, 2, 1}, {0, 4, 10});
  double y;
  ASSERT_TRUE(curveValueAt(c, 1.5, &y));
  EXPECT_EQ(y, 3);
  ASSERT_TRUE(curveValueAt(c, 0, &y));
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(curveValueAt(c, -0.1, &y));
  EXPECT_FALSE(curveValueAt(c, 2.5, &y));
  // A vertical step gives its first value; a single point has a value at its own x only.
  ASSERT_TRUE(curveValueAt(curveOf({1, 1, 2}, {3, 7, 7}), 1, &y));
  EXPECT_EQ(y, 3);
  ASSERT_TRUE(curveValueAt(curveOf({1}, {8}), 1, &y));
  EXPECT_EQ(y, 8);
  EXPECT_FALSE(curveValueAt(curveOf({1}, {8}), 1.5, &y));
  EXPECT_FALSE(curveValueAt(curveOf({}, {}), 0, &y));
}

TEST(PlotMeasures, PlainAveragesWhereXIsNotIncreasing) {
  // Two sweeps of one table: x runs back inside the interval.
  const Curve c = curveOf({0, 1, 2, 1, 0}, {1, 2, 3, 4, 6});
  IntervalMeasures m = measureInterval(c, 0.5, 2);
  ASSERT_TRUE(m.any);
  EXPECT_TRUE(m.samples);
  EXPECT_DOUBLE_EQ(m.mean, 3);  // the samples at x 1, 2, 1
  EXPECT_DOUBLE_EQ(m.rms, std::sqrt((4 + 9 + 16) / 3.0));
  EXPECT_EQ(m.minimum, 2);
  EXPECT_EQ(m.maximum, 4);
  EXPECT_DOUBLE_EQ(m.dutyCycle, 1.0 / 3);
  EXPECT_FALSE(m.hasFrequency);
  // A run back outside the interval does not count.
  m = measureInterval(curveOf({0, 1, 2, 1.5}, {1, 1, 1, 5}), 0, 1);
  EXPECT_FALSE(m.samples);
  EXPECT_EQ(m.mean, 1);
  // An interval of no width: the samples at that x.
  m = measureInterval(curveOf({0, 1, 2}, {1, 5, 9}), 1, 1);
  EXPECT_TRUE(m.samples);
  EXPECT_EQ(m.mean, 5);
  // Nothing in the interval.
  EXPECT_FALSE(measureInterval(curveOf({0, 1}, {1, 5}), 2, 3).any);
}

TEST(PlotMeasures, TableOfTheVisibleCurves) {
  auto program = makeProgram();
  PlotState& plot = program->plot;
  GraphState& graph = program->graph;
  for (int k = 1; k <= 3; ++k) {
    Curve& c = plot.curves[k];
    c = curveOf({0, 1, 2}, {0, 1.0 * k, 2.0 * k});
    strcpy(c.xName, "t");
    snprintf(c.yName, sizeof c.yName, "v%d", k);
  }
  plot.curveCount = 3;
  plot.graphReady = true;
  plot.plotWindow = {0, 2, 0, 6};
  graph.hidden[2] = true;

  // No cursor: over the visible window, and no values at the cursors.
  MeasurementTable table = measurementTable(plot, graph);
  EXPECT_EQ(table.heading, "Na janela visível: x de 0 a 2");
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1],
            (std::vector<std::string>{"3: t x v3", "–", "–", "–", "–", "–", "3", "3.4641", "0",
                                      "6", "6", "50 %", "–"}));

  graph.cursorSet = {true, true};
  graph.cursorX = {1.5, 0.5};
  table = measurementTable(plot, graph);
  EXPECT_EQ(table.heading, "Entre A e B: x de 0.5 a 1.5; A = 1.5; B = 0.5");
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1: t x v1", "1.5", "0.5", "-1", "-1", "-1",
                                                      "1", "1.04083", "0.5", "1.5", "1", "50 %",
                                                      "–"}));
  const std::string text = measurementText(table);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "Curva\ty(A)\ty(B)\tΔX\tΔY\t1/ΔX\tMédia\tRMS\tMínimo\tMáximo\tPico a pico\tCiclo de "
            "trabalho\tFrequência");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

  // Cursors at one x: no 1/ΔX; nothing plotted: no rows.
  graph.cursorX = {1, 1};
  EXPECT_EQ(measurementTable(plot, graph).rows[0][5], "–");
  plot.graphReady = false;
  EXPECT_TRUE(measurementTable(plot, graph).rows.empty());
}

}  // namespace
