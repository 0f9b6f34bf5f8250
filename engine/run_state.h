// The state of a transient run, which the element models read while they stamp themselves and
// never write, and the statistics that the run reports at its end.
#pragma once

#include "circuit/circuit_tables.h"
#include "engine/result_table.h"
#include "engine/stamp_constants.h"
#include "engine/stamp_context.h"

struct RunState {
  int totalSteps;           // time points are numbered 0..totalSteps
  double internalStep;      // tableStep / internalSteps, the spacing of the time grid
  int stepIndex;            // the time point being computed
  double currentTime;       // advanced by repeated addition of stepSize
  double stepSize;          // internalStep / 1000 at point 0, internalStep later
  double previousStepSize;  // the stepSize of the previous point (undefined at point 0)
  int newtonIteration;      // solves since the point started or last restarted
  int restartCount;         // randomised restarts at this point, 0..20
  int firstIteration;       // 1 while the first system of a point is assembled
  // The share of the independent sources' values that the operating point's stamps apply: 1, or
  // less while the sources are stepped up to find it. The transient's stamps never read it.
  double sourceFactor;
  double maxError;       // largest change of a variable in the last iteration
  int maxErrorVariable;  // where it occurred (the lower index on ties)

  // Counted for tranzel-batch --estatisticas: points computed and systems solved in the run.
  int computedPoints;
  long long solveCount;

  int maxIterations;
  double maxIterationsTime;
  int maxRestarts;
  int randomisationCount;
  double lastRandomisationTime;  // kept from run to run
  double lastRowTime;            // the time of the last row written to the table

  int parametersApplied;  // the analysis dialog's Aplicar was pressed for this run

  unsigned restartSeed;  // the seed of this run's restarts
  unsigned randomState;  // the restart generator, seeded once per run

  // The stamps of the run's elements in table order, looked up once when the run starts:
  // element stampedElements[j] is stamped by elementStamps[j] and by recordedStamps[j] while its
  // system is recorded. Letters that stamp nothing are left out.
  int stampedCount;
  int stampedElements[maxElements];
  StampFunction elementStamps[maxElements];
  StampFunction recordedStamps[maxElements];
  // The sparse mode's compressed copies, when every element has one (compressedStampsComplete):
  // element stampedElements[compressedOrder[k]] is stamped by compressedStamps[k]; the first
  // compressedPointCount write the same at every assembly of a point, the others follow, each
  // part in table order.
  bool compressedStampsComplete;
  int compressedPointCount;
  int compressedOrder[maxElements];
  StampFunction compressedStamps[maxElements];

  // The stamps' values that change only with the step, refreshed by the driver at every point
  // (engine/stamp_constants.h).
  StampConstants constants;

  ResultTable table;  // the run's result table, open from the start of the time loop to its end
  // The run's table could not be created, or at its end does not hold the run's rows as it should
  // (a write failed, the file was deleted or replaced): whatever the run computed, it is not on
  // disk.
  bool tableFailed;
};
