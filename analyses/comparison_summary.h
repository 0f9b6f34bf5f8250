// The summary of a comparison of runs: each run's solutions at its table rows, kept in memory as
// the run goes, compared row by row with their full precision (the tables hold six digits). The
// runs of a comparison share their table step, so row r of one is row r of every other.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "circuit/circuit_tables.h"

struct Log;

// One run's variables 1..variableCount at each of its table rows.
struct RunRows {
  std::string name;  // the run as the log names it: "BE", "h2", ...
  int variableCount = 0;
  std::vector<double> times;
  std::vector<double> values;  // row r's variable v at [r * variableCount + v - 1]
  bool stopped = false;        // ended at an error before its last point, its rows kept
  double stopTime = 0;         // the time of the point it stopped at

  int rowCount() const { return static_cast<int>(times.size()); }
  double value(int row, int variable) const {
    return values[static_cast<size_t>(row) * variableCount + variable - 1];
  }
  // Appends a row of the solution vector's variables 1..variableCount.
  void addRow(double time, const std::array<double, maxVariables + 1>& solution);
};

// The largest absolute difference between two runs over the rows both have: its value, the
// variable and the time (of b's row) where it first occurs. rows is 0, and the rest meaningless,
// when either run has no row.
struct Difference {
  double value = 0;
  int variable = 1;
  double time = 0;
  int rows = 0;
};

// Over every variable, or over one alone when onlyVariable is 1..variableCount; over the first
// rowLimit rows when it is given (>= 0).
Difference largestDifference(const RunRows& a, const RunRows& b, int onlyVariable = 0,
                             int rowLimit = -1);

// The order of convergence seen in one variable of the runs at h, h/2 and h/4, over the rows all
// three have: log2(d1 / d2), d1 the largest difference between h and h/2, d2 between h/2 and
// h/4. Not a number when it cannot be formed (d2 or d1 zero, no common row).
double observedOrder(const RunRows& h, const RunRows& half, const RunRows& quarter, int variable);

// Whether the differences in one variable of the runs at h, h/2 and h/4 (over the rows all three
// have) are more than rounding: each of the two above 1e-9 of the variable's scale in the run at
// h/4, its range (its largest magnitude for a constant variable). An order formed from rounding
// says nothing about the method.
bool differencesMeasurable(const RunRows& h, const RunRows& half, const RunRows& quarter,
                           int variable);

// Logs the summary: every run but the last against the last (the reference), each run that
// stopped, and, with orderOf naming a variable, the observed order of the first three runs (h,
// h/2 and h/4) in it, with how it is formed, or that their differences are within rounding.
void logComparisonSummary(const std::vector<RunRows>& runs, const CircuitTables& circuit,
                          int orderOf, Log& log);
