// The hint at the end of an exact run whose eliminations went dense: the plain elimination's
// pivot order filled the matrix in, so that every update of a full matrix had to be made, while
// the sparse mode, with pivots of its own, keeps the fill small.
#pragma once

#include "engine/fast_solver.h"

struct Log;

// From this share of a full matrix's updates on, the fill counts as dense.
constexpr double denseFillShare = 0.25;

// Logs the hint, with the share of a full matrix's updates that the dense elimination made,
// when the run's eliminations were dense; nothing otherwise.
void logDenseFillHint(const FastSolver::Statistics& solved, Log& log);
