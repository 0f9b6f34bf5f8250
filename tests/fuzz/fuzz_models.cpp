// Fuzz target: waveforms, element stamps, solver, painter and navigation with arbitrary
// parameters, voltages and plot windows (models_input.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/models_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  runModelsInput(data, size);
  return 0;
}
