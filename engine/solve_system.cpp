// Solving with the chosen solver.
#include "engine/solve_system.h"

#include "engine/fast_solver.h"
#include "engine/reference_solver.h"

int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, Solver solver,
                SingularPivot& singular) {
  return solver == Solver::reference ? solveSystemReference(matrix, singular)
                                     : fastSolver.solve(matrix, singular);
}
