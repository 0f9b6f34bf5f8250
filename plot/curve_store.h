// Plotar: reads the table list, loads the requested columns of each table into the curve store
// and computes the plot window. Every progress and error message is one log line.
#pragma once

#include <string>
#include <vector>

#include "plot/axis_mapping.h"

struct Curve;
struct LoadingProgress;
struct Log;
struct PlotState;
struct PlotWindow;

// The texts of the four scale edits Exmin, Exmax, Eymin and Eymax; the defaults are their initial
// contents.
struct ScaleTexts {
  std::string xMin = "0", xMax = "1", yMin = "-1", yMax = "1";
};

// How Plotar maps an axis: linear, logarithmic, or (for X) logarithmic when every curve plots
// column 1 of a table whose first column is f, the frequency of a frequency response, and linear
// otherwise. A logarithmic axis without a positive value stays linear, and the points it leaves
// out (zero or negative) are said once.
enum class AxisChoice { linear, logarithmic, automatic };
struct AxisChoices {
  AxisChoice x = AxisChoice::automatic;
  AxisChoice y = AxisChoice::linear;
};

// Runs Plotar over the lines of the table list. With useGivenScales (CBescalas checked) the edits
// that hold numbers override the computed bounds; otherwise the computed bounds are written into
// them. Relative table names are opened in tableFolder (empty: the current folder); the log and
// the curves keep the names as written. Returns true when the graph is to be shown, which is when
// graphReady was set.
// Each table is read once for all the curves that name it. With progress, the bytes read are
// counted into it as the reading goes, and a cancel it is given ends the loading (false). axes
// chooses the axes' mappings; on a logarithmic axis the bounds written into the edits are
// values, and the plot window holds their logarithms.
bool plotTables(PlotState& plot, Log& log, const std::vector<std::string>& listLines,
                bool useGivenScales, ScaleTexts& scaleEdits, const std::string& tableFolder = {},
                LoadingProgress* progress = nullptr, const AxisChoices& axes = {});

// The curve's own window in the coordinates of the mappings (its bounds, or the logarithms of its
// least positive value and its largest on a logarithmic axis, an empty range widened as Plotar
// widens it); false when a logarithmic axis finds no positive value in it.
bool curveWindow(const Curve& curve, AxisMapping xMapping, AxisMapping yMapping,
                 PlotWindow& window);

// The file a table name of the list stands for: an absolute name as it is, a relative one inside
// folder (as it is when folder is empty).
std::string tablePath(const std::string& folder, const std::string& name);

// Whether the graph shows curves (hidden ones included) read from the table file path: graphReady,
// and a curve whose opened file is that same file (compared as files, so that a relative and an
// absolute name of one file agree).
bool plotShowsTable(const PlotState& plot, const std::string& path);

// The lines of a multi-line text as its text control counts them: split at line feeds, carriage
// return and line feed pairs and lone carriage returns, a final empty line (after a last line end,
// or of an empty text) not counted.
std::vector<std::string> listLinesOf(const std::string& text);
