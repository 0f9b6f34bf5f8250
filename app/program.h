// The program object: the one owner of every program-wide table, one object per subsystem, alive
// as long as the program. Value-initialised (std::make_unique<Program>()), every table starts
// zero-filled; a test makes a fresh program instead of resetting one.
#pragma once

#include <memory>
#include <optional>

#include "app/log.h"
#include "app/parameter_source.h"
#include "circuit/circuit_tables.h"
#include "devices/diode.h"
#include "engine/run_state.h"
#include "engine/stamp_table.h"
#include "engine/system.h"
#include "plot/plot_state.h"

constexpr int pathSize = 256;  // a file name of the run holds at most 255 characters

// The file names of the run in progress and whether one is in progress.
struct AppState {
  char netlistPath[pathSize];
  char tablePath[pathSize];
  bool runActive;  // true from the start of runAnalysis to its end, the dialog wait included
};

struct Program {
  CircuitTables circuit;
  SystemState system;
  RunState run;
  DiodeResults devices;
  PlotState plot;
  AppState app;

  LogSink* logSink = nullptr;
  // The analysis dialog; without one, a netlist with no command line cannot be analysed.
  ParameterSource* parameterSource = nullptr;

  // Test seams: a fixed seed for the restart generator instead of the clock, stamps that take
  // the place of a letter's built-in one, a cap on the time points of a run (0: none), and the
  // fast solver's replay kept to the basic vector registers even where wider ones are present.
  std::optional<unsigned> restartSeed;
  StampTable stampOverrides{};
  int timePointCap = 0;
  bool basicRegistersOnly = false;
};

inline std::unique_ptr<Program> makeProgram() {
  return std::make_unique<Program>();
}
