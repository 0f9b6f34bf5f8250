// What a run's log says of the netlist's lines, for the editor's margin: every message the reader
// located ("Linha %d do netlist: ..." after it, or the line number in the warning of text left
// after an element's fields), an error or a warning; the netlist the run read; and the netlist line
// a line of the log points at, for a click on it: a location, the message before one, or an
// element's echo.
#pragma once

#include <string>
#include <vector>

struct NetlistReading;

enum class MarkKind { error, warning };

struct RunMark {
  int line;  // of the netlist, counted from 1 (the title)
  MarkKind kind;
  std::string message;  // as the log shows it; two log lines on two lines
};

// The marks of a run's log lines, in the order logged.
std::vector<RunMark> runMarks(const std::vector<std::string>& lines);

// The netlist a run's line names ("Lendo netlist %s:"), empty when it names none.
std::string netlistOfRun(const std::string& line);

// The netlist line (from 1) that line `clicked` of a log points at, 0 for none: the line a
// location names, the one the location after a message names, or, for the echo of an element, the
// line the element begins on, as reading (of the netlist the run read) reads it. lines are the
// log's from the start of the run that holds the clicked line, "Lendo netlist %s:" first.
int pointedLine(const std::vector<std::string>& lines, size_t clicked,
                const NetlistReading& reading);
