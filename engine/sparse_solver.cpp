// The sparse mode's solver: the entries of rows and columns 1..n by columns for KLU, analysed
// once per pattern, refactored per system, factored anew on trouble, and the reference
// elimination for what KLU cannot be trusted with.
#include "engine/sparse_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/reference_solver.h"
#include "engine/solve_system.h"
#include "engine/system_matrix.h"

SparseSolver::~SparseSolver() {
  release();
}

void SparseSolver::release() {
  if (numeric) klu_free_numeric(&numeric, &common);
  if (symbolic) klu_free_symbolic(&symbolic, &common);
  size = 0;
  factorsKept = false;
  compressed.forget();
}

void SparseSolver::startRun(bool reuseUnchanged) {
  release();
  counts = {};
  reuse = reuseUnchanged;
  coefficients.forget();
}

bool SparseSolver::patternCovers(const SystemMatrix& matrix) const {
  const int n = matrix.variableCount();
  if (!symbolic || n != size) return false;
  const IndexSet variables = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    if (!(matrix.written(r) & variables).without(patternRows[r]).empty()) return false;
  }
  return true;
}

bool SparseSolver::analyse(const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  // The pattern of the same size grows by the entries written: one that comes and goes (a
  // transistor in and out of cut-off, a junction's terminals swapped) is analysed once.
  const bool grows = symbolic && n == size;
  const IndexSet variables = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    const IndexSet marked = matrix.written(r) & variables;
    patternRows[r] = grows ? patternRows[r] | marked : marked;
  }
  release();
  if (!commonReady) {
    klu_defaults(&common);
    common.scale = factorisationScale;
    commonReady = true;
  }
  std::array<IndexSet, maxVariables + 1> columnRows{};
  for (int r = 1; r <= n; ++r) patternRows[r].forEach([&](int c) { columnRows[c].insert(r); });
  int entries = 0;
  for (int c = 1; c <= n; ++c) {
    columnStarts[c - 1] = entries;
    columnRows[c].forEach([&](int r) { rowIndices[entries++] = r - 1; });
  }
  columnStarts[n] = entries;
  ++counts.analyses;
  ++analysisNumber;
  symbolic = klu_analyze(n, columnStarts, rowIndices, &common);
  if (!symbolic) return false;
  size = n;
  compressed.map(n, columnStarts, rowIndices);
  return true;
}

bool SparseSolver::refactor() {
  ++counts.refactorisations;
  // The pivots are those a factorisation chose on rows scaled to their largest entries; the
  // refactorisation scales nothing (which leaves the factors as stable, the rounding aside) and
  // saves a pass over the entries and a division for each, and for each row of every solve.
  common.scale = -1;
  const bool done =
      klu_refactor(columnStarts, rowIndices, compressed.values(), symbolic, numeric, &common) &&
      common.status == KLU_OK;
  common.scale = factorisationScale;
  return done;
}

bool SparseSolver::factor() {
  if (numeric) klu_free_numeric(&numeric, &common);
  ++counts.factorisations;
  numeric = klu_factor(columnStarts, rowIndices, compressed.values(), symbolic, &common);
  return numeric && common.status == KLU_OK;
}

namespace {

// Whether two positive magnitudes are within sparsePivotShift of each other; false for any that
// is not a number.
bool near(double a, double b) {
  return a <= b * sparsePivotShift && b <= a * sparsePivotShift;
}

}  // namespace

// The largest magnitude in each row of the system, 1 for a row of zeros, as KLU scales them.
void SparseSolver::measureRowScales() {
  std::fill(rowScales, rowScales + size, 0.0);
  // Row by row of each column, the values and their rows side by side.
  const double* values = compressed.values();
  const int* rows = rowIndices;
  for (const double* end = values + columnStarts[size]; values != end; ++values, ++rows) {
    double& scale = rowScales[*rows];
    scale = std::max(scale, std::fabs(*values));  // without a branch that the values decide
  }
  for (int r = 0; r < size; ++r)
    if (rowScales[r] == 0) rowScales[r] = 1;
}

namespace {

// The smallest and largest of the magnitudes of pivots, pivot k divided by the scale of its row
// or multiplied by it (no scales: neither): scales[pivotRows[k]] for scales by row, scales[k]
// without pivotRows, for scales in the pivots' order (KLU's Rs after a factorisation); false
// when one is 0 or not a number.
bool pivotRange(const double* pivots, int n, const int* pivotRows, const double* scales,
                bool divide, double& smallest, double& largest) {
  smallest = INFINITY;
  largest = 0;
  for (int k = 0; k < n; ++k) {
    double magnitude = std::fabs(pivots[k]);
    if (scales) {
      const double scale = scales[pivotRows ? pivotRows[k] : k];
      magnitude = divide ? magnitude / scale : magnitude * scale;
    }
    if (!(magnitude > 0)) return false;
    smallest = std::min(smallest, magnitude);
    largest = std::max(largest, magnitude);
  }
  return true;
}

}  // namespace

// Written so that a growth or an estimate that is not a number (from entries that are not
// finite) counts as trouble. fresh: the factors were just made with pivots of their own, of the
// rows scaled to their largest entries (KLU's Rs); a refactorisation's are of the rows as they
// are.
bool SparseSolver::trustworthy(bool fresh) {
  const double* pivots = static_cast<const double*>(numeric->Udiag);
  const int* pivotRows = numeric->Pnum;
  // The pivots of the rows as they are, in a pass without a division: a refactorisation whose
  // pivots all lie within sparsePivotShift of those last measured has not moved them, and keeps
  // what was measured then. A factorisation leaves the scales of its rows in the order of its
  // pivots, and its pivots, new ones, leave nothing measured to compare with until they are.
  if (fresh) checkedRcond = 0;
  double smallest, largest;
  if (!pivotRange(pivots, size, nullptr, fresh ? numeric->Rs : nullptr, false, smallest, largest))
    return false;
  if (!fresh && near(smallest, checkedSmallestPivot) && near(largest, checkedLargestPivot) &&
      checkedRcond >= sparseMinimumRcond * sparsePivotShift * sparsePivotShift)
    return true;
  // The condition estimate: the smallest pivot of U over the largest, every row scaled to its
  // largest entry (klu_rcond's definition); after a refactorisation each pivot is divided by the
  // largest entry of its row.
  double scaledSmallest, scaledLargest;
  if (!fresh) measureRowScales();
  pivotRange(pivots, size, pivotRows, fresh ? nullptr : rowScales, true, scaledSmallest,
             scaledLargest);
  const double rcond = scaledSmallest / scaledLargest;
  if (!(rcond >= sparseMinimumRcond)) return false;
  ++counts.growthChecks;
  if (!klu_rgrowth(columnStarts, rowIndices, compressed.values(), symbolic, numeric, &common))
    return false;
  if (!(common.rgrowth >= sparseMinimumGrowth)) return false;
  checkedSmallestPivot = smallest;
  checkedLargestPivot = largest;
  checkedRcond = rcond;
  return true;
}

// A zero pivot in the refactorisation leaves the factors meaningless: they are made again.
bool SparseSolver::factored() {
  return (numeric && refactor() && trustworthy(false)) || (factor() && trustworthy(true));
}

bool SparseSolver::unchanged(CoefficientMemory::Check check, int n) {
  const bool same = check == CoefficientMemory::Check::same && factorsKept &&
                    factorsGeneration == coefficients.generation() && n == size;
  if (same) {
    ++counts.rightHandSideOnly;
  } else {
    factorsKept = false;
  }
  return same;
}

// The factors are of the coefficients the memory holds now, unless it did not look at them.
void SparseSolver::keepFactors(CoefficientMemory::Check check) {
  factorsKept = check != CoefficientMemory::Check::stale;
  factorsGeneration = coefficients.generation();
}

int SparseSolver::solveRightHandSide(SystemMatrix& matrix, SingularPivot& singular,
                                     bool compressedSystem) {
  const int n = size;
  if (!klu_solve(symbolic, numeric, n, 1, rightHandSide, &common)) {
    ++counts.referenceSolves;
    factorsKept = false;
    if (compressedSystem) compressed.addTo(matrix);
    return solveSystemReference(matrix, singular);
  }
  for (int r = 1; r <= n; ++r) matrix.storeSolution(r, rightHandSide[r - 1]);
  return 0;
}

int SparseSolver::solve(SystemMatrix& matrix, SingularPivot& singular) {
  ++counts.solves;
  return solveDense(matrix, singular);
}

int SparseSolver::solveDense(SystemMatrix& matrix, SingularPivot& singular) {
  const int n = matrix.variableCount();
  CoefficientMemory::Check check = CoefficientMemory::Check::stale;
  if (reuse && n > 0) check = coefficients.check(matrix);
  if (!unchanged(check, n)) {
    const bool ready = n > 0 && (patternCovers(matrix) || analyse(matrix));
    if (ready) compressed.gather(matrix);
    if (!ready || !factored()) {
      ++counts.referenceSolves;
      return solveSystemReference(matrix, singular);
    }
    keepFactors(check);
  }
  for (int r = 1; r <= n; ++r) rightHandSide[r - 1] = matrix[r][n + 1];
  return solveRightHandSide(matrix, singular, false);
}

int SparseSolver::solveCompressed(SystemMatrix& matrix, SingularPivot& singular) {
  ++counts.solves;
  const int n = compressed.variableCount();
  // Entries outside the pattern, or none analysed: the dense matrix takes the whole system, and
  // the pattern that holds it is analysed.
  if (compressed.spilled() || compressed.mappedSize() != n || n != size || n == 0) {
    compressed.addTo(matrix);
    return solveDense(matrix, singular);
  }
  CoefficientMemory::Check check = CoefficientMemory::Check::stale;
  if (reuse) check = coefficients.check(compressed.values(), columnStarts[n], analysisNumber);
  if (!unchanged(check, n)) {
    if (!factored()) {
      ++counts.referenceSolves;
      compressed.addTo(matrix);
      return solveSystemReference(matrix, singular);
    }
    keepFactors(check);
  }
  std::copy(compressed.rightHandSide(), compressed.rightHandSide() + n, rightHandSide);
  return solveRightHandSide(matrix, singular, true);
}
