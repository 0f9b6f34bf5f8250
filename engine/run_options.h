// How a run is to be made, beyond what the netlist and the dialog say: the solver, the seed of
// the restarts, and the seams through which tests and tools shape a run. Set by tranzel-batch's
// options and by tests; read by the run driver. The defaults are the desktop program's runs.
#pragma once

#include <optional>

#include "circuit/analysis_requests.h"
#include "engine/solve_system.h"
#include "engine/stamp_table.h"

class RunObserver;
class SystemRecorder;
struct FrequencyInspection;

// Which of the netlist's analyses a run makes: those its lines ask for, in the order .OP, .DC,
// .AC, transient; or one alone: the operating point whatever the lines say, the sweep of the .DC
// line, the frequency response, or the transient.
enum class AnalysisChoice { asWritten, operatingPoint, sweep, transient, frequencyResponse };

struct RunOptions {
  Solver solver = Solver::fast;
  // The fast solver's replay kept to the basic vector registers even where wider ones are
  // present: the same bits, another code path.
  bool basicRegistersOnly = false;
  // The threads that share the dense elimination (1: none beside the run's own); 0 lets the
  // solver choose what pays on this machine. The same bits at any count.
  int threads = 0;
  // The seed of the restart generator; without one, the clock's time at the start of the run.
  std::optional<unsigned> restartSeed;
  // A positive cap ends the run, as if at its last point, after that many time points (a DC
  // sweep after that many points), so that fuzzing can try long grids cheaply.
  int timePointCap = 0;
  // Stamps that take the place of a letter's own (tests).
  StampTable stampOverrides{};
  // Told of every accepted time point, and asked whether to go on (none: the run goes on).
  RunObserver* observer = nullptr;
  // The desktop program's run waits after this time point until the test that set it lets it
  // go on (tests; -1: never).
  int holdAtPoint = -1;
  // Keeps the systems of one time point as they are assembled and solved (none: nothing kept).
  SystemRecorder* recorder = nullptr;
  // Whether the run writes its result table; a re-run made only to record a system leaves the
  // table of the run it repeats alone.
  bool writeTable = true;
  AnalysisChoice analysis = AnalysisChoice::asWritten;
  // The frequency response's sweep when the netlist has no .AC line (the desktop program's
  // dialog); none: the .AC line's.
  std::optional<FrequencySweep> frequencySweep;
  // The frequency response's table holds each variable's real and imaginary parts too.
  bool complexParts = false;
  // Keeps the complex system of one frequency of the frequency response (none: nothing kept).
  FrequencyInspection* frequencyInspection = nullptr;
};
