// The linear system of modified nodal analysis, rebuilt at every Newton iteration: the matrix,
// the three solution vectors that carry the variables between iterations and time points, and
// the two stamp primitives through which the elements add themselves.
#pragma once

#include <array>

#include "circuit/circuit_tables.h"
#include "engine/system_matrix.h"

struct SystemState {
  SystemMatrix systemMatrix;
  std::array<double, maxVariables + 1> solution;  // the iterate; after acceptance, the point
  std::array<double, maxVariables + 1> previousSolution;  // the point accepted before
  std::array<double, maxVariables + 1> olderSolution;     // the point accepted two steps back
};

// An element through which a current g·(v_c − v_d) flows from node a to node b:
//          c    d
//     a [ +g   −g ]
//     b [ −g   +g ]
// The four updates are made in the order [a][c], [b][d], [a][d], [b][c]. Inline, as every stamp
// calls it at every assembly; Matrix is the system's matrix or a recording writer over it.
template <class Matrix>
inline void stampTransconductance(Matrix& matrix, int a, int b, int c, int d, double g) {
  matrix.entry(a, c) += g;
  matrix.entry(b, d) += g;
  matrix.entry(a, d) -= g;
  matrix.entry(b, c) -= g;
}

// A current source driving i from node a through the source to node b:
// right-hand side of row a −= i, of row b += i.
template <class Matrix>
inline void stampCurrent(Matrix& matrix, int a, int b, double i) {
  const int rhs = matrix.rightHandSideColumn();
  matrix.entry(a, rhs) -= i;
  matrix.entry(b, rhs) += i;
}
