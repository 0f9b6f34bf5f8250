// The voltage-controlled switch S: a conductance that the control voltage sets on or off.
#pragma once

struct StampContext;

template <bool recorded = false, bool compressed = false>
void stampSwitch(const StampContext& stamp, int element);
