// The stamps' constants, letter by letter, from the formulas beside each stamp.
#include "engine/stamp_constants.h"

#include <cstring>

#include "devices/capacitor.h"
#include "devices/inductor.h"
#include "engine/linear_stamps.h"
#include "engine/run_state.h"

namespace {

// Gives the double's bits as an integer, so that step sizes are compared bit for bit. With ==, +0
// would match −0 and a NaN would never match itself.
uint64_t bitsOf(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

void refreshStampConstants(StampConstants& constants, const RunState& run,
                           const CircuitTables& circuit) {
  const uint64_t step = bitsOf(run.stepSize), previous = bitsOf(run.previousStepSize);
  // Both sizes must match, as the capacitor's constants take h and h′. valid is needed because the
  // bits of a step of +0 are the initial 0 of stepBits.
  if (constants.valid && constants.stepBits == step && constants.previousStepBits == previous)
    return;
  constants.valid = true;
  constants.stepBits = step;
  constants.previousStepBits = previous;
  const double h = run.stepSize, previousH = run.previousStepSize;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const Element& e = circuit.elements[i];
    double* values = constants.values[i].data();
    switch (e.name[0]) {
      case 'R':
        resistorConstants(e, values);
        break;
      case 'C':
        capacitorConstants(e, h, previousH, values);
        break;
      case 'L':
        inductorConstants(e, h, values);
        break;
      case 'X':
        nodalInductorConstants(e, h, values);
        break;
      case 'K':
        couplingConstants(e, h, values);
        break;
      // The other letters leave their entry of values as it was, so nothing may be read from it
      // for them.
      default:
        break;
    }
  }
}
