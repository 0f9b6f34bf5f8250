// Recording and replaying the operations of an elimination on the right-hand side.
//
// Why a replay gives the elimination's bits. Every multiplier and pivot is recorded as the step
// used it, so an update x − f·y made here is the elimination's own. The ones left out are those
// whose multiplier is a zero: with a finite y the product is a zero, and x − (±0) is x, except
// that −0 − (−0) is +0. So a step whose y is not finite updates every row, and the rows that
// may hold −0 are updated whatever their multipliers; only the division of a pivot row makes a
// −0 (the right-hand side of an assembly holds none), and an update keeps one only where it
// found one.
#include "engine/right_hand_side_steps.h"

#include <cmath>
#include <utility>

#include "engine/elimination_kernels.h"

namespace {

// Two runs of nonzero multipliers with at most this many zero ones between them make one span:
// the updates with a zero multiplier are the elimination's own operations too, and cheaper than
// starting another loop.
constexpr int shortGap = 8;

bool isZero(double v) {
  return v == 0;
}

// Records the spans of step s from its column, and whether every value is finite.
bool spansOf(RightHandSideSteps& record, int s) {
  const double* f = record.multipliers[s];
  const int n = record.n;
  bool finite = std::isfinite(record.pivots[s]);
  int count = record.spanStart[s];
  IndexSet rows{};
  int r = 1;
  while (r <= n) {
    if (r == s || isZero(f[r])) {
      finite = finite && (r == s || std::isfinite(f[r]));
      ++r;
      continue;
    }
    // A run from r on, up to the pivot's row or a longer gap.
    int last = r;
    int k = r;
    while (k <= n && k != s) {
      if (!isZero(f[k])) {
        finite = finite && std::isfinite(f[k]);
        last = k;
      } else if (k - last > shortGap) {
        break;
      }
      ++k;
    }
    record.spanFirst[count] = static_cast<int16_t>(r);
    record.spanLast[count] = static_cast<int16_t>(last);
    ++count;
    rows |= IndexSet::range(r, last);
    r = last + 1;
  }
  record.spanStart[s + 1] = count;
  record.spanned[s] = rows;
  return finite;
}

void addStep(RightHandSideSteps& record, int s, int pivotRow, double pivot) {
  record.pivotRows[s] = pivotRow;
  record.pivots[s] = pivot;
  if (!spansOf(record, s)) record.recording = false;
  record.steps = s;
}

void endGroup(RightHandSideSteps& record, int end) {
  record.groupEnd[record.groups++] = end;
}

bool isNegativeZero(double v) {
  return v == 0 && std::signbit(v);
}

void swapMembership(IndexSet& set, int i, int l) {
  const bool atI = set.contains(i), atL = set.contains(l);
  if (atI == atL) return;
  if (atI) {
    set.erase(i);
    set.insert(l);
  } else {
    set.erase(l);
    set.insert(i);
  }
}

}  // namespace

void beginSteps(RightHandSideSteps& record, int n) {
  record.recording = true;
  record.valid = false;
  record.n = n;
  record.steps = 0;
  record.groups = 0;
  record.spanStart[1] = 0;
}

void recordStep(RightHandSideSteps& record, int step, int pivotRow, double pivot,
                const double* column) {
  if (!record.recording) return;
  double* f = record.multipliers[step];
  for (int r = 1; r <= record.n; ++r) f[r] = column[r];
  addStep(record, step, pivotRow, pivot);
  endGroup(record, step + 1);
}

void recordStepOfRows(RightHandSideSteps& record, int step, int pivotRow, double pivot,
                      const double (*rows)[maxVariables + 2]) {
  if (!record.recording) return;
  double* f = record.multipliers[step];
  for (int r = 1; r <= record.n; ++r) f[r] = rows[r][step];
  addStep(record, step, pivotRow, pivot);
  endGroup(record, step + 1);
}

void recordGroup(RightHandSideSteps& record, int first, int end, const int* pivotRows,
                 const double* pivots, const double (*columns)[maxVariables + 2]) {
  if (!record.recording) return;
  for (int s = first; s < end; ++s) {
    double* f = record.multipliers[s];
    for (int r = 1; r <= record.n; ++r) f[r] = columns[s][r];
    addStep(record, s, pivotRows[s - first], pivots[s - first]);
  }
  endGroup(record, end);
}

void endSteps(RightHandSideSteps& record, unsigned generation) {
  record.valid = record.recording && record.steps == record.n;
  record.recording = false;
  record.generation = generation;
}

void replayRightHandSide(const RightHandSideSteps& record, double* x) {
  const int n = record.n;
  IndexSet negativeZeros{};
  for (int r = 1; r <= n; ++r) {
    if (isNegativeZero(x[r])) negativeZeros.insert(r);
  }
  int first = 1;
  for (int g = 0; g < record.groups; ++g) {
    const int end = record.groupEnd[g];
    for (int s = first; s < end; ++s) {
      const int l = record.pivotRows[s];
      if (l != s) {
        std::swap(x[s], x[l]);
        swapMembership(negativeZeros, s, l);
      }
    }
    for (int s = first; s < end; ++s) {
      const double* f = record.multipliers[s];
      const double y = x[s] / record.pivots[s];
      x[s] = y;
      negativeZeros.erase(s);
      if (!std::isfinite(y)) {
        // The elimination updates every row, and a zero multiplier gives no zero product here.
        for (int r = 1; r <= n; ++r) {
          if (r != s) x[r] -= f[r] * y;
        }
        negativeZeros.clear();
        for (int r = 1; r <= n; ++r) {
          if (isNegativeZero(x[r])) negativeZeros.insert(r);
        }
      } else {
        for (int j = record.spanStart[s]; j < record.spanStart[s + 1]; ++j)
          elimination::updateRun(x, f, y, record.spanFirst[j], record.spanLast[j]);
        if (!negativeZeros.empty()) {
          const IndexSet held = negativeZeros;
          held.forEach([&](int r) {
            if (!record.spanned[s].contains(r)) x[r] -= f[r] * y;
            if (!isNegativeZero(x[r])) negativeZeros.erase(r);
          });
        }
      }
      if (isNegativeZero(y)) negativeZeros.insert(s);
    }
    first = end;
  }
}
