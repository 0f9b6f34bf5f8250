// The netlists the whole-run tests go through: every example and every benchmark circuit, read
// from the source tree, and their .TRAN lines cut to a short span so that a run takes moments.
#pragma once

#include <string>
#include <vector>

// The paths of examples/*.net and bench/circuits/*.net, sorted.
std::vector<std::string> exampleAndBenchmarkNetlists();

// The contents of a file, or an empty text when it cannot be read.
std::string readTextFile(const std::string& path);

// The netlist with its .TRAN line made to cover internalSteps internal steps (its table step,
// method and internal steps per row kept), every other line as it is.
std::string withShortSpan(const std::string& netlist, int internalSteps);

// The table a netlist's last analysis writes, named as circuit.net's: "circuit.tab" for a
// transient, "circuit_ac.tab" for a frequency response without one, "circuit_dc.tab" for a sweep
// without either, "circuit_op.tab" for an operating point alone.
std::string lastTableOf(const std::string& netlist);

// A test name of a netlist path: its stem, with every character but letters and digits made '_',
// and "_bench" after it for a benchmark circuit.
std::string netlistTestName(const std::string& path);
