// Solving with the chosen solver.
#include "engine/solve_system.h"

#include "base/log.h"
#include "engine/fast_solver.h"
#include "engine/reference_solver.h"

int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, Solver solver, Log& log,
                int stepIndex) {
  double pivot = 0;
  const int status = solver == Solver::reference ? solveSystemReference(matrix, pivot)
                                                 : fastSolver.solve(matrix, pivot);
  if (status != 0) logLine(log, "Sistema singular. Pivot=%g na análise # %d", pivot, stepIndex);
  return status;
}
