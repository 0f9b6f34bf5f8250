// Source waveforms at their boundary instants. The PULSE cases use binary fractions (times in
// eighths) so that every boundary is hit exactly, not within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "circuit/circuit_tables.h"
#include "engine/sources.h"

namespace {

struct Wave {
  char letter;
  double p[8];
};

double valueAt(const Wave& wave, double t, double internalStep = 0.125) {
  Element e{};
  e.y = wave.letter;
  double* fields[] = {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8};
  for (int k = 0; k < 8; ++k) *fields[k] = wave.p[k];
  return sourceValue(e, t, internalStep);
}

struct Point {
  double t;
  double expected;
};

void expectPoints(const Wave& wave, std::initializer_list<Point> points, double tolerance = 0) {
  for (const Point& point : points) {
    SCOPED_TRACE(testing::Message() << "t=" << point.t);
    if (tolerance == 0)
      EXPECT_EQ(valueAt(wave, point.t), point.expected);
    else
      EXPECT_NEAR(valueAt(wave, point.t), point.expected, tolerance);
  }
}

TEST(EngineSources, DcIsItsValueAtAllTimes) {
  expectPoints({'D', {-3.5}}, {{0, -3.5}, {1e-9, -3.5}, {1e6, -3.5}});
}

// Resting 1, pulse 3, delay 1, rise 0.5, fall 0.25, on 2, period 8, two pulses.
TEST(EngineSources, PulseEdgesFlatTopAndEndOfPulses) {
  const Wave pulse{'P', {1, 3, 1, 0.5, 0.25, 2, 8, 2}};
  expectPoints(pulse, {
                          {0.5, 1},     // before the delay
                          {1, 1},       // at the delay: the ramp starts from p1
                          {1.25, 2},    // half the rise
                          {1.5, 3},     // end of the rise is the pulse value
                          {3.5, 3},     // end of the on time still on the top
                          {3.625, 2},   // half the fall
                          {3.75, 1},    // end of the fall
                          {8.875, 1},   // rest until the period ends
                          {9, 1},       // second period starts from p1
                          {9.25, 2},    // its rising edge
                          {16.875, 1},  // last moment of the second period
                          {17, 1},      // two periods elapsed: over
                          {17.25, 1},   // and no third pulse
                      });
}

TEST(EngineSources, PulseZeroRiseAndFallTakeOneInternalStep) {
  const Wave pulse{'P', {1, 3, 1, 0, 0, 2, 8, 2}};  // internal step 0.125
  expectPoints(pulse, {{1, 1}, {1.0625, 2}, {1.125, 3}, {3.125, 3}, {3.1875, 2}, {3.25, 1}});
}

TEST(EngineSources, PulseCountsAndPeriods) {
  // No pulses at all.
  expectPoints({'P', {1, 3, 1, 0.5, 0.25, 2, 8, 0}}, {{0, 1}, {1.25, 1}, {2, 1}});
  // One and a half pulses: cut in the middle of the second period.
  expectPoints({'P', {1, 3, 1, 0.5, 0.25, 2, 8, 1.5}}, {{9.25, 2}, {12.875, 1}, {13, 1}});
  // Rise, on and fall longer than the period: cut at its end, the next starts again at p1.
  expectPoints({'P', {1, 3, 0, 1, 1, 2, 2, 5}}, {{1.5, 3}, {1.875, 3}, {2, 1}, {2.5, 2}});
}

TEST(EngineSources, PulseWithPeriodZeroIsASinglePulse) {
  const Wave single{'P', {1, 3, 1, 0.5, 0.25, 2, 0, 5}};
  expectPoints(single, {{1, 1}, {1.25, 2}, {3.5, 3}, {3.625, 2}, {3.75, 1}, {9.25, 1}, {1e9, 1}});
  // With no pulses it stays at rest, even inside what would be the first edge.
  expectPoints({'P', {1, 3, 1, 0.5, 0.25, 2, 0, 0}}, {{1, 1}, {1.25, 1}, {3, 1}});
}

TEST(EngineSources, PulseInMicrosecondsWithTheRunsInternalStep) {
  // 0 5 1e-6 0 0 2e-6 5e-6 3 with an internal step of 1e-7: edges one internal step long.
  const Wave pulse{'P', {0, 5, 1e-6, 0, 0, 2e-6, 5e-6, 3}};
  auto at = [&](double t) { return valueAt(pulse, t, 1e-7); };
  EXPECT_EQ(at(0.5e-6), 0);
  EXPECT_NEAR(at(1.05e-6), 2.5, 1e-9);
  EXPECT_EQ(at(2e-6), 5);
  EXPECT_NEAR(at(3.15e-6), 2.5, 1e-9);
  EXPECT_EQ(at(4e-6), 0);
  EXPECT_EQ(at(7e-6), 5);   // second pulse
  EXPECT_EQ(at(12e-6), 5);  // third pulse
  EXPECT_EQ(at(16e-6), 0);
  EXPECT_EQ(at(17e-6), 0);  // no fourth pulse
}

TEST(EngineSources, SineDelayCyclesAndPhase) {
  const double pi = std::numbers::pi;
  // Offset 0, amplitude 1, 1 kHz, no delay or damping, 90°, one cycle: cos for 1 ms, then 1.
  const Wave cosine{'S', {0, 1, 1000, 0, 0, 90, 1}};
  expectPoints(cosine,
               {{0, 1}, {0.5e-3, -1}, {0.999e-3, std::cos(2 * pi * 0.999)}, {1e-3, 1}, {5e-3, 1}},
               1e-12);
  EXPECT_NEAR(valueAt(cosine, 0.3e-3), std::cos(2 * pi * 0.3), 1e-12);
  // A delay of 1 ms with phase 0: exactly the offset until then, and at the delay itself.
  const Wave delayed{'S', {2, 1, 1000, 1e-3, 0, 0, 3}};
  expectPoints(delayed, {{0, 2}, {0.9999e-3, 2}, {1e-3, 2}});
  EXPECT_NEAR(valueAt(delayed, 1.25e-3), 3, 1e-12);
  // 2.5 cycles of a 1 Hz sine with phase 30°: the end jumps back to offset + amplitude·sin(30°).
  const Wave halfway{'S', {1, 2, 1, 0, 0, 30, 2.5}};
  EXPECT_NEAR(valueAt(halfway, 2.49), 1 + 2 * std::sin(2 * pi * (2.49 + 30.0 / 360)), 1e-12);
  EXPECT_NEAR(valueAt(halfway, 2.5), 1 + 2 * std::sin(pi / 6), 1e-12);
  EXPECT_NEAR(valueAt(halfway, 7), 1 + 2 * std::sin(pi / 6), 1e-12);
  // No cycles: the constant offset + amplitude·sin(phase) at all times.
  expectPoints({'S', {1, 2, 50, 0, 0, 90, 0}}, {{0, 3}, {0.01, 3}, {100, 3}});
}

TEST(EngineSources, SineDampingCountsFromTheDelay) {
  const double pi = std::numbers::pi;
  const Wave damped{'S', {0, 4, 1, 0.5, 3, 0, 10}};
  const double tau = 1.1;
  EXPECT_NEAR(valueAt(damped, 0.5 + tau), 4 * std::exp(-3 * tau) * std::sin(2 * pi * tau), 1e-12);
  // After the cycles the damped value is forgotten: back to offset + amplitude·sin(0).
  EXPECT_EQ(valueAt(damped, 10.5), 0);
}

}  // namespace
