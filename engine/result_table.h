// The result table of a run: a text file named tablePath with a header line ("t " then each
// variable's name and a blank) and one row per written time point (the time, then a blank and
// the value of each variable 1..variableCount, in printf's "%g" form). Rows are formatted into a
// fixed buffer that goes to the file in large blocks.
#pragma once

#include <cstddef>
#include <cstdio>

struct Program;

constexpr size_t resultTableBufferSize = 1 << 16;

struct ResultTable {
  FILE* file;   // nullptr while no table is open
  bool failed;  // a block did not reach the file: the table is incomplete
  size_t used;  // bytes of buffer waiting to be written
  char buffer[resultTableBufferSize];
};

// Creates (or replaces) the table file and writes its header. Returns false when the file cannot
// be created; nothing is then open.
bool createResultTable(Program& program);

// Appends a row with currentTime and previousSolution[1..variableCount].
void writeResultRow(Program& program);

// Writes what is buffered and closes the file. Returns false when any part of the table failed
// to reach the file (a full disk, an input/output error). Harmless when no table is open.
bool closeResultTable(Program& program);
