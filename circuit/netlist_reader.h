// The netlist reader: turns the element lines of a netlist into records of the element table
// and the command line into the analysis parameters, echoing every element it accepts so that the
// user sees how each line was understood, and stopping at the first line it cannot accept.
#pragma once

#include <string>

class TextScanner;
struct CircuitTables;
struct Log;

// Reads element lines from the netlist (positioned after its title line) to its end. Returns true
// when reading ended at the end of the text, false when a line stopped the run (its message has
// been logged).
bool readNetlist(CircuitTables& circuit, Log& log, TextScanner& netlist);

// The reading phase of an analysis over the whole text of a netlist: the tables emptied, the
// title line passed over, the element lines read and the extra currents numbered. Returns false
// when the run stops there (after logging why).
bool readCircuit(CircuitTables& circuit, Log& log, std::string text);
