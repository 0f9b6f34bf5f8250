// The sparse mode's solver: the marked entries of rows and columns 1..n by columns for KLU,
// analysed once per pattern, refactored per system, factored anew on trouble, and the reference
// elimination for what KLU cannot be trusted with.
#include "engine/sparse_solver.h"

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
}

void SparseSolver::startRun(bool reuseUnchanged) {
  release();
  counts = {};
  reuse = reuseUnchanged;
  coefficients.forget();
}

bool SparseSolver::patternMatches(const SystemMatrix& matrix) const {
  const int n = matrix.variableCount();
  if (!symbolic || n != size) return false;
  const IndexSet variables = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    const IndexSet marked = matrix.written(r) & variables;
    if (marked.words[0] != patternRows[r].words[0] || marked.words[1] != patternRows[r].words[1])
      return false;
  }
  return true;
}

bool SparseSolver::analyse(const SystemMatrix& matrix) {
  release();
  if (!commonReady) {
    klu_defaults(&common);
    commonReady = true;
  }
  const int n = matrix.variableCount();
  const IndexSet variables = IndexSet::range(1, n);
  std::array<IndexSet, maxVariables + 1> columnRows{};
  for (int r = 1; r <= n; ++r) {
    patternRows[r] = matrix.written(r) & variables;
    patternRows[r].forEach([&](int c) { columnRows[c].insert(r); });
  }
  int entries = 0;
  for (int c = 1; c <= n; ++c) {
    columnStarts[c - 1] = entries;
    columnRows[c].forEach([&](int r) { rowIndices[entries++] = r - 1; });
  }
  columnStarts[n] = entries;
  ++counts.analyses;
  symbolic = klu_analyze(n, columnStarts, rowIndices, &common);
  if (!symbolic) return false;
  size = n;
  return true;
}

void SparseSolver::gatherValues(const SystemMatrix& matrix) {
  for (int j = 0; j < size; ++j) {
    for (int p = columnStarts[j]; p < columnStarts[j + 1]; ++p)
      values[p] = matrix[rowIndices[p] + 1][j + 1];
  }
}

bool SparseSolver::refactor() {
  ++counts.refactorisations;
  return klu_refactor(columnStarts, rowIndices, values, symbolic, numeric, &common) &&
         common.status == KLU_OK;
}

bool SparseSolver::factor() {
  if (numeric) klu_free_numeric(&numeric, &common);
  ++counts.factorisations;
  numeric = klu_factor(columnStarts, rowIndices, values, symbolic, &common);
  return numeric && common.status == KLU_OK;
}

namespace {

// Whether two positive magnitudes are within sparsePivotShift of each other; false for any that
// is not a number.
bool near(double a, double b) {
  return a <= b * sparsePivotShift && b <= a * sparsePivotShift;
}

}  // namespace

// Written so that a growth or an estimate that is not a number (from entries that are not
// finite) counts as trouble. fresh: the factors were just made with pivots of their own.
bool SparseSolver::trustworthy(bool fresh) {
  if (!klu_rcond(symbolic, numeric, &common)) return false;
  if (!(common.rcond >= sparseMinimumRcond)) return false;
  const double* diagonal = static_cast<const double*>(numeric->Udiag);
  double smallest = INFINITY;
  for (int k = 0; k < size; ++k) {
    const double magnitude = std::fabs(diagonal[k]);
    if (!(magnitude >= smallest)) smallest = magnitude;
  }
  if (!fresh && near(smallest, checkedSmallestPivot) && near(common.rcond, checkedRcond))
    return true;
  ++counts.growthChecks;
  if (!klu_rgrowth(columnStarts, rowIndices, values, symbolic, numeric, &common)) return false;
  if (!(common.rgrowth >= sparseMinimumGrowth)) return false;
  checkedSmallestPivot = smallest;
  checkedRcond = common.rcond;
  return true;
}

int SparseSolver::solve(SystemMatrix& matrix, SingularPivot& singular) {
  ++counts.solves;
  const int n = matrix.variableCount();
  CoefficientMemory::Check check = CoefficientMemory::Check::stale;
  if (reuse && n > 0) check = coefficients.check(matrix);
  const bool unchanged = check == CoefficientMemory::Check::same && factorsKept &&
                         factorsGeneration == coefficients.generation() && n == size;
  if (unchanged) {
    ++counts.rightHandSideOnly;
  } else {
    factorsKept = false;
    const bool ready = n > 0 && (patternMatches(matrix) || analyse(matrix));
    if (ready) gatherValues(matrix);
    // A zero pivot in the refactorisation leaves the factors meaningless: they are made again.
    const bool factored =
        ready && ((numeric && refactor() && trustworthy(false)) || (factor() && trustworthy(true)));
    if (!factored) {
      ++counts.referenceSolves;
      return solveSystemReference(matrix, singular);
    }
    // The factors are of the coefficients the memory holds now, unless it did not look at them.
    factorsKept = check != CoefficientMemory::Check::stale;
    factorsGeneration = coefficients.generation();
  }
  for (int r = 1; r <= n; ++r) rightHandSide[r - 1] = matrix[r][n + 1];
  if (!klu_solve(symbolic, numeric, n, 1, rightHandSide, &common)) {
    ++counts.referenceSolves;
    factorsKept = false;
    return solveSystemReference(matrix, singular);
  }
  for (int r = 1; r <= n; ++r) matrix.storeSolution(r, rightHandSide[r - 1]);
  return 0;
}
