// The text of the instructions window: which element lines and command line a netlist may hold,
// the defaults of the device models, the source types, what the plotter does, and then how
// numbers are written, the start from rest, the table's columns, the limits and the two
// comparisons, the graph's further keys, its cursors, measurements and export, the system of
// equations a run can show, and last the operating point, the DC sweep and the start of the
// transient at the operating point. Plain data, so that it can be checked without any window.
#pragma once

constexpr int instructionLineCount = 105;

// The lines in order, each without a line end; lines 25, 50, 57, 72, 83 and 89 are empty.
extern const char* const instructionLines[instructionLineCount];
