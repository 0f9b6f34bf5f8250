// The re-run of an inspected run.
#include "inspection/system_inspection.h"

#include "engine/complex_system.h"
#include "engine/run_state.h"

// Keeps what is needed to repeat a run, its netlist, texts, solver, restart seed and analysis, and
// turns it into the options of a re-run that writes no table.
InspectedRun inspectedRunOf(const char* netlistPath, const RunState& state, Solver solver,
                            AnalysisChoice analysis, const AnalysisDialogTexts& parameters) {
  InspectedRun run;
  run.netlist = netlistPath;
  run.parameters = parameters;
  run.solver = solver;
  run.restartSeed = state.restartSeed;
  run.analysis = analysis;
  return run;
}

RunOptions reRunOptions(const InspectedRun& run, SystemRecorder& recorder) {
  RunOptions options;
  options.solver = run.solver;
  options.restartSeed = run.restartSeed;
  // The options keep only a pointer, so the recorder must outlive the re-run.
  options.recorder = &recorder;
  options.writeTable = false;
  options.analysis = run.analysis;
  return options;
}

RunOptions reRunOptions(const InspectedRun& run, FrequencyInspection& inspection) {
  RunOptions options;
  options.solver = run.solver;
  options.restartSeed = run.restartSeed;
  options.writeTable = false;
  options.analysis = AnalysisChoice::frequencyResponse;
  options.frequencySweep = run.frequencySweep;
  // Set here, on the caller's inspection, so the run stops once the system is kept; the inspection
  // too must outlive the run.
  inspection.endRunAfter = true;
  options.frequencyInspection = &inspection;
  return options;
}
