// Fuzz target: any bytes as a netlist file, through the whole analysis (netlist_input.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/netlist_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  runNetlistInput(data, size);
  return 0;
}
