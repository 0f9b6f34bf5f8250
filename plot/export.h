// The curves as a CSV table for spreadsheets (RFC 4180): two columns per visible curve, named
// "<k>: <x name>" and "<k>: <y name>", one row per point, numbers with "%.10g", empty cells below
// a curve that ended, every line ended by CR LF.
#pragma once

#include <string>

struct GraphState;
struct PlotState;

enum class CsvDialect {
  decimalPoint,  // fields separated by commas, numbers with a decimal point
  decimalComma,  // for spreadsheets in Portuguese: semicolons, and a decimal comma
};

// The table of the curves not hidden; empty while nothing is plotted. A field that holds the
// separator, a quote or a line end is quoted, its quotes doubled.
std::string curvesCsv(const PlotState& plot, const GraphState& graph, CsvDialect dialect);
