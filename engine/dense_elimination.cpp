// The dense elimination, in blocks of sixteen steps. A block first takes its own columns, the
// panel, through its steps as the plain elimination does (pivot search, exchange over the panel,
// division, update of every other row): its first eight steps on its first eight columns, which
// pass those steps on to the other eight at once as below, then its last eight. Every later
// column then receives the block's steps at once. The exchanges come first: a step exchanges
// its own row with one below it, which no earlier step of the block treats apart from the
// others, and the panel's multipliers stand in the rows' final places. Then the pivot rows of
// the block among themselves, row by row across the columns; then every other row, whose entry
// takes the block's updates one after the other in a register. Each entry gets the plain
// elimination's operations on the same operands in the same order; only the order between
// entries changes.
//
// The product of an update is the plain elimination's f·y, except for a NaN multiplier f, which is
// the product itself (see eliminationProduct): a step whose multipliers hold a NaN updates its
// panel by that rule, and its block's later columns step by step.
#include "engine/dense_elimination.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/dense_workers.h"
#include "engine/elimination.h"
#include "engine/elimination_kernels.h"
#include "engine/right_hand_side_steps.h"
#include "engine/solve_system.h"

namespace {

using namespace elimination;

using Columns = double (*)[maxVariables + 2];

// Steps per block: sixteen updates per entry of the later columns between its load and its
// store. The block's own columns are taken through its first eight steps, then receive them at
// once in the second eight columns, which are then taken through the last eight steps.
constexpr int blockSteps = 16;
constexpr int panelSteps = 8;

struct Block {
  int first;  // the block's first step
  int end;    // one past the last step whose updates later columns receive
  int swaps;  // the exchanges they receive: those of steps first .. first+swaps-1
  int pivotRows[blockSteps];
  double pivots[blockSteps];
};

#define ALWAYS_INLINE [[gnu::always_inline]] inline

// Vectors never pass by value: the wide registers change how a function would take them.
ALWAYS_INLINE void loadQuad(DoubleQuad& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

ALWAYS_INLINE void storeQuad(double* p, const DoubleQuad& v) {
  std::memcpy(p, &v, sizeof v);
}

// column[first..last] −= eliminationProduct(multipliers[r], y), four rows at a time.
ALWAYS_INLINE void updateRunExact(double* __restrict column, const double* __restrict multipliers,
                                  double y, int first, int last) {
  const DoubleQuad factor = {y, y, y, y};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    DoubleQuad f, x;
    std::memcpy(&f, multipliers + r, sizeof f);
    std::memcpy(&x, column + r, sizeof x);
    DoubleQuad product = f * factor;
    product = f != f ? f : product;
    x -= product;
    std::memcpy(column + r, &x, sizeof x);
  }
  for (; r <= last; ++r) column[r] -= eliminationProduct(multipliers[r], y);
}

ALWAYS_INLINE bool runHasNan(const double* x, int first, int last) {
  UnsignedBitsQuad nan = {0, 0, 0, 0};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    DoubleQuad v;
    std::memcpy(&v, x + r, sizeof v);
    nan |= (UnsignedBitsQuad)(v != v);
  }
  bool found = (nan[0] | nan[1] | nan[2] | nan[3]) != 0;
  for (; r <= last; ++r) found = found || std::isnan(x[r]);
  return found;
}

// Steps from..end-1 of the block on its columns up to end-1, the exchanges on all of them.
// Returns 1 at a singular pivot, with the block cut before that step (its exchange included).
// Sets nan to whether the multipliers of these steps (each step's column once the step is
// reached) hold a NaN; the updates of a step whose multipliers hold none take the plain product,
// the others the NaN rule.
ALWAYS_INLINE int factorSteps(Columns a, int n, Block& b, int from, int end, bool& nan,
                              SingularPivot& singular) {
  nan = false;
  for (int s = from; s < end; ++s) {
    double p;
    int l;
    searchPivotWide(a[s], s, n, p, l);  // every row from s to n
    b.pivotRows[s - b.first] = l;
    b.swaps = s - b.first + 1;
    if (l != s) {
      for (int k = b.first; k < end; ++k) std::swap(a[k][s], a[k][l]);
    }
    if (isSingularPivot(p)) {
      singular = {p, s};
      b.end = s;
      return 1;
    }
    b.pivots[s - b.first] = p;
    const double* multipliers = a[s];
    const bool stepNan = runHasNan(multipliers, 1, n);
    nan = nan || stepNan;
    int k = s + 1;
    if (!stepNan) {
      for (; k + 1 < end; k += 2) {
        double* column = a[k];
        double* other = a[k + 1];
        const double y = column[s] / p, z = other[s] / p;
        column[s] = y;
        other[s] = z;
        updateRunTwoWide(column, other, multipliers, y, z, 1, s - 1);
        updateRunTwoWide(column, other, multipliers, y, z, s + 1, n);
      }
    }
    for (; k < end; ++k) {
      double* column = a[k];
      const double y = column[s] / p;
      column[s] = y;
      updateRunExact(column, multipliers, y, 1, s - 1);
      updateRunExact(column, multipliers, y, s + 1, n);
    }
  }
  return 0;
}

ALWAYS_INLINE void applyExchanges(double* column, const Block& b) {
  for (int t = 0; t < b.swaps; ++t) {
    const int s = b.first + t, l = b.pivotRows[t];
    if (l != s) std::swap(column[s], column[l]);
  }
}

// The block's steps on one later column, step by step: the way for a panel with a NaN
// multiplier, and for the right-hand side when a pivot of the block is singular.
ALWAYS_INLINE void updateColumnStepByStep(Columns a, int n, const Block& b, int k) {
  double* column = a[k];
  applyExchanges(column, b);
  for (int s = b.first; s < b.end; ++s) {
    const double y = column[s] / b.pivots[s - b.first];
    column[s] = y;
    updateRunExact(column, a[s], y, 1, s - 1);
    updateRunExact(column, a[s], y, s + 1, n);
  }
}

// The pivot rows' entries of the later columns, for step first+t and column firstColumn+j, laid
// out by rows so that the pivot rows' part runs across the columns, four at a time (the rows are
// padded to a multiple of four with zeros): entries[t][j] as the block's steps leave them, and
// divided[t][j] as step first+t divided them, the values its updates of the other rows take.
constexpr int paddedColumns = (maxVariables + 2 + 3) / 4 * 4;

struct PivotRows {
  alignas(32) double entries[blockSteps][paddedColumns];
  alignas(32) double divided[blockSteps][paddedColumns];
};

// Rows of 4·R consecutive rows, C consecutive later columns from column j on: each entry takes
// the block's updates in its register.
template <int R, int C>
ALWAYS_INLINE void updateTile(Columns a, const Block& b, const PivotRows& rows, int firstColumn,
                              int j, int r) {
  // Whole loops over the tile, unrolled, so that its vectors live in registers.
  DoubleQuad x[R][C];
#pragma GCC unroll 4
  for (int c = 0; c < C; ++c) {
#pragma GCC unroll 4
    for (int q = 0; q < R; ++q) loadQuad(x[q][c], a[firstColumn + j + c] + r + 4 * q);
  }
  const int steps = b.end - b.first;
  for (int t = 0; t < steps; ++t) {
    const double* multipliers = a[b.first + t] + r;
    DoubleQuad f[R];
#pragma GCC unroll 4
    for (int q = 0; q < R; ++q) loadQuad(f[q], multipliers + 4 * q);
#pragma GCC unroll 4
    for (int c = 0; c < C; ++c) {
      const double v = rows.divided[t][j + c];
      const DoubleQuad y = {v, v, v, v};
#pragma GCC unroll 4
      for (int q = 0; q < R; ++q) x[q][c] -= f[q] * y;
    }
  }
#pragma GCC unroll 4
  for (int c = 0; c < C; ++c) {
#pragma GCC unroll 4
    for (int q = 0; q < R; ++q) storeQuad(a[firstColumn + j + c] + r + 4 * q, x[q][c]);
  }
}

// The same for single rows.
template <int C>
ALWAYS_INLINE void updateRow(Columns a, const Block& b, const PivotRows& rows, int firstColumn,
                             int j, int r) {
  double x[C];
  for (int c = 0; c < C; ++c) x[c] = a[firstColumn + j + c][r];
  const int steps = b.end - b.first;
  for (int t = 0; t < steps; ++t) {
    const double f = a[b.first + t][r];
    for (int c = 0; c < C; ++c) x[c] -= f * rows.divided[t][j + c];
  }
  for (int c = 0; c < C; ++c) a[firstColumn + j + c][r] = x[c];
}

// Rows first..last of C later columns from column j on.
template <int R, int C>
ALWAYS_INLINE void updateRows(Columns a, const Block& b, const PivotRows& rows, int firstColumn,
                              int j, int first, int last) {
  int r = first;
  for (; r + 4 * R - 1 <= last; r += 4 * R) updateTile<R, C>(a, b, rows, firstColumn, j, r);
  if constexpr (R > 1) {
    for (; r + 3 <= last; r += 4) updateTile<1, C>(a, b, rows, firstColumn, j, r);
  }
  for (; r <= last; ++r) updateRow<C>(a, b, rows, firstColumn, j, r);
}

template <int R, int C>
ALWAYS_INLINE void updateOtherRows(Columns a, int n, const Block& b, const PivotRows& rows,
                                   int firstColumn, int j) {
  updateRows<R, C>(a, b, rows, firstColumn, j, 1, b.first - 1);
  updateRows<R, C>(a, b, rows, firstColumn, j, b.end, n);
}

// The exchanges of the block on the later columns, and their pivot rows' entries into rows.
ALWAYS_INLINE void takePivotRows(Columns a, const Block& b, PivotRows& rows, int firstColumn,
                                 int count) {
  const int steps = b.end - b.first;
  for (int j = 0; j < count; ++j) {
    double* column = a[firstColumn + j];
    applyExchanges(column, b);
    for (int t = 0; t < steps; ++t) rows.entries[t][j] = column[b.first + t];
  }
  for (int t = 0; t < steps; ++t) {
    for (int j = count; j % 4 != 0; ++j) rows.entries[t][j] = 0.0;
  }
}

// The pivot rows of the block among themselves: each is divided once the steps before it have
// updated it, and then updates the other pivot rows, above it and below, four columns at a time
// while the divided values are in a register.
template <int Steps>
ALWAYS_INLINE void eliminatePivotRows(Columns a, const Block& b, PivotRows& rows, int count,
                                      int steps) {
  if constexpr (Steps > 0) steps = Steps;
  for (int t = 0; t < steps; ++t) {
    const double p = b.pivots[t];
    const DoubleQuad divisor = {p, p, p, p};
    DoubleQuad factors[blockSteps];
    for (int u = 0; u < steps; ++u) {
      const double f = a[b.first + t][b.first + u];
      factors[u] = DoubleQuad{f, f, f, f};
    }
    for (int j = 0; j < count; j += 4) {
      DoubleQuad y;
      loadQuad(y, rows.entries[t] + j);
      y = y / divisor;
      storeQuad(rows.entries[t] + j, y);
      storeQuad(rows.divided[t] + j, y);
      // f·y as the plain elimination writes it: f is not a NaN.
      for (int u = 0; u < steps; ++u) {
        if (u == t) continue;
        DoubleQuad x;
        loadQuad(x, rows.entries[u] + j);
        x -= factors[u] * y;
        storeQuad(rows.entries[u] + j, x);
      }
    }
  }
}

ALWAYS_INLINE void putPivotRows(Columns a, const Block& b, const PivotRows& rows, int firstColumn,
                                int count) {
  const int steps = b.end - b.first;
  for (int j = 0; j < count; ++j) {
    double* column = a[firstColumn + j];
    for (int t = 0; t < steps; ++t) column[b.first + t] = rows.entries[t][j];
  }
}

// Every other row of the later columns, three columns at a time.
template <int R>
ALWAYS_INLINE void updateOtherRowsOfAll(Columns a, int n, const Block& b, const PivotRows& rows,
                                        int firstColumn, int count) {
  constexpr int C = 3;
  int j = 0;
  for (; j + C <= count; j += C) updateOtherRows<R, C>(a, n, b, rows, firstColumn, j);
  if (count - j == 2) updateOtherRows<R, 2>(a, n, b, rows, firstColumn, j);
  if (count - j == 1) updateOtherRows<R, 1>(a, n, b, rows, firstColumn, j);
}

// The block's steps on the columns firstColumn..lastColumn, its multipliers holding no NaN.
template <int R>
ALWAYS_INLINE void updateLaterColumns(Columns a, int n, const Block& b, int firstColumn,
                                      int lastColumn) {
  const int count = lastColumn + 1 - firstColumn;
  PivotRows rows;
  takePivotRows(a, b, rows, firstColumn, count);
  const int steps = b.end - b.first;
  if (steps == blockSteps) {
    eliminatePivotRows<blockSteps>(a, b, rows, count, steps);
  } else if (steps == panelSteps) {
    eliminatePivotRows<panelSteps>(a, b, rows, count, steps);
  } else {
    eliminatePivotRows<0>(a, b, rows, count, steps);
  }
  putPivotRows(a, b, rows, firstColumn, count);
  updateOtherRowsOfAll<R>(a, n, b, rows, firstColumn, count);
}

// The block's steps on the columns firstColumn..lastColumn, the fast way or, when its
// multipliers hold a NaN, step by step.
template <int R>
ALWAYS_INLINE void updateColumns(Columns a, int n, const Block& b, int firstColumn, int lastColumn,
                                 bool nan) {
  if (nan) {
    for (int k = firstColumn; k <= lastColumn; ++k) updateColumnStepByStep(a, n, b, k);
  } else {
    updateLaterColumns<R>(a, n, b, firstColumn, lastColumn);
  }
}

// The later columns of a block shared among threads, in chunks of sharedChunkColumns columns
// numbered by their place in the matrix (chunk k: columns k·6+1 .. k·6+6, within the block's
// later ones), so that each thread keeps its columns from block to block.
constexpr int sharedChunkColumns = 6;

struct LaterColumns {
  Columns a;
  int n;
  const Block* b;
  int first, last;
};

template <int R>
ALWAYS_INLINE void updateLaterColumnsChunk(void* data, int chunk) {
  const LaterColumns& job = *static_cast<const LaterColumns*>(data);
  const int from = std::max(job.first, chunk * sharedChunkColumns + 1);
  const int to = std::min(job.last, (chunk + 1) * sharedChunkColumns);
  if (from <= to) updateLaterColumns<R>(job.a, job.n, *job.b, from, to);
}

void updateLaterColumnsBasic(void* data, int chunk) {
  updateLaterColumnsChunk<1>(data, chunk);
}

WIDE_REGISTERS void updateLaterColumnsWide(void* data, int chunk) {
  updateLaterColumnsChunk<2>(data, chunk);
}

// Below sharedMinimumRows rows or sharedMinimumColumns later columns a block's job is shorter
// than the barrier and the columns' way between cores take: it stays on one thread.
constexpr int sharedMinimumRows = 48;
constexpr int sharedMinimumColumns = 18;

bool shared(const DenseWorkers* workers, int n, int columns) {
  return workers && workers->count() > 1 && n >= sharedMinimumRows &&
         columns >= sharedMinimumColumns;
}

// The block's steps into the record, as one group: its multipliers stand in the rows where its
// exchanges left them, as the later columns receive them.
void recordBlock(RightHandSideSteps& record, Columns a, const Block& b, bool nan) {
  if (nan) {
    record.recording = false;
  } else {
    recordGroup(record, b.first, b.end, b.pivotRows, b.pivots, a);
  }
}

template <int R>
ALWAYS_INLINE int eliminateBlocks(Columns a, int n, int from, SingularPivot& singular,
                                  RightHandSideSteps* record, DenseWorkers* workers) {
  for (int first = from; first <= n; first += blockSteps) {
    const int last = std::min(first + blockSteps, n + 1);  // one past the block's last step
    const int middle = std::min(first + panelSteps, last);
    Block b;
    b.first = first;
    b.end = middle;
    b.swaps = 0;
    bool nan;
    if (factorSteps(a, n, b, first, middle, nan, singular) != 0) {
      updateColumnStepByStep(a, n, b, n + 1);
      return 1;
    }
    if (middle < last) {
      updateColumns<R>(a, n, b, middle, last - 1, nan);
      b.end = last;
      bool secondNan;
      if (factorSteps(a, n, b, middle, last, secondNan, singular) != 0) {
        updateColumnStepByStep(a, n, b, n + 1);
        return 1;
      }
      nan = nan || secondNan;
    }
    if (record) recordBlock(*record, a, b, nan);
    if (!nan && shared(workers, n, n + 2 - last)) {
      LaterColumns job{a, n, &b, last, n + 1};
      workers->run(R == 1 ? updateLaterColumnsBasic : updateLaterColumnsWide, &job,
                   (last - 1) / sharedChunkColumns, n / sharedChunkColumns + 1);
    } else {
      updateColumns<R>(a, n, b, last, n + 1, nan);
    }
    for (int k = b.first; k < last; ++k) clearRunWide(a[k], 1, n);
  }
  return 0;
}

// Two rows of vectors per tile with the wide registers (six accumulators, the multipliers and a
// pivot-row value: twelve of the sixteen registers), one with the basic ones, where each vector
// takes two registers.
int eliminateBasic(Columns a, int n, int from, SingularPivot& singular, RightHandSideSteps* record,
                   DenseWorkers* workers) {
  return eliminateBlocks<1>(a, n, from, singular, record, workers);
}

WIDE_REGISTERS int eliminateWide(Columns a, int n, int from, SingularPivot& singular,
                                 RightHandSideSteps* record, DenseWorkers* workers) {
  return eliminateBlocks<2>(a, n, from, singular, record, workers);
}

}  // namespace

int eliminateDense(double (*a)[maxVariables + 2], int n, int from, SingularPivot& singular,
                   bool basicRegistersOnly, RightHandSideSteps* record, DenseWorkers* workers) {
  const bool wide = WIDE_REGISTERS_PRESENT && !basicRegistersOnly;
  return wide ? eliminateWide(a, n, from, singular, record, workers)
              : eliminateBasic(a, n, from, singular, record, workers);
}
