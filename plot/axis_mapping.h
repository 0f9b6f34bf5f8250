// How an axis of the graph maps the values of its column to the coordinate the plot window, the
// pixel transforms, the zoom, the keys and the cursors work in: the value itself on a linear axis,
// its decimal logarithm on a logarithmic one (a Bode plot's frequency axis). A value that is zero
// or negative has no place on a logarithmic axis.
#pragma once

#include <cmath>
#include <limits>

enum class AxisMapping { linear, logarithmic };

// The coordinate of value v: v, or log10(v), NaN for a v that is not positive.
inline double toCoordinate(AxisMapping mapping, double v) {
  if (mapping == AxisMapping::linear) return v;
  return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

// The value at coordinate c: c, or 10^c.
inline double fromCoordinate(AxisMapping mapping, double c) {
  return mapping == AxisMapping::linear ? c : std::pow(10.0, c);
}

// Whether v has a place on the axis: finite, and positive on a logarithmic one.
inline bool onAxis(AxisMapping mapping, double v) {
  return std::isfinite(v) && (mapping == AxisMapping::linear || v > 0);
}
