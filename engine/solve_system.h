// The solve of one Newton iteration with the solver a run has chosen.
#pragma once

class FastSolver;
class SparseSolver;
class SystemMatrix;

// Which solver solves the systems of a run. The fast one is the default; the reference is the
// plain elimination, kept for checking a result. Both give the same bits. The sparse one (KLU,
// the user's choice) gives the same results within rounding.
enum class Solver { fast, reference, sparse };

// Where a singular system stopped: the pivot, below 1e-12 in magnitude or not a number, and its
// column, the variable the system cannot be solved for.
struct SingularPivot {
  double pivot;
  int column;
};

// Solves the system of the matrix with the solver chosen (fast keeps its plans in fastSolver).
// Returns 0 with variable r in the right-hand side column of row r; returns 1 for a singular
// system, with where it stopped in singular. Only the exact solvers: not Solver::sparse.
int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, Solver solver,
                SingularPivot& singular);
// The same with any solver; sparse keeps its analysis and factors in sparseSolver.
int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, SparseSolver& sparseSolver,
                Solver solver, SingularPivot& singular);
