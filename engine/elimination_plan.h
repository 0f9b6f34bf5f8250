// The plan of the last elimination: what its steps did, recorded when nothing in them depended
// on the values of the system but the choice of the pivot rows and the signs of the pivots.
// Newton's iterations and time points solve systems with the same entries in use again and
// again, and mostly with the same pivot rows; such a system takes exactly the recorded steps,
// which are then replayed without working out again which rows and columns each step touches.
#pragma once

#include <array>
#include <cstdint>

#include "circuit/circuit_tables.h"
#include "engine/index_set.h"

class DenseWorkers;
class SystemMatrix;
struct IndexRuns;
struct RightHandSideSteps;
struct WorkingCopy;

// Room for the steps of the largest system: per step at most n+1 pivot-row columns, and at most
// 51 runs of rows (updated, or cleared at the end of the step).
constexpr int planEntries = (maxVariables + 1) * (maxVariables + 2) / 2 + 2 * maxVariables;
constexpr int planRuns = 51 * (maxVariables + 2);
// Room for the updates of entries that may hold −0, which only negative pivots leave: a
// recording that needs more is dropped.
constexpr int planZeroUpdates = 4 * planEntries;

struct EliminationPlan {
  bool valid;      // the last elimination was recorded whole
  bool recording;  // the elimination in progress is being recorded
  int n;
  std::array<IndexSet, maxVariables + 1> marks;  // rows 1..n: the entries in use, columns 1..n+1
  int16_t pivotRows[maxVariables + 1];           // step i's pivot row
  bool negativePivots[maxVariables + 1];         // whether step i's pivot was negative
  // Steps denseFrom..n were done by the dense elimination, which records nothing but where it
  // starts (n+1 when it was not used).
  int denseFrom;
  // Step i divides columns[columnStart[i] .. columnStart[i+1]-1] of its pivot row and updates
  // them over the rows spanFirst[j]..spanLast[j], j in spanStart[i] .. spanStart[i+1]-1. A
  // negative pivot also turns the +0 of its row into −0 in the columns zeroColumns[zeroStart[i]
  // .. zeroStart[i+1]-1]. Then the entries that may hold −0 and that the spans leave out are
  // updated: (zeroUpdateRows[j], zeroUpdateColumns[j]), j in zeroUpdateStart[i] ..
  // zeroUpdateStart[i+1]-1. The step ends by clearing its column over the runs
  // clearFirst[j]..clearLast[j], j in clearStart[i] .. clearStart[i+1]-1. The right-hand side
  // column n+1 is cleared last, the same way.
  int16_t columnStart[maxVariables + 2];
  int16_t spanStart[maxVariables + 2];
  int16_t zeroStart[maxVariables + 2];
  int zeroUpdateStart[maxVariables + 2];
  int16_t clearStart[maxVariables + 3];
  int columnCount, spanCount, zeroCount, zeroUpdateCount, clearCount;
  // The updates x −= f·y its steps make before the dense elimination's: rows of the spans times
  // columns divided, step by step, and the updates of entries that may hold −0.
  int updates;
  int16_t columns[planEntries];
  int16_t zeroColumns[planEntries];
  int16_t spanFirst[planRuns], spanLast[planRuns];
  int16_t zeroUpdateRows[planZeroUpdates], zeroUpdateColumns[planZeroUpdates];
  int16_t clearFirst[planRuns], clearLast[planRuns];
};

// Recording, by the elimination that works every step out. beginPlan takes the entries in use
// (the marks of rows 1..n of the matrix's system); planStep, planZeroUpdate and planClear follow
// the steps (columns are cleared in the order 1..n+1), planDense the start of the dense
// elimination; abandonPlan drops the recording when a step depends on values in another way
// (a value that is not finite, a quotient that underflows to −0); endPlan keeps a recording that
// went through.
void beginPlan(EliminationPlan& plan, const SystemMatrix& matrix);
void planStep(EliminationPlan& plan, int step, int pivotRow, bool negativePivot, const int* columns,
              int columnCount, const IndexSet& zeroColumns, const int* spanFirst,
              const int* spanLast, int spanCount);
void planZeroUpdate(EliminationPlan& plan, int step, int row, int column);
void planDense(EliminationPlan& plan, int step);
void planClear(EliminationPlan& plan, int column, const IndexRuns& runs);
void abandonPlan(EliminationPlan& plan);
void endPlan(EliminationPlan& plan);

// Whether the plan was recorded whole for a system with the matrix's entries in use.
bool planMatches(const EliminationPlan& plan, const SystemMatrix& matrix);

// Solves the system of the matrix by replaying the plan in the working copy, when the system's
// entries in use are the plan's and every step finds the recorded pivot row, a pivot of the
// recorded sign and only finite values. Returns true with the solution in the right-hand side
// column; false, with the working copy emptied again, when the plan does not apply or a step
// went otherwise. Only for a system as an assembly leaves it, solved from an empty working copy;
// the replay keeps to the basic vector registers when asked, whatever the processor has. With a
// record, the steps replayed are recorded in it; with workers, the dense elimination shares its
// later columns among them.
bool replayPlan(const EliminationPlan& plan, WorkingCopy& copy, SystemMatrix& matrix,
                bool basicRegistersOnly, RightHandSideSteps* record = nullptr,
                DenseWorkers* workers = nullptr);
