// The scale of a logarithmic axis: a grid line and a label at each decade ("10", "100", "1k",
// "10k", in the engineering notation of the linear axes), every second or fifth decade labelled
// when there are too many for their labels, minor lines at 2..9 times each decade between; and
// over a range of less than two decades, the linear axis's 1-2-5 values placed at their
// logarithms.
#pragma once

#include <functional>
#include <vector>

#include "plot/axis_scale.h"

struct LogAxisTicks {
  std::vector<AxisTick> labelled;  // value: the line's coordinate, log10 of what its label says
  std::vector<double> minor;       // coordinates of the unlabelled lines
};

// The lines inside the range of coordinates from a to b (either order, ends included). fits
// tells whether labelled ticks, given at their coordinates, fit the axis; larger steps between
// labelled decades are tried while they do not. Empty for a range that is empty or not finite.
LogAxisTicks logAxisTicks(double a, double b,
                          const std::function<bool(const std::vector<AxisTick>&)>& fits);
