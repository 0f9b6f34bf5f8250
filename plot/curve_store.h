// Plotar: reads the table list, loads the requested columns of each table into the curve store
// and computes the plot window. Every progress and error message is one log line.
#pragma once

#include <string>
#include <vector>

struct Log;
struct PlotState;

// The texts of the four scale edits Exmin, Exmax, Eymin and Eymax; the defaults are their initial
// contents.
struct ScaleTexts {
  std::string xMin = "0", xMax = "1", yMin = "-1", yMax = "1";
};

// Runs Plotar over the lines of the table list. With useGivenScales (CBescalas checked) the edits
// that hold numbers override the computed bounds; otherwise the computed bounds are written into
// them. Returns true when the graph is to be shown, which is when graphReady was set.
bool plotTables(PlotState& plot, Log& log, const std::vector<std::string>& listLines,
                bool useGivenScales, ScaleTexts& scaleEdits);

// The lines of a multi-line text as its text control counts them: split at line feeds (a carriage
// return before one dropped), a final empty line (after a last line feed, or of an empty text)
// not counted.
std::vector<std::string> listLinesOf(const std::string& text);
