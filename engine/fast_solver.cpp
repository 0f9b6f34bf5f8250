// The fast Gauss-Jordan elimination. It follows the plain elimination step by step (the same
// pivot search over every row, the same exchange, the same singularity test), and within a
// step it divides and updates only where the plain elimination could change a bit:
//
// - An update x − f·y with f·y = +0 never changes x, and with f·y = −0 it changes x only when x
//   is −0 (−0 + +0 = +0). A zero multiplier f or a zero pivot-row entry y gives such a product
//   when the other factor is finite; a step whose multipliers or pivot row hold a value that is
//   not finite is therefore done in full.
// - The assembly never leaves −0 in the matrix (adding to +0 never gives −0), and an update
//   leaves −0 only where it found −0. Only the division of the pivot row makes new −0: a zero
//   divided by a negative pivot, or a quotient that underflows. Those entries are tracked, and
//   every update that could turn one of them into +0 is made.
//
// The work is done on a copy kept by columns. Each column keeps the rows that may hold
// something other than a zero and those that may hold −0; each row below the pivot keeps the
// columns that may hold something other than +0 (rows above it are never pivot rows again).
// A step updates each column of its pivot row over the rows whose multiplier may be nonzero, in
// spans of consecutive rows (a short gap of zero multipliers included: those updates are the
// plain elimination's operations too), two entries at a time; the multipliers are checked for
// finite values in the same pass as the first column's updates. A step that can be replayed
// (see elimination_plan.h) is recorded as it goes. Once the part that the remaining steps work
// on has filled in, skipping costs more than it saves: those steps are left to the dense
// elimination (dense_elimination.h), which makes every update. Systems of a few variables skip
// all this and are eliminated in place, densely.
#include "engine/fast_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/dense_elimination.h"
#include "engine/elimination.h"
#include "engine/elimination_kernels.h"
#include "engine/elimination_plan.h"
#include "engine/right_hand_side_steps.h"
#include "engine/solve_system.h"
#include "engine/system_matrix.h"

namespace {

using namespace elimination;

using Columns = double (*)[maxVariables + 2];

struct Elimination {
  Columns a;  // a[k][r]: entry (r, k)
  int n;
  IndexSet* writtenRows;                    // per column: what may be left other than +0
  IndexSet nonzero[maxVariables + 2];       // per column: rows that may hold other than ±0
  IndexSet negativeZero[maxVariables + 2];  // per column: rows that may hold −0
  IndexSet columnsWithNegativeZero;
  // How many entries of the columns from the present step's on may hold other than ±0.
  int activeCount;
  IndexSet rowPattern[maxVariables + 1];  // per row below the pivot: may be other than +0
  // The pivot row of the present step after its division: the columns that may hold something
  // other than +0, and their values.
  int pivotCount;
  int pivotColumns[maxVariables + 2];
  double pivotValues[maxVariables + 2];
};

// Empties column k of the working copy where the elimination left something, and records how in
// the plan, when one is given.
void clearColumn(WorkingCopy& copy, int k, EliminationPlan* plan = nullptr) {
  IndexSet& rows = copy.writtenRows[k];
  const IndexRuns runs(rows);
  if (plan) planClear(*plan, k, runs);
  if (rows.empty()) return;
  double* column = copy.columns[k];
  for (int j = 0; j < runs.count; ++j) clearRun(column, runs.first[j], runs.last[j]);
  rows.clear();
}

// Empties what the last elimination left in the working copy.
void clearWorkingCopy(WorkingCopy& copy) {
  // After a replay, which clears by its plan, every column is empty already.
  for (int k = 0; k <= copy.lastColumn; ++k) {
    if (!copy.writtenRows[k].empty()) clearColumn(copy, k);
  }
}

void startMarks(Elimination& e) {
  e.activeCount = 0;
  for (int k = 0; k <= e.n + 1; ++k) {
    e.nonzero[k].clear();
    e.negativeZero[k].clear();
  }
  for (int r = 0; r <= e.n; ++r) e.rowPattern[r].clear();
  e.columnsWithNegativeZero.clear();
}

// Copies the marked entries of rows 1..n. The assembly only adds to entries that start at +0,
// which never gives −0, so none of them is −0.
void copyMarked(Elimination& e, const SystemMatrix& matrix) {
  const IndexSet columns = IndexSet::range(1, e.n + 1);
  for (int r = 1; r <= e.n; ++r) {
    const IndexSet marked = matrix.written(r) & columns;
    e.rowPattern[r] = marked;
    e.activeCount += marked.size();
    marked.forEach([&](int c) {
      e.a[c][r] = matrix[r][c];
      e.nonzero[c].insert(r);
      e.writtenRows[c].insert(r);
    });
  }
}

void swapMembership(IndexSet& set, int i, int l) {
  if (set.contains(i) != set.contains(l)) {
    set.words[i >> 6] ^= uint64_t{1} << (i & 63);
    set.words[l >> 6] ^= uint64_t{1} << (l & 63);
  }
}

// Exchanges rows i and l over columns 1..n+1, as the plain elimination does.
void exchangeRows(Elimination& e, int i, int l) {
  for (int k = 1; k <= e.n + 1; ++k) {
    std::swap(e.a[k][i], e.a[k][l]);
    swapMembership(e.writtenRows[k], i, l);
    swapMembership(e.nonzero[k], i, l);
    swapMembership(e.negativeZero[k], i, l);
  }
  std::swap(e.rowPattern[i], e.rowPattern[l]);
}

// Divides the pivot row by p right of the pivot, and returns the columns divided (those that
// may hold something other than +0). Sets finite to whether p and the divided values are, and
// underflowed to whether a positive pivot gave a quotient of −0, which only a quotient that
// underflows can give (no row that was never a pivot row holds −0). A negative pivot turns the
// +0 of its row into −0 (in the columns it adds to zeros) and may do so with any divided entry
// that is +0: those are marked as possibly −0 whatever their values, so that the marks follow
// from the pattern and the pivot's sign alone.
IndexSet dividePivotRow(Elimination& e, int i, double p, const IndexSet& right, IndexSet& zeros,
                        bool& finite, bool& underflowed) {
  const IndexSet present = e.rowPattern[i] & right;
  const bool negative = p < 0;
  finite = std::isfinite(p);
  underflowed = false;
  int count = 0;
  present.forEach([&](int k) {
    const double y = e.a[k][i] / p;
    e.a[k][i] = y;
    e.pivotColumns[count] = k;
    e.pivotValues[count] = y;
    ++count;
    finite = finite && std::isfinite(y);
    const bool negativeZero = std::signbit(y) && y == 0;
    underflowed = underflowed || (negativeZero && !negative);
    if (negative || negativeZero) {
      e.negativeZero[k].insert(i);
      e.columnsWithNegativeZero.insert(k);
    }
  });
  e.pivotCount = count;
  zeros.clear();
  if (negative) {
    zeros = right.without(present);
    zeros.forEach([&](int k) {
      e.a[k][i] = -0.0;
      e.writtenRows[k].insert(i);
      e.negativeZero[k].insert(i);
      e.columnsWithNegativeZero.insert(k);
    });
  }
  return present;
}

// Marks rows of column k as updated.
void addRows(Elimination& e, int k, const IndexSet& rows) {
  e.activeCount -= e.nonzero[k].size();
  e.nonzero[k] |= rows;
  e.activeCount += e.nonzero[k].size();
  e.writtenRows[k] |= rows;
}

// Every row but the pivot's, every column right of the pivot: the plain elimination's step.
// Column done is updated already over the rows of doneRows.
void updateInFull(Elimination& e, int i, const IndexSet& right, int done = 0,
                  const IndexSet& doneRows = IndexSet{}) {
  IndexSet rows = IndexSet::range(1, e.n);
  rows.erase(i);
  const double* multipliers = e.a[i];
  right.forEach([&](int k) {
    double* column = e.a[k];
    const double y = column[i];
    for (int r = 1; r <= e.n; ++r) {
      if (r != i && !(k == done && doneRows.contains(r)))
        column[r] -= eliminationProduct(multipliers[r], y);
    }
    addRows(e, k, rows);
  });
  for (int r = i + 1; r <= e.n; ++r) e.rowPattern[r] |= right;
}

// The rows to update, in spans of consecutive rows: the runs of the rows whose multiplier may
// be nonzero, where two runs with a short gap between them make one span, as starting a loop
// costs more than a few updates with a zero multiplier (which are the plain elimination's
// operations too). The pivot row is never in a span.
struct Spans {
  int count = 0;
  int first[IndexSet::capacity / 2];
  int last[IndexSet::capacity / 2];
};

constexpr int shortGap = 8;

void spansOf(const IndexSet& rows, int pivot, Spans& spans) {
  for (int w = 0; w < 2; ++w) {
    uint64_t bits = rows.words[w];
    while (bits != 0) {
      const int start = std::countr_zero(bits);
      const int length = std::countr_one(bits >> start);
      const int from = w * 64 + start, to = from + length - 1;
      int* end = spans.count > 0 ? &spans.last[spans.count - 1] : nullptr;
      if (end && from - *end - 1 <= shortGap && !(*end < pivot && pivot < from)) {
        *end = to;
      } else {
        spans.first[spans.count] = from;
        spans.last[spans.count] = to;
        ++spans.count;
      }
      bits = start + length >= 64 ? 0 : bits & (~uint64_t{0} << (start + length));
    }
  }
}

IndexSet rowsOf(const Spans& spans) {
  IndexSet rows{};
  for (int q = 0; q < spans.count; ++q) rows |= IndexSet::range(spans.first[q], spans.last[q]);
  return rows;
}

// The updates of the pivot row's divided columns over the spans, column by column. The first
// column's pass also checks the multipliers; when one is not finite it stops there and returns
// false, with that column updated over the spans and the others not.
bool updatePivotColumns(Elimination& e, int i, const IndexSet& rows, const Spans& spans,
                        const IndexSet& divided, const IndexSet& below) {
  const int count = e.pivotCount;
  const double* multipliers = e.a[i];
  bool finite = true;
  if (count > 0) {
    double* column = e.a[e.pivotColumns[0]];
    for (int q = 0; q < spans.count; ++q) {
      finite =
          updateRunChecking(column, multipliers, e.pivotValues[0], spans.first[q], spans.last[q]) &&
          finite;
    }
  } else {
    for (int q = 0; q < spans.count && finite; ++q)
      finite = runFinite(multipliers, spans.first[q], spans.last[q]);
  }
  if (!finite) return false;
  for (int j = 1; j < count; ++j) {
    double* column = e.a[e.pivotColumns[j]];
    const double y = e.pivotValues[j];
    for (int q = 0; q < spans.count; ++q)
      updateRun(column, multipliers, y, spans.first[q], spans.last[q]);
  }
  for (int j = 0; j < count; ++j) {
    addRows(e, e.pivotColumns[j], rows);
  }
  (rows & below).forEach([&](int r) { e.rowPattern[r] |= divided; });
  return true;
}

// The updates that the spans leave out and that may change an entry holding −0: their product
// is a zero, and x − (−0) turns x = −0 into +0. They are decided from the marks alone, so that
// they can be recorded: an update is skipped when its product is +0 for sure (both factors +0),
// and its entry's −0 mark dropped when the product is −0 for sure (a multiplier of +0 and a
// pivot-row entry of −0, which only a negative pivot writes); otherwise the update is made, as
// the plain elimination makes it, and the mark stays.
void updateNegativeZeros(Elimination& e, int i, double p, const IndexSet& right,
                         const IndexSet& divided, const Spans& spans, EliminationPlan& plan) {
  const IndexSet columns = e.columnsWithNegativeZero & right;
  if (columns.empty()) return;
  const double* multipliers = e.a[i];
  const IndexSet updated = rowsOf(spans);
  // The rows whose multiplier is +0 for sure.
  const IndexSet zeroMultipliers =
      IndexSet::range(1, e.n).without(e.nonzero[i]).without(e.negativeZero[i]);
  columns.forEach([&](int k) {
    double* column = e.a[k];
    IndexSet targets = e.negativeZero[k];
    targets.erase(i);
    // In a divided column the rows of the spans are updated already, and the pivot-row entry
    // may be anything; in the others it is +0, or −0 after a negative pivot.
    const bool isDivided = divided.contains(k);
    if (isDivided) targets = targets.without(updated);
    const bool zeroPivotRowEntry = !isDivided;
    const bool negativeZeroPivotRowEntry = zeroPivotRowEntry && p < 0;
    targets.forEach([&](int r) {
      const bool zeroMultiplier = zeroMultipliers.contains(r);
      if (zeroMultiplier && zeroPivotRowEntry && !negativeZeroPivotRowEntry) return;
      column[r] -= multipliers[r] * column[i];
      planZeroUpdate(plan, i, r, k);
      if (zeroMultiplier && negativeZeroPivotRowEntry) e.negativeZero[k].erase(r);
    });
    if (e.negativeZero[k].empty()) e.columnsWithNegativeZero.erase(k);
  });
}

// Whether the active part of step i, columns i..n+1 over rows 1..n, has filled in: at least half
// of its entries may be nonzero, over at least denseMinimumColumns columns. From there on the
// dense elimination, which makes every update, is faster than the one that skips the zero ones.
constexpr int denseMinimumColumns = 12;

bool filledIn(const Elimination& e, int i) {
  const int columns = e.n + 2 - i;
  return columns >= denseMinimumColumns && 2 * e.activeCount >= columns * e.n;
}

// Copies the right-hand side column back, the solution.
void copyBack(const Elimination& e, SystemMatrix& matrix) {
  const int rhs = e.n + 1;
  for (int r = 1; r <= e.n; ++r) matrix.storeSolution(r, e.a[rhs][r]);
}

// A small system: the plain elimination's operations in place, a row at a time so that the
// updates run through consecutive memory two entries at a time. For a few variables the
// bookkeeping of the sparse elimination costs more than the updates it skips.
// recording: the steps go into record too (a copy of its own, so that the other has no call in
// its loop).
template <bool recording>
[[gnu::noinline]] int solveDense(SystemMatrix& matrix, SingularPivot& singular,
                                 RightHandSideSteps* record) {
  const int n = matrix.variableCount();
  auto m = matrix.rowsForElimination();
  for (int i = 1; i <= n; ++i) {
    double p;
    int l;
    searchPivotRow(m, i, n, p, l);
    if (l != i) std::swap_ranges(m[i] + 1, m[i] + n + 2, m[l] + 1);
    if (isSingularPivot(p)) {
      singular = {p, i};
      return 1;
    }
    if constexpr (recording) recordStepOfRows(*record, i, l, p, m);
    double* pivotRow = m[i];
    for (int k = i + 1; k <= n + 1; ++k) pivotRow[k] = pivotRow[k] / p;
    for (int r = 1; r <= n; ++r) {
      if (r == i) continue;
      double* row = m[r];
      const double f = row[i];
      if (f != f) {
        for (int k = i + 1; k <= n + 1; ++k) row[k] -= f;  // the product of a NaN f is f
      } else {
        updateRun(row, pivotRow, f, i + 1, n + 1);
      }
    }
  }
  return 0;
}

}  // namespace

void FastSolver::setThreads(int count) {
  workers.setCount(count > 0 ? count : defaultDenseThreads());
}

void FastSolver::countDense(int n, int from) {
  const long long steps = n + 1 - from;
  counts.denseUpdates += (n - 1) * steps * (steps + 1) / 2;
  ++counts.denseEliminations;
}

void FastSolver::setReuseUnchanged(bool reuse) {
  reuseUnchanged = reuse;
  coefficients.forget();
  steps.valid = false;
}

int FastSolver::solve(SystemMatrix& matrix, SingularPivot& singular) {
  if (!reuseUnchanged) return solveWhole(matrix, singular, nullptr);
  const CoefficientMemory::Check check = coefficients.check(matrix);
  if (check == CoefficientMemory::Check::same && steps.valid &&
      steps.generation == coefficients.generation()) {
    ++counts.solves;
    ++counts.rightHandSideOnly;
    solveRightHandSide(matrix);
    return 0;
  }
  // The steps are recorded once the coefficients have come twice in a row: then the next
  // system is likely to bring them a third time.
  if (check != CoefficientMemory::Check::same) return solveWhole(matrix, singular, nullptr);
  beginSteps(steps, matrix.variableCount());
  const int status = solveWhole(matrix, singular, &steps);
  if (status == 0) endSteps(steps, coefficients.generation());
  steps.recording = false;
  return status;
}

void FastSolver::setChooseByFill(bool choose) {
  chooseByFill = choose;
  for (Pattern& p : inPlacePatterns) p.n = -1;
}

// A small system is eliminated in place unless the plan recorded for its entries in use pays; a
// pattern not met before goes the sparse way once, which records its plan and judges it.
bool FastSolver::inPlacePays(const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  if (!chooseByFill || n < inPlaceAlwaysBelow) return true;
  if (planMatches(plan, matrix)) return false;
  // Columns 1..n+1 of at most 33 fit in the first word.
  const uint64_t columns = IndexSet::range(1, n + 1).words[0];
  for (const Pattern& p : inPlacePatterns) {
    if (p.n != n) continue;
    uint64_t differ = 0;
    for (int r = 1; r <= n; ++r) differ |= (matrix.written(r).words[0] & columns) ^ p.rows[r];
    if (differ == 0) return true;
  }
  return false;
}

// After a small system's elimination the sparse way: a plan that does not pay is dropped, and its
// pattern kept among those eliminated in place.
void FastSolver::judgePlan() {
  const long long n = plan.n;
  if (!plan.valid || n > denseSolverLimit) return;
  if (static_cast<long long>(planCostFactor) * plan.updates < (n - 1) * n * (n + 1) / 2) return;
  Pattern& p = inPlacePatterns[nextPattern];
  nextPattern = (nextPattern + 1) % keptPatterns;
  p.n = static_cast<int>(n);
  for (int r = 1; r <= n; ++r) p.rows[r] = plan.marks[r].words[0];
  plan.valid = false;
}

int FastSolver::solveWhole(SystemMatrix& matrix, SingularPivot& singular,
                           RightHandSideSteps* record) {
  if (matrix.variableCount() <= denseSolverLimit && inPlacePays(matrix)) {
    ++counts.solves;
    return record ? solveDense<true>(matrix, singular, record)
                  : solveDense<false>(matrix, singular, nullptr);
  }
  const int status = solveSparseWay(matrix, singular, record);
  if (matrix.variableCount() <= denseSolverLimit) judgePlan();
  return status;
}

int FastSolver::solveSparseWay(SystemMatrix& matrix, SingularPivot& singular,
                               RightHandSideSteps* record) {
  ++counts.solves;
  const long long n = matrix.variableCount();
  counts.fullUpdates += (n - 1) * n * (n + 1) / 2;
  clearWorkingCopy(copy);
  if (replayPlan(plan, copy, matrix, basicRegistersOnly, record, &workers)) {
    ++counts.replays;
    if (plan.denseFrom <= n) countDense(static_cast<int>(n), plan.denseFrom);
    return 0;
  }
  if (record) beginSteps(*record, matrix.variableCount());
  return eliminate(matrix, singular, record);
}

void FastSolver::solveRightHandSide(SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  double x[maxVariables + 2];
  for (int r = 1; r <= n; ++r) x[r] = matrix[r][n + 1];
  replayRightHandSide(steps, x);
  for (int r = 1; r <= n; ++r) matrix.storeSolution(r, x[r]);
}

int FastSolver::solveSparse(SystemMatrix& matrix, SingularPivot& singular) {
  ++counts.solves;
  clearWorkingCopy(copy);
  if (replayPlan(plan, copy, matrix, basicRegistersOnly)) {
    ++counts.replays;
    return 0;
  }
  return eliminate(matrix, singular, nullptr);
}

int FastSolver::eliminate(SystemMatrix& matrix, SingularPivot& singular,
                          RightHandSideSteps* record) {
  copy.lastColumn = matrix.variableCount() + 1;
  Elimination e;
  e.a = copy.columns;
  e.n = matrix.variableCount();
  e.writtenRows = copy.writtenRows.data();
  const int n = e.n;
  startMarks(e);
  beginPlan(plan, matrix);
  copyMarked(e, matrix);

  IndexSet right = IndexSet::range(1, n + 1);  // the columns right of the pivot
  IndexSet below = IndexSet::range(1, n);      // the rows below it
  for (int i = 1; i <= n; ++i) {
    if (filledIn(e, i)) {
      // Every entry of the columns left may be written from here on.
      for (int k = i; k <= n + 1; ++k) copy.writtenRows[k] = IndexSet::range(1, n);
      if (eliminateDense(e.a, n, i, singular, basicRegistersOnly, record, &workers) != 0) {
        abandonPlan(plan);
        copyBack(e, matrix);
        return 1;
      }
      planDense(plan, i);
      countDense(n, i);
      const IndexRuns none(IndexSet{});
      for (int k = i; k <= n; ++k) {
        copy.writtenRows[k].clear();
        planClear(plan, k, none);
      }
      break;
    }
    right.erase(i);
    below.erase(i);
    double p;
    int l;
    searchPivot(e.a[i], i, n, p, l);  // every row from i to n
    if (l != i) exchangeRows(e, i, l);
    if (isSingularPivot(p)) {
      abandonPlan(plan);
      copyBack(e, matrix);
      singular = {p, i};
      return 1;
    }
    bool finite, underflowed;
    IndexSet zeros;
    const IndexSet divided = dividePivotRow(e, i, p, right, zeros, finite, underflowed);
    IndexSet rows = e.nonzero[i];
    rows.erase(i);
    Spans spans;
    spansOf(rows, i, spans);
    // A step that met a value that is not finite, or a quotient that underflowed to −0, went as
    // those values made it go: it cannot be replayed.
    if (!finite || underflowed) abandonPlan(plan);
    planStep(plan, i, l, p < 0, e.pivotColumns, e.pivotCount, zeros, spans.first, spans.last,
             spans.count);
    if (!finite) {
      updateInFull(e, i, right);
    } else if (!updatePivotColumns(e, i, rows, spans, divided, below)) {
      abandonPlan(plan);
      updateInFull(e, i, right, e.pivotColumns[0], rowsOf(spans));
    } else if (!e.columnsWithNegativeZero.empty()) {
      updateNegativeZeros(e, i, p, right, divided, spans, plan);
    }
    if (record) [[unlikely]]
      recordStep(*record, i, l, p, e.a[i]);
    // After its step a column is never read again but for the result, the right-hand side;
    // emptied now, while it is in the cache, it needs no clearing before the next system.
    clearColumn(copy, i, plan.recording ? &plan : nullptr);
    e.activeCount -= e.nonzero[i].size();
  }
  copyBack(e, matrix);
  clearColumn(copy, n + 1, plan.recording ? &plan : nullptr);
  endPlan(plan);
  return 0;
}
