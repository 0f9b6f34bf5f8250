// What the report learns of a netlist by reading it in its own process, with the reader the run
// uses: whether it reads, its elements, its variables (the nodes first) and the analysis
// parameters of its .TRAN line. The run of tranzel-batch reads the same file; this reading only
// classifies what the run's log tells.
#pragma once

#include <string>
#include <vector>

#include "circuit/circuit_tables.h"

struct Program;

struct NetlistFacts {
  bool read = false;  // the reading and the numbering of the variables went through
  std::vector<std::string> readerLines;  // what the reader logged
  int elementCount = 0;
  int nodeCount = 0;
  std::vector<std::string> variables;  // variables 1.., the nodes first
  bool hasCommandLine = false;
  AnalysisParameters parameters{};
};

// Reads the netlist (named as tranzel-batch takes it) with the program's reader. The program's
// circuit tables are overwritten.
NetlistFacts readNetlistFacts(Program& program, const std::string& netlist);

// The parameters as a .TRAN line would give them: "2e-05 1e-07 BE 1".
std::string transientText(const AnalysisParameters& parameters);
