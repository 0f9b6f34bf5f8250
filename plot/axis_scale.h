// The scale of one axis of the graph: grid values at steps of 1, 2 or 5 times a power of ten,
// and their labels in engineering notation ("0", "1m", "2.5µ", "-500n", "1.5k", "2Meg").
#pragma once

#include <functional>
#include <string>
#include <vector>

struct AxisTick {
  double value;
  std::string label;
};

// At most this many grid values per axis; the first step that gives no more than these gives at
// least 4 of them.
constexpr int maxAxisTicks = 10;

// The grid values inside the range from a to b (either order, ends included) at the smallest
// 1-2-5 step that gives at most maxAxisTicks of them and whose ticks fit (larger steps are tried,
// down to two values, while they do not; with none fitting, the last tried). Each label has the
// fewest significant digits that show its value at the step's precision: at most 4 unless the
// range is a tiny fraction of its distance from zero, and never two equal labels. Empty for a
// range that is empty or not finite.
std::vector<AxisTick> axisTicks(double a, double b,
                                const std::function<bool(const std::vector<AxisTick>&)>& fits);

// value in engineering notation with significantDigits significant digits (1..17), trailing zeros
// dropped: a prefix f p n µ m k Meg G T for the powers of a thousand from 1e-15 to 1e12 ("Meg",
// as the netlist reads it: M is milli there), an exponent beyond them ("1.5e-18"). The prefixes
// are those the netlist and the scale edits read, so a label typed back gives its value.
std::string engineeringText(double value, int significantDigits);
