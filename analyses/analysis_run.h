// What the analyses of one netlist work on, once it has been read and its variables numbered:
// the tables they read and write, the solvers, where their messages go, the analysis dialog, the
// file names and the run's options. The program object hands its own to them (app/analysis.h).
#pragma once

class FastSolver;
class ParameterSource;
class SparseSolver;
struct CircuitTables;
struct Log;
struct RunOptions;
struct RunState;
struct SystemState;

constexpr int pathSize = 256;  // a file name of the run holds at most 255 characters

struct AnalysisRun {
  CircuitTables& circuit;  // read; the reactive elements carry their state in their elements
  SystemState& system;
  RunState& run;
  FastSolver& fastSolver;
  SparseSolver& sparseSolver;
  Log& log;
  ParameterSource* parameterSource;  // none: a run that needs the dialog is cancelled
  // <nome>.tab, the transient's table; the other analyses' tables are named from it
  // (<nome>_op.tab, <nome>_dc.tab, <nome>_BE.tab, ...), beside it.
  const char* tablePath;
  const char* netlistPath;  // no table is ever written over it
  const RunOptions& options;
};
