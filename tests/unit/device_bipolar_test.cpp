// The Ebers-Moll transistor: the terminal currents its six stamps draw at a given bias.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/bipolar.h"
#include "tests/support/device_test_support.h"

namespace {

constexpr double defaultIs = 3.7751345e-14;
constexpr double defaultVt = 0.025;

// Collector 1, base 2, emitter 3, default parameters.
int addTransistor(StampBench& bench, char type) {
  int q = bench.add("Q1", {1, 2, 3}, {0.99, 0.5, defaultIs, defaultVt, defaultIs, defaultVt});
  bench.element(q).y = type;
  return q;
}

// Forward active at 0.6 V on the emitter junction and −5 V on the collector junction:
// iF = 1 mA, iR = −Is. Currents drawn out of the nodes into the transistor.
TEST(BipolarStamp, ForwardActiveCurrentsOfBothTypes) {
  const double iF = defaultIs * (std::exp(0.6 / defaultVt) - 1);
  const double iR = defaultIs * (std::exp(-5 / defaultVt) - 1);
  const double intoCollector = 0.99 * iF - iR;
  const double intoBase = (1 - 0.99) * iF + (1 - 0.5) * iR;
  const double outOfEmitter = iF - 0.5 * iR;
  EXPECT_NEAR(intoCollector, 0.99e-3, 1e-9);
  EXPECT_NEAR(intoBase, 10e-6, 1e-9);

  struct Case {
    char type;
    double sign;  // +1 NPN, −1 PNP: every current reversed
    std::initializer_list<double> voltages;
  };
  const Case cases[] = {
      {'N', 1, {5.6, 0.6, 0}},  // v_be = 0.6, v_bc = −5
      {'P', -1, {0, 5, 5.6}},   // v_eb = 0.6, v_cb = −5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    StampBench bench(3, BE);
    int q = addTransistor(bench, c.type);
    bench.startPoint(2, 1e-6, 1e-6);
    bench.setSolution(c.voltages);
    bench.stamp(stampBipolar, q);
    EXPECT_NEAR(bench.currentOut(1), c.sign * intoCollector, 1e-12);
    EXPECT_NEAR(bench.currentOut(2), c.sign * intoBase, 1e-12);
    EXPECT_NEAR(bench.currentOut(3), -c.sign * outOfEmitter, 1e-12);
  }
}

// Saturation and reverse operation come from the same equations: with both junctions at 0.6 V
// forward both carry 1 mA, and the collector current is alfa·iF − iR.
TEST(BipolarStamp, SaturatedAndReverseOperation) {
  const double iOn = defaultIs * (std::exp(0.6 / defaultVt) - 1);
  const double iOff = defaultIs * (std::exp(-5 / defaultVt) - 1);
  StampBench bench(3, BE);
  int q = addTransistor(bench, 'N');
  bench.startPoint(2, 1e-6, 1e-6);
  bench.setSolution({0, 0.6, 0});
  bench.stamp(stampBipolar, q);
  EXPECT_NEAR(bench.currentOut(1), 0.99 * iOn - iOn, 1e-12);
  EXPECT_NEAR(bench.currentOut(3), -(iOn - 0.5 * iOn), 1e-12);

  // Collector and emitter exchanged: the written collector now emits, and only alfar of its
  // junction current reaches the written emitter.
  bench.setSolution({0, 0.6, 5.6});
  bench.stamp(stampBipolar, q);
  EXPECT_NEAR(bench.currentOut(1), 0.99 * iOff - iOn, 1e-12);
  EXPECT_NEAR(bench.currentOut(3), 0.5 * iOn - iOff, 1e-12);
}

TEST(BipolarStamp, BothJunctionsStartForwardOnTheFirstAssembly) {
  StampBench bench(3, BE);
  int q = addTransistor(bench, 'N');
  bench.setSolution({5, 0, 0});  // a bias that cuts the transistor off
  bench.stamp(stampBipolar, q);
  // The base row holds both junction conductances, less the transferred parts:
  // 0.04·(1 − alfa) + 0.04·(1 − alfar).
  EXPECT_NEAR(bench.entry(2, 2), 0.04 * 0.01 + 0.04 * 0.5, 1e-9);
  EXPECT_NEAR(bench.entry(1, 1), 0.04, 1e-9);  // the collector junction, forward at 0.6 V
}

}  // namespace
