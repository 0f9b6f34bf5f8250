// The part of a segment inside an axis-aligned box, by the parameter range that each of the
// box's four sides leaves (the Liang-Barsky way): what the graph draws of a curve's segment, and
// whether a replot's curves still meet the window shown. Inline: the paint cuts segments in its
// loop over every point.
#pragma once

#include <algorithm>

// The segment from (x0, y0) to (x1, y1) against the box xLow..xHigh by yLow..yHigh, its edges
// included: false when no point of it is inside; else *low and *high, from 0 at the segment's
// start to 1 at its end, bound the part inside.
inline bool clipSegment(double x0, double y0, double x1, double y1, double xLow, double xHigh,
                        double yLow, double yHigh, double* low, double* high) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xLow, xHigh - x0, y0 - yLow, yHigh - y0};
  double from = 0, to = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this side and outside it
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      from = std::max(from, r);
    else
      to = std::min(to, r);
    if (from > to) return false;
  }
  *low = from;
  *high = to;
  return true;
}
