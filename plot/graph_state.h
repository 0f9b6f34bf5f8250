// What the graph window keeps between events: the per-curve pixel transforms of the last paint,
// which the mouse read-out and the zoom use, the zoom drag, the history of views, the curves
// hidden from the legend and the two cursors. Transforms count from 1, as the curves do.
// Zero-filled at start: nothing drawn, no drag, no history, every curve shown, no cursor.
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

// Pixels from (left, top) up to, not including, (right, bottom).
struct PixelBox {
  int left, top, right, bottom;
};

// The two cursors: A is entry 0, B entry 1.
constexpr int cursorA = 0, cursorB = 1;

struct GraphState {
  std::array<PixelTransform, maxCurves + 1> transforms;
  // How the transforms' coordinates map to values on each axis, as the last paint drew them:
  // pixels through a transform give coordinates, and these give the values the read-outs show.
  AxisMapping xMapping = AxisMapping::linear;
  AxisMapping yMapping = AxisMapping::linear;
  bool graphDrawn;  // a paint got past the graphReady test; never cleared
  // The plot area of the last paint that drew curves: the curves, the cursors and the zoom
  // rectangle stay inside it.
  PixelBox plotBox;

  bool dragActive;
  PixelPoint dragStart, dragEnd;
  PixelPoint zoomOutline[5];  // the closed rectangle: start, two corners, end, start again

  // The view the last Plotar chose (Home returns to it), once there was one.
  bool homeSet;
  PlotWindow homeWindow;
  // The views before the current one, the latest last: each change of view pushes the view it
  // leaves; Backspace and Ctrl+Z pop it back.
  std::vector<PlotWindow> history;
  // The last change of view was a wheel step and the pointer has not moved since: the next step
  // continues the same change of view, which the history already holds.
  bool wheelRun;

  // Curves hidden by a click on their legend line, by curve number: neither drawn, nor measured,
  // nor exported.
  std::array<bool, maxCurves + 1> hidden;
  // Where the last paint drew each legend line, the box a click hits.
  std::array<PixelBox, maxCurves + 1> legendBoxes;
  // The button press: where it went down and the legend line it hit (0 for none).
  PixelPoint pressPoint;
  int legendPress;

  // The cursors' X values, in the units of the shared scale (plotWindow), and whether each is
  // placed; the cursor being dragged: 1 for A, 2 for B, 0 for none.
  std::array<bool, 2> cursorSet;
  std::array<double, 2> cursorX;
  int cursorDrag;

  // The mouse's last position over the paint area, where keys 1 and 2 place a cursor.
  bool pointerKnown;
  PixelPoint pointer;

  // The pixel points of the curve being drawn, kept between paints so that a paint allocates
  // only when the curves grew.
  std::vector<PixelPoint> curvePixels;
};
