// The bipolar transistor Q, NPN or PNP, in the Ebers-Moll model built from two junctions.
#pragma once

struct StampContext;

template <bool recorded = false, bool compressed = false>
void stampBipolar(const StampContext& stamp, int element);
