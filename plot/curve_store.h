// Plotar: reads the table list, loads the requested columns of each table into the curve store
// and computes the plot window. Every progress and error message is one log line.
#pragma once

#include <string>
#include <vector>

struct LoadingProgress;
struct Log;
struct PlotState;

// The texts of the four scale edits Exmin, Exmax, Eymin and Eymax; the defaults are their initial
// contents.
struct ScaleTexts {
  std::string xMin = "0", xMax = "1", yMin = "-1", yMax = "1";
};

// Runs Plotar over the lines of the table list. With useGivenScales (CBescalas checked) the edits
// that hold numbers override the computed bounds; otherwise the computed bounds are written into
// them. Relative table names are opened in tableFolder (empty: the current folder); the log and
// the curves keep the names as written. Returns true when the graph is to be shown, which is when
// graphReady was set.
// Each table is read once for all the curves that name it. With progress, the bytes read are
// counted into it as the reading goes, and a cancel it is given ends the loading (false).
bool plotTables(PlotState& plot, Log& log, const std::vector<std::string>& listLines,
                bool useGivenScales, ScaleTexts& scaleEdits, const std::string& tableFolder = {},
                LoadingProgress* progress = nullptr);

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
