// The re-run of an inspected run.
#include "app/system_inspection.h"

#include "app/program.h"

InspectedRun inspectedRunOf(const Program& program, Solver solver,
                            const AnalysisDialogTexts& parameters) {
  InspectedRun run;
  run.netlist = program.app.netlistPath;
  run.parameters = parameters;
  run.solver = solver;
  run.restartSeed = program.run.restartSeed;
  return run;
}

RunOptions reRunOptions(const InspectedRun& run, SystemRecorder& recorder) {
  RunOptions options;
  options.solver = run.solver;
  options.restartSeed = run.restartSeed;
  options.recorder = &recorder;
  options.writeTable = false;
  return options;
}
