// The fast Gauss-Jordan elimination: the plain elimination's pivots and, on every entry that
// the plain elimination changes, the same operation on the same operands, so that solutions,
// singular decisions and printed pivots come out identical bit for bit, signed zeros included.
// It skips only the updates that provably change nothing: those with a zero multiplier or a
// zero entry of the pivot row. The matrices of circuits are sparse, so most updates are such.
#pragma once

#include <array>

#include "circuit/circuit_tables.h"
#include "engine/elimination_plan.h"
#include "engine/index_set.h"

static_assert(maxVariables + 2 <= IndexSet::capacity);

// The fast solver's working copy of the system, kept by columns so that an update of one
// column over many rows runs through consecutive memory.
struct FastSolverState {
  alignas(64) double columns[maxVariables + 2][maxVariables + 2];  // columns[k][r]: entry (r, k)
  // Per column, the rows that the last elimination may have left other than +0: the working
  // copy is cleared by them before the next system is copied in.
  std::array<IndexSet, maxVariables + 2> writtenRows;
  int lastColumn;  // the right-hand side column of the last system solved: nothing lies beyond
  EliminationPlan plan;
};

// Solves program.system.systemMatrix as solveSystemReference does, with the same result and the
// same message. After an assembly that went through the marking writers (assemblyTracked) it
// copies only the marked entries and writes back only the right-hand side column, the
// solution; otherwise it looks at every entry of rows 1..n and writes back rows 1..n whole, so
// that the matrix is left as the plain elimination leaves it.
// Up to this many variables a system is solved by the plain elimination's operations in place, a
// row at a time: the bookkeeping of the sparse elimination would cost more than it saves.
constexpr int denseSolverLimit = 32;

// Solves systems of up to denseSolverLimit variables densely, larger ones by solveSystemSparse.
int solveSystemFast(Program& program);

// The elimination that skips what provably changes nothing, for any size: it replays the plan
// of the last elimination when that applies, and works every step out otherwise.
int solveSystemSparse(Program& program);
