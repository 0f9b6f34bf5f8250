// Comparar métodos and Comparar passos: one netlist read once, its analysis parameters obtained
// once, then run in turn under the four integration methods (and a finer reference), or at the
// internal step h, h/2 and h/4; each run writes its own table beside the netlist and logs as a
// run does, and a summary compares the runs row by row. The comparison ends with the table list
// that overlays the runs' curves of one variable against time, the reference's included.
#pragma once

#include <string>
#include <vector>

#include "engine/run_options.h"

struct AnalysisRun;
struct Log;

enum class ComparisonKind {
  methods,  // <nome>_BE, _FE, _TRAP, _GEAR and the reference _ref (TRAP, 8 x the internal steps)
  steps,    // <nome>_h1, _h2, _h4: the parameters' method at 1, 2 and 4 x the internal steps
};

struct ComparisonRequest {
  ComparisonKind kind = ComparisonKind::methods;
  // The variable compared (for the observed order) and plotted against time, by its table
  // column (2 for the first variable, up to the last variable's) or, when column is 0, by its
  // name; with neither, the netlist's first node voltage that no source fixes.
  int column = 0;
  std::string variable;
};

struct CircuitTables;

// The variable a comparison follows when none is asked for: the first node whose voltage no
// independent voltage source fixes (one tied to ground through voltage sources alone is fixed),
// else the first variable.
int defaultComparedVariable(const CircuitTables& circuit);

struct ComparisonResult {
  // Every run was made and the summary logged; a run may still have stopped on an error of its
  // own (forward Euler growing until a value is no longer finite), which the summary tells.
  bool completed = false;
  // Stopped at a time point because the observer asked (a dialog wait that ended without
  // Aplicar only leaves the comparison not completed).
  bool interrupted = false;
  // The netlist's folder, where the tables and the list are: "" for the current folder, else
  // ending in '/'.
  std::string folder;
  // One table-list line per run, the reference's last: "<table> 1 <column>", in the order of
  // the runs. listLines name the tables relative to folder (the list file's own lines);
  // selectionLines name them as the runs wrote them, relative to the current folder (for the
  // table selection, which opens names from there).
  std::vector<std::string> listLines;
  std::vector<std::string> selectionLines;
  std::string listPath;  // <nome>_comparacao.txt, where writeComparisonList puts the list
  // Tables of runs that could not be written whole: the lists leave them out, and the comparison
  // is no success even when its summary was logged.
  std::vector<std::string> failedTables;
};

// Runs the comparison of the circuit read, each run's table named from run.tablePath, the
// analysis dialog, when the netlist has no command line, asked once. run.options.observer hears
// one progress over all the runs (point and lastPoint counting the points of every run, in order)
// and its stop ends the whole comparison. The lines are filled only when the comparison
// completed. (app/analysis.h reads the netlist and then calls this.)
ComparisonResult runComparison(const AnalysisRun& run, const ComparisonRequest& request);

// Writes the list to result.listPath, whole or not at all: the table selection's heading comment,
// then listLines. Logs where it went, or why it could not be written (then returns false).
bool writeComparisonList(const ComparisonResult& result, Log& log);
