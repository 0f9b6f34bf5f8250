// The program object: the one owner of every program-wide table, one object per subsystem, alive
// as long as the program. Value-initialised (makeProgram()), every table starts zero-filled; a
// test makes a fresh program instead of resetting one. Only the entry points that wire the
// subsystems together (runAnalysis, the windows' owner, the tools) take the whole program; every
// unit below takes the tables it reads and writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyses/analysis_run.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "engine/fast_solver.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/sparse_solver.h"
#include "engine/system.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"

class ParameterSource;

// The file names of the run in progress and whether one is in progress; what the last run made.
struct AppState {
  char netlistPath[pathSize];
  char tablePath[pathSize];
  bool runActive;  // true from the start of runAnalysis to its end, the dialog wait included
  // The tables of the last run's DC sweep (one per curve), when it ran to its end, and the
  // analysis whose systems a look at the run repeats.
  std::vector<std::string> sweepTables;
  AnalysisChoice inspected;
  // The last run's frequency response table, when it ran to its end, and its column to plot: the
  // magnitude of the first node no source fixes.
  std::string frequencyTable;
  int frequencyColumn;
};

struct Program {
  CircuitTables circuit;
  SystemState system;
  RunState run;
  FastSolver fastSolver;
  SparseSolver sparseSolver;
  PlotState plot;
  GraphState graph;
  AppState app;

  Log log;
  // The analysis dialog; without one, a netlist with no command line cannot be analysed.
  ParameterSource* parameterSource = nullptr;
};

inline std::unique_ptr<Program> makeProgram() {
  return std::make_unique<Program>();
}
