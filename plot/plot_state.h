// The plotter's program-wide state: the curve store that Plotar fills, the plot window that the
// keys and the zoom change, the per-curve pixel transforms of the last paint and the zoom drag.
// Curves, points and transforms count from 1; entry 0 of each table is unused. Zero-filled at
// start, like every table of the program: nothing loaded, nothing drawn, no drag.
#pragma once

#include <array>

constexpr int maxCurves = 20;
constexpr int maxPoints = 3000;
constexpr int maxColumns = 1000;
constexpr int fileNameSize = 202;   // two name parts of at most 100 characters each, and the end
constexpr int columnNameSize = 20;  // a column name keeps at most 19 characters

// One curve: two columns of one table file.
struct Curve {
  char fileName[fileNameSize];
  int xColumn, yColumn;  // 1-based field numbers of the request
  char xName[columnNameSize], yName[columnNameSize];
  int pointCount;
  int columnCount;  // field count of the last line examined; reported only
  double x[maxPoints + 1], y[maxPoints + 1];
  double xMin, xMax, yMin, yMax;
};

// The ranges shown when all curves share one scale.
struct PlotWindow {
  double xMin, xMax, yMin, yMax;
};

// Value v of a curve lies at column xScale·v + xOffset and row yScale·v + yOffset.
struct PixelTransform {
  double xScale, xOffset, yScale, yOffset;
};

struct PixelPoint {
  int x, y;
};

struct PlotState {
  std::array<Curve, maxCurves + 1> curves;
  int curveCount;
  PlotWindow plotWindow;
  bool graphReady;  // set only by a Plotar that loaded at least one curve

  std::array<PixelTransform, maxCurves + 1> transforms;
  bool graphDrawn;  // a paint got past the graphReady test; never cleared

  bool dragActive;
  PixelPoint dragStart, dragEnd;
  PixelPoint zoomOutline[5];  // the closed rectangle: start, two corners, end, start again
};
