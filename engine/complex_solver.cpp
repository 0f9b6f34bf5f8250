// The complex solver: the pattern by columns for KLU, analysed once; per system a refactorisation
// (or a new factorisation on trouble) and a solve, and the dense elimination for what KLU cannot
// be trusted with.
#include "engine/complex_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/sparse_solver.h"

ComplexSolver::~ComplexSolver() {
  release();
}

void ComplexSolver::release() {
  if (numeric) klu_z_free_numeric(&numeric, &common);
  if (symbolic) klu_free_symbolic(&symbolic, &common);
}

void ComplexSolver::setPattern(int n, const std::vector<MatrixPlace>& entries) {
  release();
  counts = {};
  size = n;
  places = entries;
  if (!commonReady) {
    klu_defaults(&common);
    commonReady = true;
  }
  // Counted by column, then placed by column and, within one, by row.
  std::vector<int> order(entries.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const MatrixPlace &p = entries[static_cast<size_t>(a)], &q = entries[static_cast<size_t>(b)];
    return p.column != q.column ? p.column < q.column : p.row < q.row;
  });
  columnStarts.assign(static_cast<size_t>(n) + 1, 0);
  rowIndices.resize(entries.size());
  slots.resize(entries.size());
  interleaved.assign(2 * entries.size(), 0.0);
  for (size_t s = 0; s < order.size(); ++s) {
    const MatrixPlace& p = entries[static_cast<size_t>(order[s])];
    rowIndices[s] = p.row - 1;
    slots[static_cast<size_t>(order[s])] = static_cast<int>(s);
    ++columnStarts[static_cast<size_t>(p.column)];
  }
  for (int j = 0; j < n; ++j) columnStarts[j + 1] += columnStarts[j];
  if (n > 0) symbolic = klu_analyze(n, columnStarts.data(), rowIndices.data(), &common);
}

bool ComplexSolver::refactor() {
  ++counts.refactorisations;
  return klu_z_refactor(columnStarts.data(), rowIndices.data(), interleaved.data(), symbolic,
                        numeric, &common) &&
         common.status == KLU_OK;
}

bool ComplexSolver::factor() {
  if (numeric) klu_z_free_numeric(&numeric, &common);
  ++counts.factorisations;
  numeric =
      klu_z_factor(columnStarts.data(), rowIndices.data(), interleaved.data(), symbolic, &common);
  return numeric && common.status == KLU_OK;
}

namespace {

bool near(double a, double b) {
  return a <= b * sparsePivotShift && b <= a * sparsePivotShift;
}

}  // namespace

// As the sparse mode's check: an estimate or a growth that is not a number counts as trouble.
bool ComplexSolver::trustworthy(bool fresh) {
  if (!klu_z_rcond(symbolic, numeric, &common)) return false;
  if (!(common.rcond >= sparseMinimumRcond)) return false;
  const double* diagonal = static_cast<const double*>(numeric->Udiag);
  double smallest = INFINITY;
  for (int k = 0; k < size; ++k) {
    const double magnitude = std::hypot(diagonal[2 * k], diagonal[2 * k + 1]);
    if (!(magnitude >= smallest)) smallest = magnitude;
  }
  if (!fresh && near(smallest, checkedSmallestPivot) && near(common.rcond, checkedRcond))
    return true;
  if (!klu_z_rgrowth(columnStarts.data(), rowIndices.data(), interleaved.data(), symbolic, numeric,
                     &common))
    return false;
  if (!(common.rgrowth >= sparseMinimumGrowth)) return false;
  checkedSmallestPivot = smallest;
  checkedRcond = common.rcond;
  return true;
}

int ComplexSolver::solve(const std::complex<double>* values, std::complex<double>* rightHandSide,
                         SingularPivot& singular) {
  ++counts.solves;
  if (size == 0) return 0;
  for (size_t k = 0; k < places.size(); ++k) {
    const size_t s = static_cast<size_t>(slots[k]);
    interleaved[2 * s] = values[k].real();
    interleaved[2 * s + 1] = values[k].imag();
  }
  const bool factored = symbolic && ((numeric && refactor() && trustworthy(false)) ||
                                     (factor() && trustworthy(true)));
  if (!factored) {
    if (numeric) klu_z_free_numeric(&numeric, &common);
    return solveDense(values, rightHandSide, singular);
  }
  // std::complex<double> is laid out as two doubles, real then imaginary: KLU's interleaving.
  if (!klu_z_solve(symbolic, numeric, size, 1, reinterpret_cast<double*>(rightHandSide), &common))
    return solveDense(values, rightHandSide, singular);
  return 0;
}

// Gauss-Jordan elimination with partial pivoting by rows, by magnitude, over the whole matrix;
// ties keep the upper row, and a pivot below 1e-12 in magnitude or not a number stops it.
int ComplexSolver::solveDense(const std::complex<double>* values,
                              std::complex<double>* rightHandSide, SingularPivot& singular) {
  ++counts.denseSolves;
  const int n = size, width = size + 1;
  std::vector<std::complex<double>> m(static_cast<size_t>(n) * width);
  auto at = [&](int r, int c) -> std::complex<double>& {
    return m[static_cast<size_t>(r) * width + c];
  };
  for (size_t k = 0; k < places.size(); ++k)
    at(places[k].row - 1, places[k].column - 1) += values[k];
  for (int r = 0; r < n; ++r) at(r, n) = rightHandSide[r];
  for (int i = 0; i < n; ++i) {
    int pivotRow = i;
    double largest = 0;
    std::complex<double> pivot = 0;
    for (int r = i; r < n; ++r) {
      const double magnitude = std::abs(at(r, i));
      if (!(magnitude <= largest)) {
        largest = magnitude;
        pivot = at(r, i);
        pivotRow = r;
      }
    }
    if (!(std::abs(pivot) >= 1e-12)) {
      singular = {std::abs(pivot), i + 1};
      return 1;
    }
    if (pivotRow != i)
      for (int c = i; c <= n; ++c) std::swap(at(i, c), at(pivotRow, c));
    for (int c = i + 1; c <= n; ++c) at(i, c) /= pivot;
    for (int r = 0; r < n; ++r) {
      if (r == i) continue;
      const std::complex<double> factor = at(r, i);
      if (factor == 0.0) continue;
      for (int c = i + 1; c <= n; ++c) at(r, c) -= factor * at(i, c);
    }
  }
  for (int r = 0; r < n; ++r) rightHandSide[r] = at(r, n);
  return 0;
}
