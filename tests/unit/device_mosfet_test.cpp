// The square-law MOS transistor: regions, drain and source choice, and the first assembly.
#include <gtest/gtest.h>

#include "devices/mosfet.h"
#include "tests/support/device_test_support.h"

namespace {

// Netlist drain 1, gate 2, netlist source 3, body 4, default parameters (β = 1e-4 A/V²).
int addTransistor(StampBench& bench, char type, double threshold = 1) {
  int m = bench.add("M1", {1, 2, 3, 4}, {1e-6, 1e-6, 1e-4, threshold, 0.01});
  bench.element(m).y = type;
  return m;
}

struct RegionCase {
  double vgs, vds;
  double id, gm, gds;
};

// The drain row of the stamp gives gm at the gate column, gds at the drain column, and the
// drain current as the current drawn out of the drain node.
TEST(MosfetStamp, RegionTableForBothTypes) {
  const RegionCase cases[] = {
      {3, 5, 4.2e-4, 4.2e-4, 4e-6},       // saturation
      {3, 1, 3.03e-4, 2.02e-4, 2.05e-4},  // linear
      {3, 2, 4.08e-4, 4.08e-4, 4e-6},     // the boundary: linear, equal to saturation
  };
  for (const RegionCase& c : cases) {
    for (char type : {'N', 'P'}) {
      SCOPED_TRACE(testing::Message() << type << " vgs " << c.vgs << " vds " << c.vds);
      StampBench bench(4, BE);
      int m = addTransistor(bench, type);
      bench.startPoint(1, 1e-6, 1e-6);
      // A PMOS is the NMOS with every voltage negated.
      const double sign = type == 'N' ? 1 : -1;
      bench.setSolution({sign * c.vds, sign * c.vgs, 0, 0});
      bench.stamp(stampMosfet, m);
      EXPECT_NEAR(bench.entry(1, 2), c.gm, 1e-12);
      EXPECT_NEAR(bench.entry(1, 1), c.gds, 1e-12);
      EXPECT_NEAR(bench.entry(1, 3), -c.gm - c.gds, 1e-12);
      EXPECT_NEAR(bench.currentOut(1), sign * c.id, 1e-12);
      EXPECT_NEAR(bench.currentOut(3), -sign * c.id, 1e-12);
      EXPECT_EQ(bench.entry(1, 4), 0);  // the body is not used
    }
  }
}

TEST(MosfetStamp, GateAtThresholdStampsNothing) {
  for (char type : {'N', 'P'}) {
    SCOPED_TRACE(type);
    StampBench bench(4, BE);
    int m = addTransistor(bench, type);
    bench.startPoint(1, 1e-6, 1e-6);
    const double sign = type == 'N' ? 1 : -1;
    bench.setSolution({sign * 5, sign * 1, 0, 0});
    bench.stamp(stampMosfet, m);
    for (int row = 0; row <= 4; ++row)
      for (int column = 0; column <= 5; ++column) EXPECT_EQ(bench.entry(row, column), 0);
  }
}

// With the netlist source above the netlist drain the roles are exchanged: the currents equal
// those of the mirrored line.
TEST(MosfetStamp, HigherChannelTerminalIsTheDrain) {
  StampBench written(4, BE);
  int m = addTransistor(written, 'N');
  written.startPoint(1, 1e-6, 1e-6);
  written.setSolution({0, 3, 5, 0});
  written.stamp(stampMosfet, m);

  StampBench mirrored(4, BE);
  int mm = mirrored.add("M1", {3, 2, 1, 4}, {1e-6, 1e-6, 1e-4, 1, 0.01});
  mirrored.element(mm).y = 'N';
  mirrored.startPoint(1, 1e-6, 1e-6);
  mirrored.setSolution({0, 3, 5, 0});
  mirrored.stamp(stampMosfet, mm);

  EXPECT_NEAR(written.currentOut(3), 4.2e-4, 1e-12);  // into node 3, the effective drain
  for (int row = 1; row <= 3; ++row) {
    EXPECT_DOUBLE_EQ(written.currentOut(row), mirrored.currentOut(row));
    for (int column = 1; column <= 5; ++column)
      EXPECT_DOUBLE_EQ(written.entry(row, column), mirrored.entry(row, column));
  }
}

// All variables 0 on the first assembly: drain = netlist source, vgs = 2, vds = 0, so a default
// transistor is a plain conductance 2·β·(2 − VT) = 2e-4 S from node 3 to node 1.
TEST(MosfetStamp, FirstAssemblyOfARunTakesTwoVoltsOnTheGate) {
  for (char type : {'N', 'P'}) {
    SCOPED_TRACE(type);
    StampBench bench(4, BE);
    int m = addTransistor(bench, type);
    bench.setSolution({0, 0, 0, 0});
    bench.stamp(stampMosfet, m);
    EXPECT_NEAR(bench.entry(3, 3), 2e-4, 1e-15);
    EXPECT_NEAR(bench.entry(3, 1), -2e-4, 1e-15);
    EXPECT_EQ(bench.entry(3, 2), 0);  // gm = 0 at vds = 0
    EXPECT_EQ(bench.rightHandSide(3), 0);
  }

  // With VT = 2 V an NMOS is cut off even then; a PMOS still conducts.
  StampBench nmos(4, BE);
  nmos.stamp(stampMosfet, addTransistor(nmos, 'N', 2.5));
  EXPECT_EQ(nmos.entry(3, 3), 0);
  StampBench pmos(4, BE);
  pmos.stamp(stampMosfet, addTransistor(pmos, 'P', 2.5));
  // vgs = 2 below the threshold: u = −0.5 and vds = 0 put it in "saturation", with the netlist
  // source as drain: gm = 2·β·u = −1e-4 S and I0 = −(β·u² − gm·2) = −2.25e-4 A from node 3.
  EXPECT_NEAR(pmos.entry(3, 2), -1e-4, 1e-15);
  EXPECT_NEAR(pmos.rightHandSide(3), 2.25e-4, 1e-15);

  // A restart of point 0 guesses again, whatever the random values say.
  StampBench restarted(4, BE);
  int m = addTransistor(restarted, 'N');
  restarted.setSolution({-3, -4, 2, 0});
  restarted.restart();
  restarted.stamp(stampMosfet, m);
  EXPECT_GT(restarted.entry(1, 1), 0);
}

}  // namespace
