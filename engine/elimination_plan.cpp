// Recording and replaying the plan of an elimination.
//
// Why a replay gives the plain elimination's bits: the elimination that works every step out
// decides what to touch from the marks of the entries that may be nonzero or −0, and those marks
// evolve from the entries in use only through the pivot rows, the signs of the pivots and the
// places where a value that is not finite, or a quotient that underflows to −0, appears. A
// recorded plan has only finite values and no such quotient; a system with the same entries in
// use whose steps find the same pivot rows, pivots of the same signs and again only finite values
// and no such quotient would therefore be worked out to the very same steps. Each of those is
// checked as the replay goes; at the first that fails the replay stops and the system is solved
// from the start the other way.
#include "engine/elimination_plan.h"

#include <cmath>
#include <utility>

#include "engine/dense_elimination.h"
#include "engine/elimination.h"
#include "engine/elimination_kernels.h"
#include "engine/fast_solver.h"
#include "engine/right_hand_side_steps.h"
#include "engine/solve_system.h"
#include "engine/system_matrix.h"

void beginPlan(EliminationPlan& plan, const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  const IndexSet columns = IndexSet::range(1, n + 1);
  plan.valid = false;
  plan.recording = true;
  plan.n = n;
  plan.denseFrom = n + 1;
  for (int r = 1; r <= n; ++r) plan.marks[r] = matrix.written(r) & columns;
  plan.columnCount = plan.spanCount = plan.zeroCount = plan.zeroUpdateCount = plan.clearCount = 0;
  plan.updates = 0;
}

void planStep(EliminationPlan& plan, int step, int pivotRow, bool negativePivot, const int* columns,
              int columnCount, const IndexSet& zeroColumns, const int* spanFirst,
              const int* spanLast, int spanCount) {
  if (!plan.recording) return;
  plan.pivotRows[step] = static_cast<int16_t>(pivotRow);
  plan.negativePivots[step] = negativePivot;
  plan.columnStart[step] = static_cast<int16_t>(plan.columnCount);
  plan.spanStart[step] = static_cast<int16_t>(plan.spanCount);
  plan.zeroStart[step] = static_cast<int16_t>(plan.zeroCount);
  plan.zeroUpdateStart[step] = plan.zeroUpdateStart[step + 1] = plan.zeroUpdateCount;
  for (int j = 0; j < columnCount; ++j)
    plan.columns[plan.columnCount++] = static_cast<int16_t>(columns[j]);
  zeroColumns.forEach([&](int k) { plan.zeroColumns[plan.zeroCount++] = static_cast<int16_t>(k); });
  int rows = 0;
  for (int q = 0; q < spanCount; ++q) {
    plan.spanFirst[plan.spanCount] = static_cast<int16_t>(spanFirst[q]);
    plan.spanLast[plan.spanCount] = static_cast<int16_t>(spanLast[q]);
    ++plan.spanCount;
    rows += spanLast[q] + 1 - spanFirst[q];
  }
  plan.updates += rows * columnCount;
  plan.columnStart[step + 1] = static_cast<int16_t>(plan.columnCount);
  plan.spanStart[step + 1] = static_cast<int16_t>(plan.spanCount);
  plan.zeroStart[step + 1] = static_cast<int16_t>(plan.zeroCount);
}

void planZeroUpdate(EliminationPlan& plan, int step, int row, int column) {
  if (!plan.recording) return;
  if (plan.zeroUpdateCount == planZeroUpdates) {
    abandonPlan(plan);
    return;
  }
  plan.zeroUpdateRows[plan.zeroUpdateCount] = static_cast<int16_t>(row);
  plan.zeroUpdateColumns[plan.zeroUpdateCount] = static_cast<int16_t>(column);
  plan.zeroUpdateStart[step + 1] = ++plan.zeroUpdateCount;
  ++plan.updates;
}

void planDense(EliminationPlan& plan, int step) {
  plan.denseFrom = step;
}

void planClear(EliminationPlan& plan, int column, const IndexRuns& runs) {
  if (!plan.recording) return;
  plan.clearStart[column] = static_cast<int16_t>(plan.clearCount);
  for (int q = 0; q < runs.count; ++q) {
    plan.clearFirst[plan.clearCount] = static_cast<int16_t>(runs.first[q]);
    plan.clearLast[plan.clearCount] = static_cast<int16_t>(runs.last[q]);
    ++plan.clearCount;
  }
  plan.clearStart[column + 1] = static_cast<int16_t>(plan.clearCount);
}

void abandonPlan(EliminationPlan& plan) {
  plan.recording = false;
}

void endPlan(EliminationPlan& plan) {
  plan.valid = plan.recording;
  plan.recording = false;
}

namespace {

using namespace elimination;

// Empties column k of the working copy where the plan writes.
[[gnu::always_inline]] inline void clearColumnByPlan(const EliminationPlan& plan, WorkingCopy& copy,
                                                     int k) {
  double* column = copy.columns[k];
  for (int j = plan.clearStart[k]; j < plan.clearStart[k + 1]; ++j)
    clearRunWide(column, plan.clearFirst[j], plan.clearLast[j]);
}

bool sameEntriesInUse(const EliminationPlan& plan, const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  if (!plan.valid || plan.n != n) return false;
  const IndexSet columns = IndexSet::range(1, n + 1);
  for (int r = 1; r <= n; ++r) {
    const IndexSet marked = matrix.written(r) & columns;
    if (marked.words[0] != plan.marks[r].words[0] || marked.words[1] != plan.marks[r].words[1])
      return false;
  }
  return true;
}

// One step of the plan; false when the system does not go the recorded way.
[[gnu::always_inline]] inline bool replayStep(const EliminationPlan& plan,
                                              double (*a)[maxVariables + 2], int n, int i) {
  double p;
  int l;
  searchPivotWide(a[i], i, n, p, l);  // every row from i to n
  // Of the recorded sign and at least the threshold in magnitude: not a number fails both.
  const bool negative = plan.negativePivots[i];
  if (l != plan.pivotRows[i] ||
      !(negative ? p <= -singularPivotThreshold : p >= singularPivotThreshold))
    return false;
  if (l != i) {
    for (int k = 1; k <= n + 1; ++k) std::swap(a[k][i], a[k][l]);
  }
  const int firstColumn = plan.columnStart[i], endColumn = plan.columnStart[i + 1];
  double values[maxVariables + 2];
  for (int j = firstColumn; j < endColumn; ++j) {
    double& entry = a[plan.columns[j]][i];
    const double y = entry / p;
    entry = y;
    // After a negative pivot every divided entry counts as possibly −0 already.
    if (!std::isfinite(y) || (!negative && y == 0 && std::signbit(y))) return false;
    values[j - firstColumn] = y;
  }
  for (int j = plan.zeroStart[i]; j < plan.zeroStart[i + 1]; ++j) a[plan.zeroColumns[j]][i] = -0.0;
  const double* multipliers = a[i];
  const int firstSpan = plan.spanStart[i], endSpan = plan.spanStart[i + 1];
  const int count = endColumn - firstColumn;
  // The first pass over the multipliers also checks them: with a value that is not finite the
  // step is not the recorded one.
  bool finite = true;
  int j = firstColumn;
  if (count == 0) {
    for (int q = firstSpan; q < endSpan && finite; ++q)
      finite = runFinite(multipliers, plan.spanFirst[q], plan.spanLast[q]);
  } else if (count == 1) {
    double* column = a[plan.columns[j]];
    for (int q = firstSpan; q < endSpan; ++q)
      finite = updateRunsWideChecking<false>(column, nullptr, multipliers, values[0], 0.0,
                                             plan.spanFirst[q], plan.spanLast[q]) &&
               finite;
    j += 1;
  } else {
    double* column = a[plan.columns[j]];
    double* other = a[plan.columns[j + 1]];
    for (int q = firstSpan; q < endSpan; ++q)
      finite = updateRunsWideChecking<true>(column, other, multipliers, values[0], values[1],
                                            plan.spanFirst[q], plan.spanLast[q]) &&
               finite;
    j += 2;
  }
  if (!finite) return false;
  for (; j + 1 < endColumn; j += 2) {
    double* column = a[plan.columns[j]];
    double* other = a[plan.columns[j + 1]];
    const double y = values[j - firstColumn], z = values[j + 1 - firstColumn];
    for (int q = firstSpan; q < endSpan; ++q)
      updateRunTwoWide(column, other, multipliers, y, z, plan.spanFirst[q], plan.spanLast[q]);
  }
  if (j < endColumn) {
    double* column = a[plan.columns[j]];
    const double y = values[j - firstColumn];
    for (int q = firstSpan; q < endSpan; ++q)
      updateRunWide(column, multipliers, y, plan.spanFirst[q], plan.spanLast[q]);
  }
  for (int j = plan.zeroUpdateStart[i]; j < plan.zeroUpdateStart[i + 1]; ++j) {
    double* column = a[plan.zeroUpdateColumns[j]];
    const int r = plan.zeroUpdateRows[j];
    column[r] -= multipliers[r] * column[i];
  }
  return true;
}

// The steps of the plan on the working copy up to the dense elimination's, each clearing its
// column once done with it, as the elimination that recorded it did. Returns the step that did
// not go the recorded way, or the first one past them.
// recording: each step also goes into record (a copy of its own, so that the other has no call
// in its loop).
template <bool recording>
[[gnu::always_inline]] inline int replaySteps(const EliminationPlan& plan, WorkingCopy& copy, int n,
                                              RightHandSideSteps* record) {
  for (int i = 1; i < plan.denseFrom; ++i) {
    if (!replayStep(plan, copy.columns, n, i)) return i;
    if constexpr (recording)
      recordStep(*record, i, plan.pivotRows[i], copy.columns[i][i], copy.columns[i]);
    clearColumnByPlan(plan, copy, i);
  }
  return plan.denseFrom;
}

int replayStepsBasic(const EliminationPlan& plan, WorkingCopy& copy, int n,
                     RightHandSideSteps* record) {
  return record ? replaySteps<true>(plan, copy, n, record)
                : replaySteps<false>(plan, copy, n, nullptr);
}

WIDE_REGISTERS int replayStepsWide(const EliminationPlan& plan, WorkingCopy& copy, int n,
                                   RightHandSideSteps* record) {
  return record ? replaySteps<true>(plan, copy, n, record)
                : replaySteps<false>(plan, copy, n, nullptr);
}

}  // namespace

bool planMatches(const EliminationPlan& plan, const SystemMatrix& matrix) {
  return sameEntriesInUse(plan, matrix);
}

bool replayPlan(const EliminationPlan& plan, WorkingCopy& copy, SystemMatrix& matrix,
                bool basicRegistersOnly, RightHandSideSteps* record, DenseWorkers* workers) {
  if (!sameEntriesInUse(plan, matrix)) return false;
  const int n = matrix.variableCount();
  auto a = copy.columns;
  for (int r = 1; r <= n; ++r) plan.marks[r].forEach([&](int c) { a[c][r] = matrix[r][c]; });
  const bool wide = WIDE_REGISTERS_PRESENT && !basicRegistersOnly;
  int stopped =
      wide ? replayStepsWide(plan, copy, n, record) : replayStepsBasic(plan, copy, n, record);
  if (stopped == plan.denseFrom && stopped <= n) {
    // The dense elimination makes every update whatever the values: only a singular pivot
    // stops it, which the elimination that works every step out reports.
    SingularPivot singular;
    if (eliminateDense(a, n, stopped, singular, basicRegistersOnly, record, workers) == 0)
      stopped = n + 1;
  }
  if (stopped <= n) {
    // The plan clears each column where the entries stood at the end of its step, after the
    // row exchanges of the steps before; a replay that stopped earlier may have left entries
    // in rows that a later exchange would have moved. Its columns from there on are cleared
    // whole.
    for (int k = stopped; k <= n + 1; ++k) clearRunWide(a[k], 1, n);
    return false;
  }
  const int rhs = n + 1;
  for (int r = 1; r <= n; ++r) matrix.storeSolution(r, a[rhs][r]);
  clearColumnByPlan(plan, copy, rhs);
  return true;
}
