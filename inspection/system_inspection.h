// Looking again at a run's systems: what the run was (its netlist, the analysis dialog's texts
// it read, its solver, the seed of its restarts and the analysis whose systems are shown), and
// the options of a re-run that repeats it exactly up to one point, records that point's systems,
// ends there and leaves the run's own result table alone.
#pragma once

#include <optional>
#include <string>

#include "engine/parameter_source.h"
#include "engine/run_options.h"

class SystemRecorder;
struct FrequencyInspection;
struct RunState;

struct InspectedRun {
  std::string netlist;             // the netlist's path, as the run opened it
  AnalysisDialogTexts parameters;  // what the dialog gave, for a netlist without .TRAN
  Solver solver = Solver::fast;
  unsigned restartSeed = 0;  // the run's seed: the re-run makes the same restarts
  // The transient's time points, or the frequency response's system at a frequency when the
  // run made one and no transient, or the operating point (its point 0) when it made neither.
  AnalysisChoice analysis = AnalysisChoice::transient;
  // The frequency response's sweep when the run was given one (a netlist without .AC).
  std::optional<FrequencySweep> frequencySweep = std::nullopt;
};

// The run last made of the netlist at netlistPath, whose state the run's tables hold, with solver,
// the analysis whose systems are to be shown and, when it asked the dialog, parameters.
InspectedRun inspectedRunOf(const char* netlistPath, const RunState& state, Solver solver,
                            AnalysisChoice analysis, const AnalysisDialogTexts& parameters = {});

// The options of the re-run: the run's solver, seed and analysis, the systems kept by recorder
// (made to end the run after its point), no table written.
RunOptions reRunOptions(const InspectedRun& run, SystemRecorder& recorder);
// The same for the frequency response's system at the frequency inspection asks for, which it
// keeps: the run ends once it has.
RunOptions reRunOptions(const InspectedRun& run, FrequencyInspection& inspection);
