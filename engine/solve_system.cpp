// Solving with the chosen solver.
#include "engine/solve_system.h"

#include <cassert>

#include "engine/fast_solver.h"
#include "engine/reference_solver.h"
#include "engine/sparse_solver.h"

int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, Solver solver,
                SingularPivot& singular) {
  // The choice below tests only for reference, so sparse would otherwise go to the fast solver
  // unnoticed.
  assert(solver != Solver::sparse);
  return solver == Solver::reference ? solveSystemReference(matrix, singular)
                                     : fastSolver.solve(matrix, singular);
}

int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, SparseSolver& sparseSolver,
                Solver solver, SingularPivot& singular) {
  // Sparse is taken here, so the overload without a sparse solver never receives the value it
  // asserts against; the chosen solver's return code passes through unchanged.
  return solver == Solver::sparse ? sparseSolver.solve(matrix, singular)
                                  : solveSystem(matrix, fastSolver, solver, singular);
}
