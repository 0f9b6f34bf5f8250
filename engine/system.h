// The linear system of modified nodal analysis, rebuilt at every Newton iteration: the matrix,
// the three solution vectors that carry the variables between iterations and time points, the
// two stamp primitives through which the elements add themselves, and the solver.
//
// Row r is the equation of variable r; column c its coefficient; column n+1 (n = variableCount)
// the right-hand side. Row and column 0 belong to ground: stamps write into them like any other,
// so element code never tests for ground, and the solver never reads them.
#pragma once

#include <array>

#include "circuit/circuit_tables.h"

struct SystemState {
  double systemMatrix[maxVariables + 1][maxVariables + 2];
  std::array<double, maxVariables + 1> solution;  // the iterate; after acceptance, the point
  std::array<double, maxVariables + 1> previousSolution;  // the point accepted before
  std::array<double, maxVariables + 1> olderSolution;     // the point accepted two steps back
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

// Gauss-Jordan elimination with partial pivoting over rows and columns 1..n. Returns 0 with
// variable r in systemMatrix[r][n+1]; returns 1 for a pivot below 1e-12 in magnitude (or not a
// number), after logging it with the step index. The rest of the matrix is meaningless after it.
int solveSystem(Program& program);

// The plain elimination, kept as the reference that any faster solver must match bit for bit.
int solveSystemReference(Program& program);
