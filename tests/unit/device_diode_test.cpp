// The linearised diode, the switch and the piecewise-linear resistor, stamped one element at a
// time into a cleared matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/diode.h"
#include "devices/piecewise_resistor.h"
#include "devices/switch.h"
#include "tests/support/device_test_support.h"

namespace {

constexpr double defaultIs = 3.7751345e-14;
constexpr double defaultVt = 0.025;

TEST(DiodeStamp, FirstAssemblyOfARunLinearisesAtSixTenthsOfAVolt) {
  StampBench bench(2, BE);
  int d = bench.add("D1", {1, 2}, {defaultIs, defaultVt});
  bench.setSolution({0, 0});
  DiodeResults junction = bench.stampJunction(d);
  EXPECT_NEAR(junction.diodeConductance, 0.04, 1e-9);
  EXPECT_NEAR(junction.diodeCurrent, -0.023, 1e-9);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), junction.diodeConductance);
  EXPECT_DOUBLE_EQ(bench.entry(2, 1), -junction.diodeConductance);
  EXPECT_DOUBLE_EQ(bench.rightHandSide(1), -junction.diodeCurrent);
  EXPECT_DOUBLE_EQ(bench.rightHandSide(2), junction.diodeCurrent);
  // The element's stamp is the junction's.
  bench.stamp(stampDiodeElement, d);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), junction.diodeConductance);
  EXPECT_DOUBLE_EQ(bench.rightHandSide(2), junction.diodeCurrent);

  // A restart of point 0 starts from 0.6 V again, not from the random values...
  bench.setSolution({-4.2, 3.1});
  bench.restart();
  EXPECT_NEAR(bench.stampJunction(d).diodeConductance, 0.04, 1e-9);
  // ...while a restart of a later point does take them (−7.3 V: no conduction at all).
  bench.startPoint(6, 1e-6, 1e-6);
  bench.restart();
  EXPECT_LT(bench.stampJunction(d).diodeConductance, 1e-100);
}

// The stamped current at the junction voltage, G·v + I0, and the conductance, for iterates
// after the first assembly.
TEST(DiodeStamp, TangentOfTheExponentialLimitedToThirtySixThermalVoltages) {
  struct Case {
    double voltage;
    double conductance;
    double current;
  };
  const double e36 = std::exp(36.0);
  const Case cases[] = {
      {0.6, 0.04, 0.001},
      {0.9, defaultIs / defaultVt * e36, defaultIs * (e36 - 1)},
      {2.0, defaultIs / defaultVt * e36, defaultIs * (e36 - 1)},  // taken at 0.9 V
      {-10, 0, -defaultIs},                                       // no lower limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.voltage << " V");
    StampBench bench(2, BE);
    bench.startPoint(1, 1e-6, 1e-6);
    bench.setSolution({c.voltage + 1, 1});
    const DiodeResults junction =
        bench.stampJunction(bench.add("D1", {1, 2}, {defaultIs, defaultVt}));
    const double g = junction.diodeConductance;
    const double linearisedAt = std::fmin(c.voltage, 36 * defaultVt);
    EXPECT_NEAR(g, c.conductance, 1e-7 * c.conductance + 1e-30);
    EXPECT_NEAR(g * linearisedAt + junction.diodeCurrent, c.current, 1e-7 * std::abs(c.current));
  }
  EXPECT_NEAR(defaultIs * (std::exp(36.0) - 1), 162.75, 0.01);
  EXPECT_NEAR(defaultIs / defaultVt * std::exp(36.0), 6.51e3, 5);
}

TEST(SwitchStamp, ConductsOnlyAboveItsReferenceVoltage) {
  struct Case {
    double control;
    double vref;
    double conductance;
  };
  const Case cases[] = {
      {1.5, 1, 2},    // above: gon
      {1, 1, 0.001},  // equal: still off
      {0.5, 1, 0.001},
      {0, -0.5, 2},  // a negative vref is on at rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " vref " << c.vref);
    StampBench bench(4, BE);
    int s = bench.add("S1", {1, 2, 3, 4}, {2, 0.001, c.vref});
    bench.setSolution({5, 0, c.control + 1, 1});
    bench.stamp(stampSwitch, s);
    EXPECT_EQ(bench.entry(1, 1), c.conductance);
    EXPECT_EQ(bench.entry(1, 2), -c.conductance);
    EXPECT_EQ(bench.entry(1, 3), 0);
    EXPECT_EQ(bench.rightHandSide(1), 0);
  }
}

TEST(PiecewiseResistorStamp, SegmentChosenByTheInnerAbscissas) {
  struct Case {
    double voltage;
    double conductance;
    double current;  // I0, the current at 0 V of the segment's line
  };
  // Points (−1, −1), (0, 0), (1, 2), (2, 3).
  const Case cases[] = {
      {-5, 1, 0},  {-1, 1, 0}, {-0.5, 1, 0}, {0, 2, 0},
      {0.5, 2, 0}, {1, 1, 1},  {1.5, 1, 1},  {5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.voltage << " V");
    StampBench bench(2, BE);
    int n = bench.add("N1", {1, 2}, {-1, -1, 0, 0, 1, 2, 2, 3});
    bench.setSolution({c.voltage - 2, -2});
    bench.stamp(stampPiecewiseResistor, n);
    EXPECT_DOUBLE_EQ(bench.entry(1, 1), c.conductance);
    EXPECT_DOUBLE_EQ(bench.entry(2, 1), -c.conductance);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(1), -c.current);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(2), c.current);
  }
}

}  // namespace
