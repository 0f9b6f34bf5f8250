// The result table of a run: a text file with a header line ("t " then each
// variable's name and a blank) and one row per written time point (the time, then a blank and
// the value of each variable 1..variableCount, in printf's "%g" form). Rows are formatted into a
// fixed buffer that goes to the file in large blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

#include "circuit/circuit_tables.h"

constexpr size_t resultTableBufferSize = 1 << 16;

struct ResultTable {
  FILE* file;   // nullptr while no table is open
  bool failed;  // a block did not reach the file: the table is incomplete
  size_t used;  // bytes of buffer waiting to be written
  char buffer[resultTableBufferSize];
};

// Creates (or replaces) the table file at path and writes the header of the circuit's variables.
// Returns false when the file cannot be created; nothing is then open.
bool createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit);

// Appends a row with the time and values[1..variableCount].
void writeResultRow(ResultTable& table, double time,
                    const std::array<double, maxVariables + 1>& values, int variableCount);

// Passes the rows buffered so far to the file, whole lines all, so that a reader of the file
// while the run goes on sees them.
void flushResultTable(ResultTable& table);

// Writes what is buffered and closes the file. Returns false when any part of the table failed
// to reach the file (a full disk, an input/output error). Harmless when no table is open.
bool closeResultTable(ResultTable& table);
