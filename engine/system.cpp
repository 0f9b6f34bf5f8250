// The stamp primitives.
#include "engine/system.h"

// Whatever these stamps add to row a they take from row b in the same column, so each column's
// changes cancel.
void stampTransconductance(SystemMatrix& matrix, int a, int b, int c, int d, double g) {
  matrix.entry(a, c) += g;
  matrix.entry(b, d) += g;
  matrix.entry(a, d) -= g;
  matrix.entry(b, c) -= g;
}

void stampCurrent(SystemMatrix& matrix, int a, int b, double i) {
  const int rhs = matrix.rightHandSideColumn();
  matrix.entry(a, rhs) -= i;
  matrix.entry(b, rhs) += i;
}
