// The netlist reader: turns the element lines of a netlist into records of the element table
// and the command line into the analysis parameters, echoing every element it accepts so that the
// user sees how each line was understood, and stopping at the first line it cannot accept.
#pragma once

class TextScanner;
struct Program;

// Reads element lines from the netlist (positioned after its title line) to its end. Returns true
// when reading ended at the end of the text, false when a line stopped the run (its message has
// been logged).
bool readNetlist(Program& program, TextScanner& netlist);
