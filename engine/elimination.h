// What the solvers share: the Gauss-Jordan elimination with partial pivoting over rows and
// columns 1..n of the system, its singularity test and its operations, which every solver makes
// alike so that all give the plain elimination's bits.
#pragma once

#include <cmath>

#include "circuit/circuit_tables.h"

// Below this magnitude a pivot counts as zero: an absolute threshold, whatever the size of the
// other entries.
constexpr double singularPivotThreshold = 1e-12;

// The product f·y of an elimination update. The two operands are not interchangeable when both
// are NaN (the processor returns the first operand's NaN, and a compiler may put either first):
// a NaN f gives f itself, so that every solver comes out with the same bits whatever code it is
// compiled to.
inline double eliminationProduct(double f, double y) {
  return f != f ? f : f * y;
}

// The pivot search of the plain elimination over rows i..n of column i: strictly greater keeps the
// upper row on ties. Written as a failed "not greater" so that a NaN entry is taken (and then
// gives way to the next row, whose comparison with it fails too); the singularity test catches a
// NaN left as pivot.
inline void searchPivotRow(const double (*m)[maxVariables + 2], int i, int n, double& p, int& l) {
  p = 0.0;
  l = i;
  for (int r = i; r <= n; ++r) {
    if (!(std::fabs(m[r][i]) <= std::fabs(p))) {
      p = m[r][i];
      l = r;
    }
  }
}

// The singularity test: a pivot below the threshold in magnitude, or not a number.
inline bool isSingularPivot(double p) {
  return !(std::fabs(p) >= singularPivotThreshold);
}
