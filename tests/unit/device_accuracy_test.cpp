// Accuracy of the integration methods against closed-form solutions: the convergence order on an
// RC discharge, energy in an LC tank, forward Euler's stability limit on an RL circuit, the two
// inductor forms, and a transformer made of two coupled inductors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/device_test_support.h"
#include "tests/support/test_support.h"

namespace {

std::string transient(double finalTime, double step, const char* method) {
  char line[100];
  snprintf(line, sizeof line, ".TRAN %.10g %.10g %s 1\n", finalTime, step, method);
  return line;
}

ResultColumns run(const TempFolder& folder, const std::string& netlist) {
  RunResult result = runNetlist(folder, netlist);
  EXPECT_TRUE(result.success) << (result.log.empty() ? "" : result.log.back());
  return readResultTable(result.table);
}

// The error at t = τ and t = 2τ of an RC discharge (τ = 1 ms) against v0·exp(−t/τ), where v0 is
// the point-0 row: point 0 lies a thousandth of a step after the initial condition, and the grid
// integration starts from there.
double dischargeError(const TempFolder& folder, const char* method, int stepsPerTau, double at) {
  const double tau = 1e-3;
  const double h = tau / stepsPerTau;
  ResultColumns table = run(
      folder, "RC discharge\nC1 1 0 1e-6 IC=1\nR1 1 0 1000\n" + transient(2.5 * tau, h, method));
  const size_t row = static_cast<size_t>(std::lround(at * tau / h));
  const double v0 = table["1"][0];
  return std::abs(table["1"][row] - v0 * std::exp(-table["t"][row] / tau));
}

TEST(IntegrationAccuracy, HalvingTheStepShowsEachMethodsOrder) {
  TempFolder folder;
  struct Case {
    const char* method;
    double lowest, highest;
  };
  const Case cases[] = {{"BE", 0.8, 1.2}, {"TRAP", 1.8, 2.2}, {"GEAR", 1.8, 2.2}};
  for (const Case& c : cases) {
    for (double at : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << c.method << " at " << at << " tau");
      const double e10 = dischargeError(folder, c.method, 10, at);
      const double e20 = dischargeError(folder, c.method, 20, at);
      const double e40 = dischargeError(folder, c.method, 40, at);
      EXPECT_GT(std::log2(e10 / e20), c.lowest);
      EXPECT_LT(std::log2(e10 / e20), c.highest);
      EXPECT_GT(std::log2(e20 / e40), c.lowest);
      EXPECT_LT(std::log2(e20 / e40), c.highest);
    }
  }
}

// L = 1 mH, C = 1 µF, 1 A in the inductor at the start: period 2π·√(LC) ≈ 198.7 µs, run for ten
// periods at about a hundredth of a period. The amplitude is read from the stored energy,
// ½·C·v² + ½·L·j², as the current it would give in the inductor alone.
TEST(IntegrationAccuracy, TrapezoidalTankKeepsItsAmplitudeWhileBackwardEulerDecays) {
  TempFolder folder;
  const std::string tank = "LC tank\nL1 1 0 1e-3 IC=1\nC1 1 0 1e-6\n";
  const double periods = 10 * 2 * M_PI * std::sqrt(1e-3 * 1e-6);
  auto amplitudes = [&](const char* method) {
    ResultColumns table = run(folder, tank + transient(periods, 2e-6, method));
    std::vector<double> result;
    for (size_t r = 0; r < table.rows; ++r) {
      const double v = table["1"][r], j = table["jL1"][r];
      result.push_back(std::sqrt((1e-6 * v * v + 1e-3 * j * j) / 1e-3));
    }
    return result;
  };

  std::vector<double> trap = amplitudes("TRAP");
  ASSERT_GT(trap.size(), 990u);
  for (double amplitude : trap) ASSERT_NEAR(amplitude, trap[0], 1e-3 * trap[0]);

  std::vector<double> be = amplitudes("BE");
  for (size_t r = 1; r < be.size(); ++r) ASSERT_LT(be[r], be[r - 1]);
  EXPECT_LT(be.back(), 0.5 * be[0]);
}

// L = 1 mH with 1 A through it, discharged by 10 Ω (L/R = 100 µs). Forward Euler gives
// j = j′·(1 − h·R/L) exactly: stable below h = 2·L/R = 200 µs, growing with alternating sign
// beyond.
TEST(IntegrationAccuracy, ForwardEulerInductorFollowsItsRecurrence) {
  TempFolder folder;
  const double steps[] = {1e-5, 1.5e-4, 1.9e-4, 3e-4};
  for (double h : steps) {
    SCOPED_TRACE(testing::Message() << "h = " << h);
    ResultColumns table =
        run(folder, "RL\nL1 1 0 1e-3 IC=1\nR1 1 0 10\n" + transient(12 * h, h, "FE"));
    const double factor = 1 - h * 10 / 1e-3;
    ASSERT_EQ(table.rows, 13u);
    for (size_t n = 0; n < table.rows; ++n) {
      const double expected = std::pow(factor, static_cast<double>(n));
      EXPECT_NEAR(table["jL1"][n], expected, 1e-5 * std::abs(expected));
    }
    if (h > 2e-4) {
      EXPECT_GT(std::abs(table["jL1"].back()), 1000);
    }
  }
}

TEST(IntegrationAccuracy, InductorWithAndWithoutCurrentVariableAgree) {
  TempFolder folder;
  const std::string source = "V1 1 0 SIN(0 1 1000 0 0 0 10)\nR1 1 2 10\n";
  for (const char* method : {"BE", "FE", "TRAP"}) {
    SCOPED_TRACE(method);
    ResultColumns withL =
        run(folder, "RL\n" + source + "L1 2 0 1e-3 IC=0.5\n" + transient(2e-3, 1e-5, method));
    ResultColumns withX =
        run(folder, "RL\n" + source + "X1 2 0 1e-3 IC=0.5\n" + transient(2e-3, 1e-5, method));
    ASSERT_EQ(withL.rows, withX.rows);
    EXPECT_EQ(withL.columns.count("jL1"), 1u);
    EXPECT_EQ(withX.columns.size(), withL.columns.size() - 1);
    for (size_t r = 0; r < withL.rows; ++r)
      ASSERT_NEAR(withL["2"][r], withX["2"][r], 1e-5 * std::abs(withL["2"][r]) + 1e-9);
  }
}

// A primary driven at 1 kHz and a lightly loaded secondary: with k = 0.999 the secondary voltage
// is k·√(L2/L1) times the primary's, found by least squares over the rows.
TEST(IntegrationAccuracy, CoupledInductorsTransformByTheSquareRootOfTheirRatio) {
  TempFolder folder;
  for (double secondary : {4e-3, 9e-3, 0.25e-3}) {
    SCOPED_TRACE(testing::Message() << "L2 = " << secondary);
    char lines[200];
    snprintf(lines, sizeof lines, "L2 2 0 %g\n", secondary);
    ResultColumns table = run(folder,
                              "Transformer\nV1 1 0 SIN(0 1 1000 0 0 0 10)\n"
                              "L1 1 0 1e-3\n" +
                                  std::string(lines) + "R2 2 0 1e6\nK1 L1 L2 0.999\n" +
                                  transient(3e-3, 1e-6, "TRAP"));
    double crossed = 0, squared = 0;
    for (size_t r = 0; r < table.rows; ++r) {
      crossed += table["1"][r] * table["2"][r];
      squared += table["1"][r] * table["1"][r];
    }
    EXPECT_NEAR(crossed / squared, 0.999 * std::sqrt(secondary / 1e-3),
                1e-3 * std::sqrt(secondary / 1e-3));
  }
}

}  // namespace
