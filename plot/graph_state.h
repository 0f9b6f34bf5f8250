// What the graph window keeps between events: the per-curve pixel transforms of the last paint,
// which the mouse read-out and the zoom use, and the zoom drag. Transforms count from 1, as the
// curves do. Zero-filled at start: nothing drawn, no drag.
#pragma once

#include <array>
#include <vector>

#include "plot/plot_state.h"

// Value v of a curve lies at column xScale·v + xOffset and row yScale·v + yOffset.
struct PixelTransform {
  double xScale, xOffset, yScale, yOffset;
};

struct PixelPoint {
  int x, y;
};

struct GraphState {
  std::array<PixelTransform, maxCurves + 1> transforms;
  bool graphDrawn;  // a paint got past the graphReady test; never cleared

  bool dragActive;
  PixelPoint dragStart, dragEnd;
  PixelPoint zoomOutline[5];  // the closed rectangle: start, two corners, end, start again

  // The pixel points of the curve being drawn, kept between paints so that a paint allocates
  // only when the curves grew.
  std::vector<PixelPoint> curvePixels;
};
