// The MOS transistor M, NMOS or PMOS, in the square-law model with a fixed threshold and
// channel-length modulation; its gate capacitors are separate C elements.
#pragma once

struct StampContext;

template <bool recorded = false, bool compressed = false>
void stampMosfet(const StampContext& stamp, int element);
