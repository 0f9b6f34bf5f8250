// The curves of one netlist's section, over the reference's, painted by the plotter's own graph
// painter into an SVG picture for the page.
#pragma once

#include <string>
#include <vector>

// Width and height of the pictures, in pixels.
constexpr int reportGraphWidth = 640, reportGraphHeight = 300;

// A curve made ready for the pictures once, for the curves that many pictures draw (the
// reference's): its bounds.
struct PreparedCurve {
  bool finite = false;     // it has a finite point: the bounds hold
  bool allFinite = false;  // every point is finite
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct GraphCurve {
  std::string table;  // the table's file name, which the legend shows when two curves share names
  std::string name;   // the variable's name in that table
  const std::vector<double>* time;
  const std::vector<double>* values;
  const PreparedCurve* prepared = nullptr;  // the same curve made ready, when it was
};

PreparedCurve prepareCurve(const std::vector<double>& time, const std::vector<double>& values);

// The picture of at most 20 curves on one scale in the light theme, its texts escaped; title names
// it for readers that cannot see it. Empty when there is no curve. Unthinned, every point goes to
// the painter: the same pixels, at a far greater cost and size.
std::string reportGraphSvg(const std::vector<GraphCurve>& curves, const std::string& title,
                           bool thinned = true);
