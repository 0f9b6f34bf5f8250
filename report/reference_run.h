// The reference (the teacher's answer) run once for the whole report. It runs as tranzel-batch
// runs any netlist, but on a copy in a private temporary folder, with a fixed seed for the
// restarts: the parts of a class that run at once on several machines then never write the same
// table, and all of them compare against the very same rows.
#pragma once

#include <string>
#include <vector>

#include "report/batch_process.h"
#include "report/difference_meter.h"
#include "report/netlist_facts.h"
#include "report/report_graph.h"
#include "report/variable_choice.h"

struct Program;

struct Reference {
  std::string netlist;  // as given
  std::string table;    // the name its table has beside it, which the graphs' legends show
  NetlistFacts facts;
  std::vector<ChosenVariable> variables;  // the compared ones
  std::vector<bool> isNode;               // per compared variable: a node voltage, or a current
  ReferenceCurves curves;
  std::vector<PreparedCurve> prepared;  // per compared variable, for the pictures
  std::string log;                      // its run's log
};

// Reads the reference and chooses its variables (variablesText as --variaveis gives them: "" for
// every node). False, with why in Portuguese, when it cannot be read or has no such variable.
bool prepareReference(Program& program, const std::string& netlist,
                      const std::string& variablesText, Reference& reference, std::string& why);

// Runs the prepared reference with the tranzel-batch program and reads its rows. False, with why,
// when the run fails or is stopped.
bool runReference(const std::string& program, Reference& reference, const StopRequest& stop,
                  std::string& why);
