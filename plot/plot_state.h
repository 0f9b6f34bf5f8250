// The plotter's curve store: the curves that Plotar fills and the plot window that the keys and
// the zoom change. Curves and points count from 1; entry 0 of each table is unused. Empty at
// start: nothing loaded. A curve's points grow with the rows loaded, up to maxPoints.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plot/axis_mapping.h"

constexpr int maxCurves = 20;
// Every row a run can write: 100 000 steps and the starting point.
constexpr int maxPoints = 100001;
constexpr int maxColumns = 1000;
constexpr int fileNameSize = 202;   // two name parts of at most 100 characters each, and the end
constexpr int columnNameSize = 20;  // a column name keeps at most 19 characters

// One curve: two columns of one table file.
struct Curve {
  char fileName[fileNameSize];  // as written in the request
  std::string openedPath;       // the file Plotar opened: fileName, against the table folder
  int xColumn, yColumn;         // 1-based field numbers of the request
  char xName[columnNameSize], yName[columnNameSize];
  // The header's first field is "t", as in a result table: column 1 is the time, the others the
  // run's node voltages and currents.
  bool resultHeader;
  // The header's first field is "f", as in a frequency response's table: column 1 is the
  // frequency, the others each variable's magnitude in dB, phase in degrees, real and imaginary
  // parts.
  bool responseHeader;
  int pointCount;
  int columnCount;  // field count of the last line examined; reported only
  // Point i of 1..pointCount is (x[i], y[i]); entry 0 is unused. Each holds at least
  // pointCount + 1 entries.
  std::vector<double> x, y;
  double xMin, xMax, yMin, yMax;
  // The smallest positive finite value of each column (+∞ when it has none): where the curve's
  // range begins on a logarithmic axis.
  double xLeastPositive, yLeastPositive;
};

// The ranges shown when all curves share one scale, in the coordinates of the axes: the values,
// or their logarithms on a logarithmic axis (plot/axis_mapping.h).
struct PlotWindow {
  double xMin, xMax, yMin, yMax;
};

// Sets the point count of a curve and makes room for that many points (the new ones zero).
inline void resizePoints(Curve& curve, int count) {
  curve.x.resize(static_cast<size_t>(count) + 1);
  curve.y.resize(static_cast<size_t>(count) + 1);
  curve.pointCount = count;
}

struct PlotState {
  std::array<Curve, maxCurves + 1> curves;
  int curveCount;
  PlotWindow plotWindow;
  bool graphReady;  // set only by a Plotar that loaded at least one curve
  // Each axis linear or logarithmic: set by Plotar, toggled by the graph's keys.
  AxisMapping xMapping = AxisMapping::linear;
  AxisMapping yMapping = AxisMapping::linear;
};
