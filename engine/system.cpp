// Stamp primitives and the dense Gauss-Jordan solver of the system.
#include "engine/system.h"

#include <cmath>

#include "app/log.h"
#include "app/program.h"

namespace {

// Below this magnitude a pivot counts as zero: an absolute threshold, whatever the size of the
// other entries.
constexpr double singularPivot = 1e-12;

}  // namespace

void stampTransconductance(Program& program, int a, int b, int c, int d, double g) {
  auto& m = program.system.systemMatrix;
  m[a][c] += g;
  m[b][d] += g;
  m[a][d] -= g;
  m[b][c] -= g;
}

void stampCurrent(Program& program, int a, int b, double i) {
  auto& m = program.system.systemMatrix;
  const int rhs = program.circuit.variableCount + 1;
  m[a][rhs] -= i;
  m[b][rhs] += i;
}

int solveSystem(Program& program) {
  return solveSystemReference(program);
}

int solveSystemReference(Program& program) {
  auto& m = program.system.systemMatrix;
  const int n = program.circuit.variableCount;
  for (int i = 1; i <= n; ++i) {
    // Pivot search: strictly greater keeps the upper row on ties. Written as a failed "not
    // greater" so that a NaN entry is taken (and then gives way to the next row, whose
    // comparison with it fails too); the singularity test below catches a NaN left as pivot.
    double p = 0.0;
    int l = i;
    for (int r = i; r <= n; ++r) {
      if (!(std::fabs(m[r][i]) <= std::fabs(p))) {
        p = m[r][i];
        l = r;
      }
    }
    // Exchanging equations does not reorder the variables, so the exchange is not recorded.
    if (l != i) {
      for (int k = 1; k <= n + 1; ++k) {
        double t = m[i][k];
        m[i][k] = m[l][k];
        m[l][k] = t;
      }
    }
    if (!(std::fabs(p) >= singularPivot)) {
      logLine(program, "Sistema singular. Pivot=%g na análise # %d", p, program.run.stepIndex);
      return 1;
    }
    // From the right-hand side down to the column after the pivot. Column i is neither divided
    // nor cleared: later passes only read columns to the right of their own pivot.
    for (int k = n + 1; k > i; --k) {
      m[i][k] = m[i][k] / p;
      const double pivotRow = m[i][k];
      for (int r = 1; r <= n; ++r) {
        if (r != i) m[r][k] -= m[r][i] * pivotRow;
      }
    }
  }
  return 0;
}
