// The transient run driver: obtains and checks the analysis parameters, steps the circuit through
// time with Newton-Raphson iteration and randomised restarts, writes the result table and
// reports the run's statistics.
#pragma once

#include "engine/stamp_table.h"

class CompressedMatrix;
class FastSolver;
class ParameterSource;
class SparseSolver;
class SystemRecorder;
struct CircuitTables;
struct Log;
struct RunOptions;
struct RunState;
struct SystemState;

// Where a transient that starts at its operating point (PO) gets it: find() leaves the operating
// point in system.solution (variables 1..variableCount) and the reactive elements' carried state
// set so that point 1 follows from it, or returns false after logging why the run cannot start.
// The run's stamps are looked up again after it. The analyses above the engine implement it.
class TransientStart {
 public:
  virtual ~TransientStart() = default;
  virtual bool find() = 0;
};

// What one transient run works on: the tables it reads and writes, where its messages go, the
// analysis dialog to ask when the netlist has no command line (none: such a run is cancelled),
// the result table's file name, the netlist's (the table is never written over it), the run's
// options and the stamps of the letters (analyses/letter_stamps.h).
struct TransientRun {
  CircuitTables& circuit;  // read; C, B and X carry their state in their elements
  SystemState& system;
  RunState& run;
  FastSolver& fastSolver;      // keeps its plans from solve to solve
  SparseSolver& sparseSolver;  // keeps its analysis and factors from solve to solve
  Log& log;
  ParameterSource* parameterSource;
  const char* tablePath;
  const char* netlistPath;
  const RunOptions& options;
  const LetterStamps& stamps;
  TransientStart* operatingPoint = nullptr;  // for a transient that starts there
};

// Runs the transient analysis of the circuit in the tables, from rest or, when the parameters say
// so, from its operating point, which is then point 0. Returns true when it ended with
// "Terminado com sucesso. Resultados salvos em %s.".
bool runTransient(const TransientRun& transient);

// Looks up the stamp of every element of the circuit once, in stamps unless overrides has one for
// its letter, so that an assembly only calls them.
void resolveStamps(const CircuitTables& circuit, RunState& run, const LetterStamps& stamps,
                   const StampTable& overrides);

// The line that follows "Sistema singular...": the variable the system cannot be solved for,
// column, and what to look at in the circuit for it.
void logUnsolvableVariable(Log& log, const CircuitTables& circuit, int column);

// Clears the system and lets every element stamp itself, in table order: the assembly of one
// Newton iteration. The stamps are those looked up when the run last started; their constants
// are computed anew first when the run's steps changed.
void assembleSystem(SystemState& system, RunState& run, CircuitTables& circuit);
// The same with the compressed copies of the stamps, into matrix (the sparse solver's), the dense
// matrix taking what falls outside its pattern; only when run.compressedStampsComplete. The
// stamps that write the same at every assembly of a point are called at its first assembly only,
// after a dropPointPart(), and their additions kept for the others.
void assembleCompressedSystem(SystemState& system, RunState& run, CircuitTables& circuit,
                              CompressedMatrix& matrix);
// The same with the recorded copies of the stamps, which tell recorder of every addition and
// companion; the recorder keeps the system. inCompressedOrder: in the order of the compressed
// copies, as the sparse mode adds.
void assembleRecordedSystem(SystemState& system, RunState& run, CircuitTables& circuit,
                            SystemRecorder& recorder, bool inCompressedOrder = false);
