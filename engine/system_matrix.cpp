// Clearing the matrix by its marks.
#include "engine/system_matrix.h"

void SystemMatrix::clear(int variables) {
  for (int r = 0; r <= maxVariables; ++r) {
    if (marks[r].empty()) continue;
    marks[r].forEach([&](int c) { values[r][c] = 0.0; });
    marks[r].clear();
  }
  n = variables;
}

SystemMatrix::Row* SystemMatrix::rowsForElimination() {
  const IndexSet block = IndexSet::range(1, n + 1);
  for (int r = 1; r <= n; ++r) marks[r] |= block;
  return values;
}
