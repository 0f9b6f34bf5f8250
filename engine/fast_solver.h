// The fast Gauss-Jordan elimination: the plain elimination's pivots and, on every entry that
// the plain elimination changes, the same operation on the same operands, so that solutions,
// singular decisions and reported pivots come out identical bit for bit, signed zeros included.
// It skips only the updates that provably change nothing: those with a zero multiplier or a
// zero entry of the pivot row. The matrices of circuits are sparse, so most updates are such.
#pragma once

#include <array>
#include <cstdint>

#include "circuit/circuit_tables.h"
#include "engine/coefficient_memory.h"
#include "engine/dense_workers.h"
#include "engine/elimination_plan.h"
#include "engine/index_set.h"
#include "engine/right_hand_side_steps.h"

class SystemMatrix;
struct SingularPivot;

// The solver's working copy of the system, kept by columns so that an update of one column over
// many rows runs through consecutive memory.
struct WorkingCopy {
  alignas(64) double columns[maxVariables + 2][maxVariables + 2];  // columns[k][r]: entry (r, k)
  // Per column, the rows that the last elimination may have left other than +0: the working
  // copy is cleared by them before the next system is copied in.
  std::array<IndexSet, maxVariables + 2> writtenRows;
  int lastColumn;  // the right-hand side column of the last system solved: nothing lies beyond
};

// Up to this many variables a system may be solved by the plain elimination's operations in
// place, a row at a time, where the bookkeeping of the sparse elimination would cost more than it
// saves; larger systems always go the sparse way, the dense elimination taking over their fill.
constexpr int denseSolverLimit = 32;
// Below this many variables a system is always eliminated in place.
constexpr int inPlaceAlwaysBelow = 8;
// A small system goes the sparse way when the updates of its recorded plan, times this factor,
// are fewer than the (n−1)·n·(n+1)/2 of the elimination in place: about what a replayed update,
// with its share of the plan's bookkeeping, costs against one made in place (measured on the
// bench's small circuits and on ladders of diodes of 10 to 32 nodes).
constexpr int planCostFactor = 3;

class FastSolver {
 public:
  // Solves the system of the matrix as solveSystemReference does, with the same result: 0 with
  // variable r in the right-hand side column of row r, or 1 with the pivot and its column in
  // singular.
  // Systems of up to denseSolverLimit variables are eliminated in place, larger ones as
  // solveSparse does. The matrix must be as an assembly left it: cleared, then written through
  // its entries.
  int solve(SystemMatrix& matrix, SingularPivot& singular);

  // The elimination that skips what provably changes nothing, for any size: it replays the plan
  // of the last elimination when that applies, and works every step out otherwise. It copies
  // only the marked entries and writes back only the right-hand side column, the solution.
  int solveSparse(SystemMatrix& matrix, SingularPivot& singular);

  // Keeps the replay to the basic vector registers even where wider ones are present (the same
  // bits either way; for the tests that compare the two).
  void setBasicRegistersOnly(bool basic) { basicRegistersOnly = basic; }

  // Whether solve first compares the system's coefficients with those of the last system it
  // compared, and when they are the same, makes only the last elimination's operations on the
  // right-hand side (the same bits), as in a run; off, every system is eliminated whole. Either
  // way it forgets what it kept.
  void setReuseUnchanged(bool reuse);

  // Whether solve chooses for each system of up to denseSolverLimit variables, by the fill of its
  // recorded plan, between the elimination in place and the sparse way, as in a run; off, every
  // such system is eliminated in place (the tests that compare whole matrices). Either way it
  // forgets the patterns it chose in place.
  void setChooseByFill(bool choose);

  // The threads among which the dense elimination shares the later columns of its blocks, this
  // one included (1: this one alone); 0 chooses defaultDenseThreads(). They start with the first
  // dense elimination that can use them and are kept, asleep when idle, until the count changes
  // or the solver ends. The bits are the same at any count.
  void setThreads(int threads);
  int threads() const { return workers.count(); }

  // How the systems since the last reset were solved: all of them, those that replayed the
  // plan of an earlier elimination, and those whose coefficients were the last system's, for
  // which only the right-hand side was worked.
  struct Statistics {
    long long solves;
    long long replays;
    long long rightHandSideOnly;
    // Of the systems of more than denseSolverLimit variables that were eliminated: the updates
    // of a system with no zero entry, (n−1)·n·(n+1)/2 each, and those the dense elimination made.
    long long fullUpdates;
    long long denseUpdates;
    long long denseEliminations;
    long long sharedDenseBlocks;  // blocks whose later columns were shared among threads
  };
  Statistics statistics() const {
    Statistics s = counts;
    s.sharedDenseBlocks = workers.sharedJobs();
    return s;
  }
  void resetStatistics() { counts = {}; }

 private:
  int eliminate(SystemMatrix& matrix, SingularPivot& singular, RightHandSideSteps* record);
  void countDense(int n, int from);
  int solveWhole(SystemMatrix& matrix, SingularPivot& singular, RightHandSideSteps* record);
  int solveSparseWay(SystemMatrix& matrix, SingularPivot& singular, RightHandSideSteps* record);
  bool inPlacePays(const SystemMatrix& matrix);
  void judgePlan();
  void solveRightHandSide(SystemMatrix& matrix);

  WorkingCopy copy;
  EliminationPlan plan;
  bool basicRegistersOnly;
  bool reuseUnchanged = false;
  Statistics counts;
  DenseWorkers workers;
  CoefficientMemory coefficients;
  RightHandSideSteps steps;
  bool chooseByFill = false;
  // The patterns of entries in use whose plans did not pay, the last few.
  static constexpr int keptPatterns = 4;
  struct Pattern {
    int n = -1;
    uint64_t rows[denseSolverLimit + 1];  // columns 1..n+1 of rows 1..n
  };
  Pattern inPlacePatterns[keptPatterns];
  int nextPattern = 0;
};
