// A segment cut to a box.
#include "plot/segment_clip.h"

#include <algorithm>

bool clipSegment(double x0, double y0, double x1, double y1, double xLow, double xHigh, double yLow,
                 double yHigh, double* low, double* high) {
  const double dx = x1 - x0, dy = y1 - y0;
  // The point at parameter t is within side i when p[i] * t <= q[i].
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xLow, xHigh - x0, y0 - yLow, yHigh - y0};
  double from = 0, to = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this side and outside it
      continue;
    }
    const double r = q[i] / p[i];
    // Negative p enters across the side, positive leaves: x from 0 to 10 against 2..6 leaves 0.2
    // to 0.6.
    if (p[i] < 0)
      from = std::max(from, r);
    else
      to = std::min(to, r);
    // Equal bounds pass, so touching a corner counts.
    if (from > to) return false;
  }
  *low = from;
  *high = to;
  return true;
}
