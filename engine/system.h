// The linear system of modified nodal analysis, rebuilt at every Newton iteration: the matrix,
// the three solution vectors that carry the variables between iterations and time points, the
// two stamp primitives through which the elements add themselves, and the solver.
//
// Row r is the equation of variable r; column c its coefficient; column n+1 (n = variableCount)
// the right-hand side. Row and column 0 belong to ground: stamps write into them like any other,
// so element code never tests for ground, and the solver never reads them.
#pragma once

#include <array>
#include <cmath>

#include "circuit/circuit_tables.h"
#include "engine/fast_solver.h"
#include "engine/index_set.h"

// Which elimination solveSystem runs. The fast one is the default; the reference is the plain
// elimination, kept for checking a result.
enum class Solver { fast, reference };

struct SystemState {
  double systemMatrix[maxVariables + 1][maxVariables + 2];
  std::array<double, maxVariables + 1> solution;  // the iterate; after acceptance, the point
  std::array<double, maxVariables + 1> previousSolution;  // the point accepted before
  std::array<double, maxVariables + 1> olderSolution;     // the point accepted two steps back

  Solver solver;

  // The entries written since the last clearSystem, by row: stamps and elimination mark what
  // they write, so that a clear touches only those and the fast solver knows every other entry
  // to be +0.
  std::array<IndexSet, maxVariables + 1> written;
  // Set by clearSystem: every write since went through the marking writers below.
  bool assemblyTracked;
  // Rows 0..untrackedCount and columns 0..untrackedCount+1 may hold anything: the reference
  // solver, the dense elimination of a small system, or whoever filled the matrix directly,
  // writes without marking (0: nothing of that).
  int untrackedCount;

  FastSolverState fast;
};

// An element through which a current g·(v_c − v_d) flows from node a to node b:
//          c    d
//     a [ +g   −g ]
//     b [ −g   +g ]
// The four updates are made in the order [a][c], [b][d], [a][d], [b][c].
void stampTransconductance(Program& program, int a, int b, int c, int d, double g);

// A current source driving i from node a through the source to node b:
// right-hand side of row a −= i, of row b += i.
void stampCurrent(Program& program, int a, int b, double i);

// Marks systemMatrix[row][column] as written and returns it, for a stamp that adds to an entry
// directly rather than through the two primitives above.
double& systemEntry(Program& program, int row, int column);

// Sets to +0 rows 0..n, columns 0..n+1 of the matrix (n = variableCount), touching only the
// entries written since the last clear, and starts tracking the writes of a new assembly.
void clearSystem(Program& program);

// Below this magnitude a pivot counts as zero: an absolute threshold, whatever the size of the
// other entries.
constexpr double singularPivotThreshold = 1e-12;

// The product f·y of an elimination update. The two operands are not interchangeable when both
// are NaN (the processor returns the first operand's NaN, and a compiler may put either first):
// a NaN f gives f itself, so that both solvers come out with the same bits whatever code they
// are compiled to.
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

// Logs the singular system with its pivot and the step index, for either solver.
void logSingularSystem(Program& program, double pivot);

// Gauss-Jordan elimination with partial pivoting over rows and columns 1..n. Returns 0 with
// variable r in systemMatrix[r][n+1]; returns 1 for a pivot below 1e-12 in magnitude (or not a
// number), after logging it with the step index. The rest of the matrix is meaningless after it.
// Runs the solver that program.system.solver selects.
int solveSystem(Program& program);

// The plain elimination, kept as the reference that any faster solver must match bit for bit.
int solveSystemReference(Program& program);
