// The plotter's curve store: the curves that Plotar fills and the plot window that the keys and
// the zoom change. Curves and points count from 1; entry 0 of each table is unused. Zero-filled
// at start, like every table of the program: nothing loaded.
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

struct PlotState {
  std::array<Curve, maxCurves + 1> curves;
  int curveCount;
  PlotWindow plotWindow;
  bool graphReady;  // set only by a Plotar that loaded at least one curve
};
