// The analyses of one netlist in their order: the operating point (.OP), the DC sweep (.DC), the
// frequency response (.AC), the transient (.TRAN, or the analysis dialog when the netlist asks for
// no analysis at all), each with its own section of the log and its own table; or the one
// analysis the run's options pick.
// The first analysis that fails ends the run.
#pragma once

#include <string>
#include <vector>

#include "engine/run_options.h"

struct AnalysisRun;

struct AnalysesOutcome {
  bool success = false;  // every analysis made ended with "Terminado com sucesso"
  // The DC sweep's tables, one curve each, when it ran to its end.
  std::vector<std::string> sweepTables;
  // The frequency response's table, when it ran to its end.
  std::string frequencyTable;
  // The analysis whose systems a recorder in the options followed, and that a look at the run's
  // systems repeats: the transient when the run made one, else the frequency response when it
  // made one (its system at a frequency), else the operating point.
  AnalysisChoice inspected = AnalysisChoice::transient;
};

AnalysesOutcome runAnalyses(const AnalysisRun& run);
