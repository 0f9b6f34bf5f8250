// Looking again at a run's systems: what the run was (its netlist, the analysis dialog's texts
// it read, its solver and the seed of its restarts), and the options of a re-run that repeats
// it exactly up to one time point, records that point's systems, ends there and leaves the
// run's own result table alone.
#pragma once

#include <string>

#include "engine/parameter_source.h"
#include "engine/run_options.h"

class SystemRecorder;
struct RunState;

struct InspectedRun {
  std::string netlist;             // the netlist's path, as the run opened it
  AnalysisDialogTexts parameters;  // what the dialog gave, for a netlist without .TRAN
  Solver solver = Solver::fast;
  unsigned restartSeed = 0;  // the run's seed: the re-run makes the same restarts
};

// The run last made of the netlist at netlistPath, whose state the run's tables hold, with solver
// and, when it asked the dialog, parameters.
InspectedRun inspectedRunOf(const char* netlistPath, const RunState& state, Solver solver,
                            const AnalysisDialogTexts& parameters = {});

// The options of the re-run: the run's solver and seed, the systems kept by recorder (made to
// end the run after its point), no table written.
RunOptions reRunOptions(const InspectedRun& run, SystemRecorder& recorder);
