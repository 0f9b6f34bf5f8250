// The piecewise-linear resistor N: a current law of three straight pieces through four points.
#pragma once

struct StampContext;

void stampPiecewiseResistor(const StampContext& stamp, int element);
