// What every Newton-Raphson search of a point shares, the transient's and the operating point's:
// when it has converged, how long it is given before a randomised restart, how many restarts,
// and the generator of the restart values, a linear congruential generator whose high bits give
// 0..32767. Any uniform generator serves; owning it keeps runs with the same seed identical
// everywhere. It lives in the run state, seeded once per run.
#pragma once

#include "engine/run_state.h"

constexpr double convergenceTolerance = 1e-7;  // absolute, volts and amperes alike
constexpr int solvesBeforeRestart = 40;
constexpr int restartsPerPoint = 20;
constexpr double restartRange = 10;  // restart values lie in -5..5
constexpr int restartRandomMax = 32767;

inline void seedRestarts(RunState& run, unsigned seed) {
  run.randomState = seed;
}

inline int nextRandom(RunState& run) {
  run.randomState = run.randomState * 1103515245u + 12345u;
  return static_cast<int>((run.randomState >> 16) & restartRandomMax);
}

// A restart value: uniform in -5..5.
inline double restartValue(RunState& run) {
  return static_cast<double>(nextRandom(run)) / restartRandomMax * restartRange - 5;
}
