// Stamp primitives, the clearing of the system and the plain Gauss-Jordan solver, the reference
// that the fast solver must match bit for bit.
#include "engine/system.h"

#include <algorithm>
#include <cmath>

#include "app/log.h"
#include "app/program.h"
#include "engine/elimination_kernels.h"
#include "engine/fast_solver.h"

void stampTransconductance(Program& program, int a, int b, int c, int d, double g) {
  auto& m = program.system.systemMatrix;
  auto& written = program.system.written;
  m[a][c] += g;
  m[b][d] += g;
  m[a][d] -= g;
  m[b][c] -= g;
  written[a].insert(c);
  written[a].insert(d);
  written[b].insert(c);
  written[b].insert(d);
}

void stampCurrent(Program& program, int a, int b, double i) {
  auto& m = program.system.systemMatrix;
  auto& written = program.system.written;
  const int rhs = program.circuit.variableCount + 1;
  m[a][rhs] -= i;
  m[b][rhs] += i;
  written[a].insert(rhs);
  written[b].insert(rhs);
}

double& systemEntry(Program& program, int row, int column) {
  program.system.written[row].insert(column);
  return program.system.systemMatrix[row][column];
}

void clearSystem(Program& program) {
  SystemState& system = program.system;
  auto& m = system.systemMatrix;
  if (system.untrackedCount > 0) {
    const int n = system.untrackedCount;
    for (int r = 0; r <= n; ++r) elimination::clearRun(m[r], 0, n + 1);
    system.untrackedCount = 0;
  }
  // The marks of a row cover every entry that assembly or elimination may have left other than
  // +0, in whatever run wrote them.
  for (int r = 0; r <= maxVariables; ++r) {
    if (system.written[r].empty()) continue;
    system.written[r].forEach([&](int c) { m[r][c] = 0.0; });
    system.written[r].clear();
  }
  system.assemblyTracked = true;
}

void logSingularSystem(Program& program, double pivot) {
  logLine(program, "Sistema singular. Pivot=%g na análise # %d", pivot, program.run.stepIndex);
}

int solveSystem(Program& program) {
  if (program.system.solver == Solver::reference) return solveSystemReference(program);
  return solveSystemFast(program);
}

int solveSystemReference(Program& program) {
  auto& m = program.system.systemMatrix;
  const int n = program.circuit.variableCount;
  // It writes rows and columns 1..n+1 without marking them.
  program.system.untrackedCount = std::max(program.system.untrackedCount, n);
  program.system.assemblyTracked = false;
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
    if (!(std::fabs(p) >= singularPivotThreshold)) {
      logSingularSystem(program, p);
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
