// The values of the stamps that change only with the step: a resistor's 1/R, a capacitor's
// C/h, 2·C/h, 1.5·C/h and 2·C/h′, an inductor's L/h and its multiples, X's h/L, K's M/h.
// Computed once for each element when the run's step sizes change (three times in a run: points
// 0, 1 and 2), with the very expressions the stamps wrote, so that the bits are the same.
#pragma once

#include <array>
#include <cstdint>

#include "circuit/circuit_tables.h"

struct CircuitTables;
struct RunState;

constexpr int stampConstantCount = 4;

struct StampConstants {
  bool valid = false;
  uint64_t stepBits = 0, previousStepBits = 0;  // the step sizes they were computed for
  std::array<std::array<double, stampConstantCount>, maxElements + 1> values;
};

// Computes the constants of every element of the circuit anew when the run's step sizes are not
// those they were computed for, or when they were invalidated.
void refreshStampConstants(StampConstants& constants, const RunState& run,
                           const CircuitTables& circuit);
