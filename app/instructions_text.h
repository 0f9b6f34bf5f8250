// The text of the instructions window: which element lines and command line a netlist may hold,
// the defaults of the device models, the source types, what the plotter does, and then how
// numbers are written, what else the reader accepts (whole internal steps, the range of numbers,
// text left after an element's fields, line ends, UTF-8, the coupling), the start from rest, the
// table's columns, the limits and the two comparisons, the graph's further keys, its cursors,
// measurements, export and logarithmic axes, the system of equations a run can show, the
// operating point, the DC sweep, the frequency response and the start of the transient at the
// operating point, and last the netlist editor. Plain data, so that it can be checked without any
// window.
#pragma once

constexpr int instructionLineCount = 134;

// The lines in order, each without a line end; lines 25, 50, 57, 77, 95, 102 and 126 are empty.
extern const char* const instructionLines[instructionLineCount];
