// The state of a transient run, which the element models read while they stamp themselves and
// never write, and the statistics that the run reports at its end.
#pragma once

#include "engine/result_table.h"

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
  double maxError;          // largest change of a variable in the last iteration
  int maxErrorVariable;     // where it occurred (the lower index on ties)

  int maxIterations;
  double maxIterationsTime;
  int maxRestarts;
  int randomisationCount;
  double lastRandomisationTime;  // kept from run to run

  int parametersApplied;  // set by the analysis dialog's Aplicar

  unsigned randomState;  // the restart generator, seeded once per run

  ResultTable table;  // the run's result table, open from the start of the time loop to its end
};
