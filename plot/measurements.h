// The measurements of the Medidas window: each visible curve's values at the cursors and their
// differences, and between the cursors (or over the visible window when a cursor is missing) the
// figures a bench oscilloscope gives. Plain functions of the curve store and the graph state.
#pragma once

#include <string>
#include <vector>

struct Curve;
struct GraphState;
struct PlotState;

// The value of the curve at x: the linear interpolation on the first segment, in file order,
// whose X range holds x (a vertical segment gives its first point's value; a curve of one point
// has a value only at its x). False where no segment holds x.
bool curveValueAt(const Curve& curve, double x, double* y);

// The figures of a curve over an X interval.
struct IntervalMeasures {
  bool any = false;      // some of the curve lies in the interval; nothing else holds without it
  bool samples = false;  // x is not increasing there: plain averages of the samples in it
  double mean = 0, rms = 0, minimum = 0, maximum = 0;
  double dutyCycle = 0;  // share of the interval's x (or of its samples) where y is above the mean
  bool hasFrequency = false;
  double frequency = 0;  // from the rising crossings of the mean: (count − 1) / (last − first)
};

// Over the interval from..to (either order). Where the curve's x increases, the curve between its
// samples is the straight segment the graph draws, cut at the interval's ends: the mean is the
// area of its trapezoids over their length, the RMS the root of the integral of its square (exact
// on each segment) over the same length, the extremes are those of the cut segments, the duty
// cycle the share of their length above the mean, and the frequency counts the points where they
// rise through the mean. Segments whose two points share one x add no length. When a segment in
// the interval runs toward smaller x, or the curve covers no length of it, the figures are plain
// averages of the samples whose x lies in the interval instead, and there is no frequency.
IntervalMeasures measureInterval(const Curve& curve, double from, double to);

// Where a magnitude curve falls 3 dB below its maximum over the interval from..to (either order):
// the maximum's sample, then on either side of it the first crossing of the maximum less 3,
// interpolated on its segment. The X values of those crossings, the one below the maximum first;
// none where the curve does not fall that far within the interval.
struct BandEdges {
  bool below = false, above = false;
  double low = 0, high = 0;
};
BandEdges minus3dBPoints(const Curve& curve, double from, double to);

// The first X in the interval from..to (either order), in file order, where the curve crosses
// level (a phase of −180°), interpolated on its segment; false where it does not.
bool levelCrossing(const Curve& curve, double from, double to, double level, double* x);

// The Medidas window's contents: a heading that says over which interval the figures are taken,
// the column titles and one row of texts per visible curve, "–" where a figure has no value. On a
// logarithmic X axis the curves are measured in its coordinate, the logarithm of X (the means and
// RMS weigh each decade alike), and the X values shown are values. When a visible curve is a
// magnitude in dB (a column whose name ends in _dB) or a phase (one ending in _fase), two columns
// more: a magnitude's frequencies of −3 dB from its maximum, a phase's where it crosses −180°.
struct MeasurementTable {
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> curves;  // the curve number of each row
};

// The table for the graph as it stands: the curves not hidden, the cursors and the plot window's
// X range. Empty rows while nothing is plotted.
MeasurementTable measurementTable(const PlotState& plot, const GraphState& graph);

// The table as tab-separated text: the column titles, then the rows, each line ended by "\n".
std::string measurementText(const MeasurementTable& table);
