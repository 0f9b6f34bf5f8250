// The part of a segment inside an axis-aligned box, by the parameter range that each of the
// box's four sides leaves (the Liang-Barsky way): what the graph draws of a curve's segment, and
// whether a replot's curves still meet the window shown.
#pragma once

// The segment from (x0, y0) to (x1, y1) against the box xLow..xHigh by yLow..yHigh, its edges
// included: false when no point of it is inside; else *low and *high, from 0 at the segment's
// start to 1 at its end, bound the part inside.
bool clipSegment(double x0, double y0, double x1, double y1, double xLow, double xHigh,
                 double yLow, double yHigh, double* low, double* high);
