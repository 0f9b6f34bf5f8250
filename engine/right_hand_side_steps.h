// What an elimination did to the right-hand side, step by step: each step's row exchange, pivot
// and column of multipliers. A system with the same coefficients and another right-hand side
// (the next time point of a linear circuit on a fixed step, say) is then solved by those
// operations alone, in the same order on the same operands: the same bits as the whole
// elimination, for a fraction of its work.
//
// The steps come in groups: the exchanges of a group's steps are made first, then its steps,
// each with its multipliers in the rows where the group's exchanges left them. A step of the
// elimination that works every step out, or of the small systems eliminated in place, is a group
// of its own; a block of the dense elimination is one group, as it treats its later columns so.
// Each entry of the right-hand side gets the same operations in the same order either way.
#pragma once

#include <cstdint>

#include "circuit/circuit_tables.h"
#include "engine/index_set.h"

struct RightHandSideSteps {
  bool recording = false;
  bool valid = false;       // a whole elimination recorded with finite multipliers and pivots
  unsigned generation = 0;  // the CoefficientMemory contents it belongs to (its solver's own)
  int n = 0;
  int steps = 0;  // the steps recorded so far
  int groups = 0;
  int groupEnd[maxVariables + 1];  // group g is steps groupEnd[g-1] (1 for g = 0) .. groupEnd[g]-1
  int pivotRows[maxVariables + 1];
  double pivots[maxVariables + 1];
  // multipliers[s][r]: row r of step s's column, in the rows where its group's exchanges leave it.
  alignas(64) double multipliers[maxVariables + 1][maxVariables + 2];
  // Step s updates the rows spanFirst[j]..spanLast[j], j in spanStart[s]..spanStart[s+1]-1, the
  // runs of its nonzero multipliers (a short gap of zero ones included), which never hold the
  // pivot's row; spanned[s] holds those rows.
  int spanStart[maxVariables + 2];
  int16_t spanFirst[maxVariables * (maxVariables + 1) / 2 + maxVariables];
  int16_t spanLast[maxVariables * (maxVariables + 1) / 2 + maxVariables];
  IndexSet spanned[maxVariables + 1];
};

// Recording, by an elimination of a system of n variables: beginSteps, then the steps in order,
// singly (recordStep, the column given by rows for the small systems eliminated in place) or by
// groups (recordGroup), then endSteps, which keeps a recording that went through with only
// finite values. A step that went otherwise (a value not finite, a singular pivot) need not be
// recorded: endSteps is then simply not called, and beginSteps starts over.
void beginSteps(RightHandSideSteps& record, int n);
void recordStep(RightHandSideSteps& record, int step, int pivotRow, double pivot,
                const double* column);
void recordStepOfRows(RightHandSideSteps& record, int step, int pivotRow, double pivot,
                      const double (*rows)[maxVariables + 2]);
// Steps first..end-1 as one group: their pivot rows and pivots (indexed from 0) and their columns
// columns[s], after all of the group's exchanges.
void recordGroup(RightHandSideSteps& record, int first, int end, const int* pivotRows,
                 const double* pivots, const double (*columns)[maxVariables + 2]);
void endSteps(RightHandSideSteps& record, unsigned generation);

// The recorded steps on the right-hand side x[1..n]: afterwards x holds the solution. Only for a
// valid record of a system of n variables.
void replayRightHandSide(const RightHandSideSteps& record, double* x);
