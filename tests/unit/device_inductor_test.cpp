// The companion models of the inductors L and X and of the coupling K, stamped one element at a
// time into a cleared matrix.
#include <gtest/gtest.h>

#include "devices/inductor.h"
#include "tests/support/device_test_support.h"

namespace {

constexpr double inductance = 1e-3;
constexpr double h = 1e-6;

// An L from node 1 to node 2 with its current as variable 3 and an initial current of 0.5 A.
// Accepted values: v′ = (1.5, 0.5, j′ = 0.2), v″ = (…, j″ = 0.1).
struct InductorCase {
  int method;
  int stepIndex;
  double coefficient;  // of the present current in row 3
  double past;         // right-hand side of row 3
  bool voltageTerms;   // row 3 holds −v_a + v_b
};

TEST(InductorStamp, BranchEquationFollowsTheMethodTable) {
  const double r = inductance / h;
  const InductorCase cases[] = {
      {BE, 0, r, r * 0.5, true},  // the initial current, not j′
      {BE, 3, r, r * 0.2, true},
      {FE, 0, r, r * 0.5, false},  // j = IC exactly: no voltage of its own point
      {FE, 3, r, r * 0.2 + 1, false},
      {TRAP, 0, 2 * r, 2 * r * 0.5, true},  // no past voltage at point 0
      {TRAP, 3, 2 * r, 2 * r * 0.2 + 1, true},
      {GEAR, 0, r, r * 0.5, true},
      {GEAR, 1, r, r * 0.2, true},
      {GEAR, 2, 1.5 * r, r * (2 * 0.2 - 0.5 * 0.1), true},
  };
  for (const InductorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " point " << c.stepIndex);
    StampBench bench(3, c.method);
    int l = bench.add("L1", {1, 2, 0, 0, 3}, {inductance, 0.5});
    bench.startPoint(c.stepIndex, h, h);
    bench.setSolution({9, 9, 9});
    bench.setPrevious({1.5, 0.5, 0.2});
    bench.setOlder({0.7, 0.1, 0.1});
    bench.stamp(stampInductor, l);
    EXPECT_EQ(bench.entry(1, 3), 1);
    EXPECT_EQ(bench.entry(2, 3), -1);
    EXPECT_EQ(bench.entry(3, 1), c.voltageTerms ? -1 : 0);
    EXPECT_EQ(bench.entry(3, 2), c.voltageTerms ? 1 : 0);
    EXPECT_DOUBLE_EQ(bench.entry(3, 3), c.coefficient);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(3), c.past);
    EXPECT_EQ(bench.rightHandSide(1), 0);
  }
}

// An X from node 1 to node 2, 1 mH with an initial current of 0.5 A, and 2 V across it at
// point 0; point 1 follows with h = 1e-6 and h′ = 1e-9, the short step of point 0.
struct NodalCase {
  int method;
  double conductance;
  double current;  // p3 at point 1
};

TEST(NodalInductorStamp, CarriedCurrentAdvancesOnceAPointByTheMethod) {
  const double shortStep = h / 1000;
  const NodalCase cases[] = {
      {BE, h / inductance, 0.5 + 2 * shortStep / inductance},
      {FE, 0, 0.5 + 2 * h / inductance},
      {TRAP, 0.5 * h / inductance, 0.5 + ((shortStep + h) * 2 / inductance) * 0.5},
      {GEAR, 0.5 * h / inductance, 0.5 + ((shortStep + h) * 2 / inductance) * 0.5},
  };
  for (const NodalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method);
    StampBench bench(2, c.method);
    int x = bench.add("X1", {1, 2}, {inductance, 0.5});
    bench.startPoint(0, shortStep, 0);
    bench.stamp(stampNodalInductor, x);
    EXPECT_EQ(bench.element(x).p3, 0.5);

    bench.startPoint(1, h, shortStep);
    bench.setPrevious({2.5, 0.5});
    bench.stamp(stampNodalInductor, x);
    EXPECT_DOUBLE_EQ(bench.element(x).p3, c.current);
    EXPECT_DOUBLE_EQ(bench.entry(1, 1), c.conductance);
    EXPECT_DOUBLE_EQ(bench.entry(1, 2), -c.conductance);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(1), -c.current);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(2), c.current);

    bench.nextIteration();
    bench.stamp(stampNodalInductor, x);
    bench.restart();
    bench.stamp(stampNodalInductor, x);
    EXPECT_DOUBLE_EQ(bench.element(x).p3, c.current);
  }
}

// L1 (node 1, current 3, IC 0.5 A) and L2 (node 2, current 4, IC −0.25 A) coupled by M = 0.5 mH.
// Accepted currents: j1′ = 0.2, j2′ = 0.4; j1″ = 0.1, j2″ = 0.3.
struct CouplingCase {
  int method;
  int stepIndex;
  double coefficient;
  double right3;
  double right4;
};

TEST(CouplingStamp, MutualTermsUseTheInductorsCoefficient) {
  const double m = 0.5e-3;
  const double r = m / h;
  const CouplingCase cases[] = {
      {BE, 0, r, r * -0.25, r * 0.5},  // the initial currents at point 0
      {BE, 2, r, r * 0.4, r * 0.2},
      {FE, 2, r, r * 0.4, r * 0.2},
      {TRAP, 0, 2 * r, 2 * r * -0.25, 2 * r * 0.5},
      {TRAP, 2, 2 * r, 2 * r * 0.4, 2 * r * 0.2},
      {GEAR, 1, r, r * 0.4, r * 0.2},
      {GEAR, 2, 1.5 * r, r * (2 * 0.4 - 0.5 * 0.3), r * (2 * 0.2 - 0.5 * 0.1)},
  };
  for (const CouplingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " point " << c.stepIndex);
    StampBench bench(4, c.method);
    bench.add("L1", {1, 0, 0, 0, 3}, {1e-3, 0.5});
    bench.add("L2", {2, 0, 0, 0, 4}, {1e-3, -0.25});
    int kk = bench.add("K1", {1, 2, 0, 0, 3, 4}, {0.5, m});
    bench.startPoint(c.stepIndex, h, h);
    bench.setPrevious({0, 0, 0.2, 0.4});
    bench.setOlder({0, 0, 0.1, 0.3});
    bench.stamp(stampCoupling, kk);
    EXPECT_DOUBLE_EQ(bench.entry(3, 4), c.coefficient);
    EXPECT_DOUBLE_EQ(bench.entry(4, 3), c.coefficient);
    EXPECT_EQ(bench.entry(3, 3), 0);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(3), c.right3);
    EXPECT_DOUBLE_EQ(bench.rightHandSide(4), c.right4);

    // The same point's own inductor coefficient over L is the coupling's over M.
    bench.stamp(stampInductor, 1);
    EXPECT_DOUBLE_EQ(bench.entry(3, 3) / 1e-3, c.coefficient / m);
  }
}

}  // namespace
