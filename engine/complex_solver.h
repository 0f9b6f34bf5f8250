// The complex linear systems of a frequency response, Y(ω)·x = b: one pattern of entries (the
// small-signal matrix's, the same at every frequency) whose values change with the frequency.
// KLU's complex routines solve them: the pattern is analysed once, the first system factored,
// every later one refactored with the pivots of the last factorisation and factored anew when
// that looks unsafe (a condition estimate below sparseMinimumRcond, or, when the pivots moved, a
// pivot growth below sparseMinimumGrowth, as the sparse mode judges its own). What KLU cannot be
// trusted with goes to a dense complex elimination with partial pivoting, whose verdict on a
// singular system (a pivot below 1e-12 in magnitude, as the real elimination's) stands.
#pragma once

#include <suitesparse/klu.h>

#include <complex>
#include <vector>

#include "engine/solve_system.h"

// An entry of the matrix: row and column, both 1..n.
struct MatrixPlace {
  int row, column;
};

class ComplexSolver {
 public:
  ComplexSolver() = default;
  ComplexSolver(const ComplexSolver&) = delete;
  ComplexSolver& operator=(const ComplexSolver&) = delete;
  ~ComplexSolver();

  // The systems to come: n variables, the entries of the matrix (each place once, in any order).
  // Forgets the factors of the systems before.
  void setPattern(int n, const std::vector<MatrixPlace>& entries);

  // Solves the system whose entry k has the value values[k] (in the order of setPattern's
  // entries), the right-hand side of row r in rightHandSide[r − 1], which receives the value of
  // variable r. Returns 0, or 1 for a singular system, with its pivot and column (the variable it
  // cannot be solved for) in singular.
  int solve(const std::complex<double>* values, std::complex<double>* rightHandSide,
            SingularPivot& singular);

  // How the systems since the last setPattern were solved.
  struct Statistics {
    long long solves;
    long long factorisations;    // klu_z_factor, choosing the pivots
    long long refactorisations;  // klu_z_refactor with the pivots of the last factorisation
    long long denseSolves;       // left to the dense elimination
  };
  const Statistics& statistics() const { return counts; }

 private:
  void release();
  bool refactor();
  bool factor();
  bool trustworthy(bool fresh);
  int solveDense(const std::complex<double>* values, std::complex<double>* rightHandSide,
                 SingularPivot& singular);

  klu_common common{};
  bool commonReady = false;
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;

  int size = 0;
  std::vector<MatrixPlace> places;
  // The matrix by columns, numbered from 0 as KLU counts them, its values interleaved (real,
  // imaginary); slots[k] is where entry k of the pattern stands.
  std::vector<int> columnStarts, rowIndices, slots;
  std::vector<double> interleaved;
  double checkedSmallestPivot = 0;
  double checkedRcond = 0;
  Statistics counts{};
};
