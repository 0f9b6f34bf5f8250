// The titles of the graph's axes, from the columns the visible curves plot: "t (s)" for the time
// of a result table, a node voltage "(V)", a current j... "(A)"; in a frequency response's table
// "f (Hz)", a magnitude "a_dB (dB)", a phase "a_fase (°)"; and the column's name alone in any
// other table.
#pragma once

#include <string>

struct GraphState;
struct PlotState;

// Whether a result table's column name is one of its extra currents: j followed by the letter of
// an element that has one (V, E, F, O, L), or jx and jy followed by H.
bool isCurrentName(const char* name);

// The title of the X or Y axis: the distinct column names of the curves not hidden, in curve
// order, those of one unit together before it: "a, b (V); jL1 (A)".
std::string axisTitle(const PlotState& plot, const GraphState& graph, bool xAxis);
