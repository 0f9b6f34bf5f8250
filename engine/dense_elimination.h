// The elimination of the steps whose active part has filled in: every operation of the plain
// elimination, in blocks of steps that are applied to each entry while it stays in a register.
#pragma once

#include "circuit/circuit_tables.h"

class DenseWorkers;
struct RightHandSideSteps;
struct SingularPivot;

// Steps from..n of the plain elimination on the columns a[k][r] of a working copy (rows 1..n,
// columns from..n+1; the columns before from are eliminated and empty), with the plain
// elimination's pivot search, exchanges, singularity test and operations on every entry, in the
// same order, so that the bits are the plain elimination's. Returns 0 with the solution in column
// n+1 and columns from..n empty again; or 1 at a singular pivot, with it and its column in
// singular and column n+1 as the plain elimination leaves it there, the other columns from
// `from` on holding whatever they hold. Keeps to the basic vector registers when asked. With a
// record, each block is recorded in it as a group of steps (one whose multipliers hold a value
// that is not finite stops the recording). With workers, a block's later columns are shared
// among them where there are enough of them: each column's operations are the same on any
// thread, so the bits are the same at any number of threads.
int eliminateDense(double (*a)[maxVariables + 2], int n, int from, SingularPivot& singular,
                   bool basicRegistersOnly, RightHandSideSteps* record = nullptr,
                   DenseWorkers* workers = nullptr);
