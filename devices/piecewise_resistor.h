// The piecewise-linear resistor N: a current law of three straight pieces through four points.
#pragma once

struct StampContext;

template <bool recorded = false, bool compressed = false>
void stampPiecewiseResistor(const StampContext& stamp, int element);
