// The solve of one Newton iteration: the solver a run has chosen, and the report of a singular
// system.
#pragma once

class FastSolver;
class SystemMatrix;
struct Log;

// Which elimination solves the systems of a run. The fast one is the default; the reference is
// the plain elimination, kept for checking a result. Both give the same bits.
enum class Solver { fast, reference };

// Solves the system of the matrix with the solver chosen (fast keeps its plans in fastSolver).
// Returns 0 with variable r in the right-hand side column of row r; returns 1 for a pivot below
// 1e-12 in magnitude (or not a number), after logging it with the time point stepIndex.
int solveSystem(SystemMatrix& matrix, FastSolver& fastSolver, Solver solver, Log& log,
                int stepIndex);
