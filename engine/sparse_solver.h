// The sparse LU solver of the sparse mode: KLU factors the matrix over the entries the assembly
// wrote, straight into its compressed columns or marked in the dense matrix. A pattern is
// analysed once and again only when an entry outside it is written; every system is refactored
// with the pivots of the last full factorisation, factored anew when that looks unsafe, and left
// to the reference elimination when even a new factorisation finds it singular or
// ill-conditioned. Not bit for bit the exact solvers' results: within rounding of them.
#pragma once

#include <suitesparse/klu.h>

#include <array>

#include "circuit/circuit_tables.h"
#include "engine/coefficient_memory.h"
#include "engine/compressed_matrix.h"
#include "engine/index_set.h"

class SystemMatrix;
struct SingularPivot;

// Below this reciprocal condition estimate (klu_rcond's: the smallest pivot of U over the largest,
// every row scaled to its largest entry) a factorisation is not trusted. The examples and the
// benchmark circuits stay above 1e-10 (the diode bridge: reverse-biased diodes beside the 200 S
// of a capacitor), while a system singular but for rounding gives 1e-14 or less; 1e-11 keeps a
// factor of ten below the one and three decades above the other.
constexpr double sparseMinimumRcond = 1e-11;
// Below this reciprocal pivot growth (klu_rgrowth) the entries of U have outgrown those of the
// matrix a millionfold, six of the sixteen digits spent: the pivots kept from an earlier system
// no longer suit this one, and the circuits' own factorisations stay near 1.
constexpr double sparseMinimumGrowth = 1e-6;
// The condition estimate and the growth (a pass over every entry of the factors and the matrix)
// are measured after each new factorisation, and after a refactorisation only when its pivots
// have moved: when the smallest or the largest magnitude on U's diagonal (a pass over it alone,
// made every time) differs from the last measured one's by more than this factor either way, or
// when the estimate then measured lay within this factor squared of sparseMinimumRcond, as a
// refactorisation whose pivots stay put may move the estimate by that much.
constexpr double sparsePivotShift = 10;
// How a factorisation scales the rows to choose its pivots: each by its largest entry (KLU's
// default). Refactorisations, which keep those pivots, scale nothing.
constexpr int factorisationScale = 2;

class SparseSolver {
 public:
  SparseSolver() = default;
  SparseSolver(const SparseSolver&) = delete;
  SparseSolver& operator=(const SparseSolver&) = delete;
  ~SparseSolver();

  // Solves the system of the matrix. Returns 0 with variable r in the right-hand side column of
  // row r; returns 1 for a system that the reference elimination, to which KLU left it, found
  // singular, with its pivot and column in singular. The matrix must be as an assembly left it:
  // cleared, then written through its entries.
  int solve(SystemMatrix& matrix, SingularPivot& singular);

  // What the sparse mode's stamps write into (engine/compressed_matrix.h): the columns of the
  // pattern analysed last, in the places KLU factors them from.
  CompressedMatrix& compressedMatrix() { return compressed; }
  // Solves the system just assembled into compressedMatrix(), whose clear() was given matrix:
  // returns as solve() does, the solution in matrix's right-hand side column.
  int solveCompressed(SystemMatrix& matrix, SingularPivot& singular);

  // Begins a run: frees the analysis and factors of the last one, so that the first system is
  // analysed afresh, and counts from zero. With reuseUnchanged, a system whose coefficients are
  // bitwise those of the last one factored is solved with the factors as they are.
  void startRun(bool reuseUnchanged = false);

  // How the systems since the last start were solved.
  struct Statistics {
    long long solves;
    long long analyses;           // klu_analyze of a new pattern
    long long factorisations;     // klu_factor, choosing the pivots
    long long refactorisations;   // klu_refactor with the pivots of the last factorisation
    long long referenceSolves;    // left to the reference elimination
    long long rightHandSideOnly;  // the last factors, the coefficients being the same
    long long growthChecks;       // klu_rgrowth
  };
  const Statistics& statistics() const { return counts; }

 private:
  int solveDense(SystemMatrix& matrix, SingularPivot& singular);
  bool patternCovers(const SystemMatrix& matrix) const;
  bool analyse(const SystemMatrix& matrix);
  bool unchanged(CoefficientMemory::Check check, int n);
  void keepFactors(CoefficientMemory::Check check);
  bool factored();
  bool refactor();
  bool factor();
  bool trustworthy(bool fresh);
  void measureRowScales();
  int solveRightHandSide(SystemMatrix& matrix, SingularPivot& singular, bool compressedSystem);
  void release();

  klu_common common;
  bool commonReady = false;
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;

  // The analysed pattern: its size and, per row 1..size, the columns 1..size in it. Within a
  // run a pattern only grows: an entry that an assembly leaves out is a zero of it.
  int size = 0;
  std::array<IndexSet, maxVariables + 1> patternRows;
  // The pattern by columns, numbered from 0 as KLU counts: column j's rows are
  // rowIndices[columnStarts[j] .. columnStarts[j + 1] - 1], in increasing order. Its values are
  // the compressed matrix's.
  int columnStarts[maxVariables + 1];
  int rowIndices[maxVariables * maxVariables];
  unsigned analysisNumber = 0;  // of the pattern analysed last, counted over the solver's life
  CompressedMatrix compressed;
  double rightHandSide[maxVariables];
  double rowScales[maxVariables];  // for the condition estimate of a refactorisation

  Statistics counts{};
  bool reuse = false;
  CoefficientMemory coefficients;
  // The coefficients the factors are of, as the memory counts them (none: 0 with no factors).
  bool factorsKept = false;
  unsigned factorsGeneration = 0;
  // The smallest and largest pivot magnitudes (of the rows as they are) and the condition
  // estimate when they were last measured.
  double checkedSmallestPivot = 0;
  double checkedLargestPivot = 0;
  double checkedRcond = 0;
};
