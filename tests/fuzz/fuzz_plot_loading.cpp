// Fuzz target: any bytes as Plotar's table list and as a table (plot_loading_input.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/plot_loading_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  runPlotLoadingInput(data, size);
  return 0;
}
