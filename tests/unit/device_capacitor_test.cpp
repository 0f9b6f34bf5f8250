// The companion models of the capacitors C and B under the integration methods, stamped one
// element at a time into a cleared matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/capacitor.h"
#include "tests/support/device_test_support.h"

namespace {

constexpr double capacitance = 1e-6;
constexpr double h = 1e-6;

// A capacitor from node 1 to node 2 with an initial voltage of 2 V; the source behind its
// conductance is read from row 1 (current G·u injected into node a).
struct CapacitorCase {
  int method;
  int stepIndex;
  double conductance;
  double injected;
};

TEST(CapacitorStamp, ConductanceAndSourceFollowTheMethodAndThePoint) {
  // Accepted voltages: v′ = 5 − 1 = 4 V, v″ = 3 − 0.5 = 2.5 V.
  const CapacitorCase cases[] = {
      {BE, 0, capacitance / h, 2 * capacitance / h},  // the initial voltage, not v′
      {BE, 3, capacitance / h, 4 * capacitance / h},
      {FE, 0, capacitance / h, 2 * capacitance / h},  // FE integrates capacitors backward
      {FE, 3, capacitance / h, 4 * capacitance / h},
      {GEAR, 0, capacitance / h, 2 * capacitance / h},
      {GEAR, 1, capacitance / h, 4 * capacitance / h},
      {GEAR, 2, 1.5 * capacitance / h, (capacitance / h) * (2 * 4 - 0.5 * 2.5)},
      {TRAP, 0, 2 * capacitance / h, 2 * 2 * capacitance / h},
  };
  for (const CapacitorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " point " << c.stepIndex);
    StampBench bench(2, c.method);
    int cap = bench.add("C1", {1, 2}, {capacitance, 2});
    bench.startPoint(c.stepIndex, h, h);
    bench.setSolution({7, 0});
    bench.setPrevious({5, 1});
    bench.setOlder({3, 0.5});
    bench.stamp(stampCapacitor, cap);
    EXPECT_DOUBLE_EQ(bench.entry(1, 1), c.conductance);
    EXPECT_DOUBLE_EQ(bench.entry(1, 2), -c.conductance);
    EXPECT_DOUBLE_EQ(bench.entry(2, 1), -c.conductance);
    EXPECT_DOUBLE_EQ(bench.entry(2, 2), c.conductance);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(1), c.injected);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(2), -c.injected);
  }
}

TEST(CapacitorStamp, TrapezoidalStateMovesOnceAPointAndNotOnRestarts) {
  StampBench bench(1, TRAP);
  int cap = bench.add("C1", {1, 0}, {capacitance, 1});
  bench.startPoint(0, h / 1000, 0);
  bench.stamp(stampCapacitor, cap);
  EXPECT_EQ(bench.element(cap).p3, 1);

  // Point 1 after a point 0 that settled at 0.999 V: the past current is that of the short step,
  // i′ = (2C/h′)·(0.999 − 1) = −2 A, and p3 = 0.999 + i′/(2C/h) = −0.001 V.
  bench.startPoint(1, h, h / 1000);
  bench.setPrevious({0.999});
  bench.stamp(stampCapacitor, cap);
  const double expected =
      0.999 + (2 * capacitance / (h / 1000)) * (0.999 - 1) / (2 * capacitance / h);
  EXPECT_NEAR(bench.element(cap).p3, -0.001, 1e-12);
  EXPECT_DOUBLE_EQ(bench.element(cap).p3, expected);
  EXPECT_DOUBLE_EQ(bench.rightHandSide(1), (2 * capacitance / h) * expected);

  // Neither a further iteration nor a randomised restart recomputes it, whatever they see.
  bench.setPrevious({0.5});
  bench.nextIteration();
  bench.stamp(stampCapacitor, cap);
  bench.restart();
  bench.stamp(stampCapacitor, cap);
  EXPECT_DOUBLE_EQ(bench.element(cap).p3, expected);
}

// A B element between nodes 1 and 2 controlled by nodes 3 and 4, k = 1e-6 F/V, IC = 3e-6 C.
constexpr double k = 1e-6;
constexpr double initialCharge = 3e-6;

TEST(ControlledCapacitorStamp, FirstAssemblyOfPointZeroGuessesOneVoltOfControl) {
  StampBench bench(4, BE);
  int b = bench.add("B1", {1, 2, 3, 4}, {k, initialCharge});
  bench.startPoint(0, h, 0);
  bench.setSolution({0, 0, 0, 0});
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), k / h);  // G1 with v_cd = 1
  EXPECT_DOUBLE_EQ(bench.entry(1, 3), 0);      // G2 = 0 with v_ab = 0
  EXPECT_DOUBLE_EQ(bench.rightHandSide(1), initialCharge / h);

  // A restart of point 0 has no solved iterate either: the guess again, not the random values.
  bench.setSolution({0.3, -0.2, 0.1, 0.1});
  bench.restart();
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), k / h);

  // After a solve the real control voltage counts: 0 V leaves only G2 and I0.
  bench.setSolution({2, 0, 0.5, 0.5});
  bench.nextIteration();
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), 0);
  EXPECT_DOUBLE_EQ(bench.entry(1, 3), 2 * k / h);
  EXPECT_DOUBLE_EQ(bench.entry(1, 4), -2 * k / h);
  EXPECT_DOUBLE_EQ(bench.rightHandSide(1), initialCharge / h);

  // At a later point the first assembly of a restart sees the iterate too.
  bench.startPoint(4, h, h);
  bench.restart();
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(bench.entry(1, 1), 0);
}

// The stamped current at the iterate is the discretised current of the charge there, and its
// slopes are the partial derivatives (α·k/h)·v_cd and (α·k/h)·v_ab.
TEST(ControlledCapacitorStamp, IsTheTangentOfTheDiscretisedChargeCurrent) {
  const double vab = 1.5, vcd = 2, previousAb = 1, previousCd = 1.8, olderAb = 0.7, olderCd = 1.6;
  const double q = k * vab * vcd;
  const double previousQ = k * previousAb * previousCd;
  const double olderQ = k * olderAb * olderCd;
  const double previousCurrent = 0.25;  // trapezoidal only
  struct Case {
    int method;
    double alpha;
    double current;
  };
  const Case cases[] = {
      {BE, 1, (q - previousQ) / h},
      {FE, 1, (q - previousQ) / h},
      {GEAR, 1.5, (1.5 * q - 2 * previousQ + 0.5 * olderQ) / h},
      {TRAP, 2, 2 * (q - previousQ) / h - previousCurrent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method);
    StampBench bench(4, c.method);
    int b = bench.add("B1", {1, 2, 3, 4}, {k, initialCharge});
    bench.startPoint(5, h, h);
    bench.setSolution({vab + 0.5, 0.5, vcd - 1, -1});
    bench.setPrevious({previousAb, 0, previousCd, 0});
    bench.setOlder({olderAb, 0, olderCd, 0});
    // A later iteration of the point, with the past current as its first assembly left it.
    bench.nextIteration();
    bench.element(b).p6 = previousCurrent;
    bench.stamp(stampControlledCapacitor, b);
    const double scale = c.alpha * k / h;
    EXPECT_NEAR(bench.currentOut(1), c.current, 1e-9 * std::abs(c.current));
    EXPECT_NEAR(bench.currentOut(2), -c.current, 1e-9 * std::abs(c.current));
    EXPECT_DOUBLE_EQ(bench.entry(1, 1), scale * vcd);
    EXPECT_DOUBLE_EQ(bench.entry(1, 3), scale * vab);
    EXPECT_DOUBLE_EQ(bench.entry(2, 4), scale * vab);
  }
}

TEST(ControlledCapacitorStamp, TrapezoidalPastCurrentIsTakenOnTheFirstAssemblyOnly) {
  StampBench bench(4, TRAP);
  int b = bench.add("B1", {1, 2, 3, 4}, {k, initialCharge});
  bench.startPoint(0, h / 1000, 0);
  bench.setSolution({0, 0, 0, 0});
  bench.stamp(stampControlledCapacitor, b);
  // At point 0 the past current is 0: I0 = 2·(0 − q0)/h.
  EXPECT_DOUBLE_EQ(bench.rightHandSide(1), 2 * initialCharge / (h / 1000));
  // Every trapezoidal stamp leaves G1, G2 and I0 behind.
  EXPECT_DOUBLE_EQ(bench.element(b).p3, 2 * k / (h / 1000));
  EXPECT_DOUBLE_EQ(bench.element(b).p4, 0);
  EXPECT_DOUBLE_EQ(bench.element(b).p5, -2 * initialCharge / (h / 1000));

  // Point 1: i′ = p3·v′_ab + p4·v′_cd + p5 from the last stamp of point 0.
  Element& e = bench.element(b);
  e.p3 = 0.2;
  e.p4 = 0.1;
  e.p5 = -0.3;
  bench.startPoint(1, h, h / 1000);
  bench.setPrevious({2, 0, 1, 0});
  bench.setSolution({2, 0, 1, 0});
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(e.p6, 0.2 * 2 + 0.1 * 1 - 0.3);

  // A restart stamps new p3..p5 but keeps the past current of the point.
  bench.nextIteration();
  bench.stamp(stampControlledCapacitor, b);
  bench.restart();
  bench.stamp(stampControlledCapacitor, b);
  EXPECT_DOUBLE_EQ(e.p6, 0.2 * 2 + 0.1 * 1 - 0.3);
}

}  // namespace
