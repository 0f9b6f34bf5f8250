// How far a student's curves lie from the reference's: for each variable, the largest difference
// over the time points both tables have (the reference's points inside the student's time span,
// the student's values interpolated linearly where its rows fall elsewhere), relative to the
// reference's range of that variable (its largest magnitude for a constant, 1 for a variable that
// is zero throughout).
#pragma once

#include <cstddef>
#include <vector>

// The reference's rows of the chosen variables, the time ascending.
struct ReferenceCurves {
  std::vector<double> time;
  std::vector<std::vector<double>> values;  // per chosen variable, one per time point
  std::vector<double> scales;  // per chosen variable, what its differences are relative to
  // The same values row by row (time point t, variable v at t * width + v), as the meter walks
  // them: a row of a wide table is then one stretch of memory, not one in each variable's.
  std::vector<double> rows;
};

// What a difference of each variable is relative to.
std::vector<double> differenceScales(const ReferenceCurves& reference);

// Fills scales and rows once values are in.
void completeReference(ReferenceCurves& reference);

class DifferenceMeter {
 public:
  // The student's rows will hold, in slot k, the values of the reference's variable variables[k].
  DifferenceMeter(const ReferenceCurves& reference, std::vector<int> variables);

  // Takes the student's next row, in the table's order.
  void addRow(double time, const double* values);

  // How many of the reference's time points were compared.
  long comparedPoints() const { return compared; }
  // The largest difference of slot k over them, relative to its scale (infinite where a value
  // was not finite).
  double relativeDifference(size_t k) const;

 private:
  const ReferenceCurves& reference;
  const std::vector<int> variables;
  std::vector<double> largest;
  std::vector<double> previous;
  double previousTime = 0;
  bool started = false;
  size_t next = 0;  // the reference's first time point not yet passed
  long compared = 0;
};
