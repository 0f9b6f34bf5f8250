// The plain elimination, column by column from the right-hand side down to the pivot's.
#include "engine/reference_solver.h"

#include "engine/elimination.h"
#include "engine/solve_system.h"
#include "engine/system_matrix.h"

int solveSystemReference(SystemMatrix& matrix, SingularPivot& singular) {
  const int n = matrix.variableCount();
  auto m = matrix.rowsForElimination();
  for (int i = 1; i <= n; ++i) {
    double p;
    int l;
    searchPivotRow(m, i, n, p, l);
    // Exchanging equations does not reorder the variables, so the exchange is not recorded.
    if (l != i) {
      for (int k = 1; k <= n + 1; ++k) {
        double t = m[i][k];
        m[i][k] = m[l][k];
        m[l][k] = t;
      }
    }
    if (isSingularPivot(p)) {
      singular = {p, i};
      return 1;
    }
    // From the right-hand side down to the column after the pivot. Column i is neither divided
    // nor cleared: later passes only read columns to the right of their own pivot.
    for (int k = n + 1; k > i; --k) {
      m[i][k] = m[i][k] / p;
      const double pivotRow = m[i][k];
      for (int r = 1; r <= n; ++r) {
        if (r != i) m[r][k] -= eliminationProduct(m[r][i], pivotRow);
      }
    }
  }
  return 0;
}
