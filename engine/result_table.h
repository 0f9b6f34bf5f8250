// The result table of a run: a text file with a header line ("t " then each variable's name and a
// blank) and one row per written time point (the time, then a blank and the value of each
// variable 1..variableCount, in printf's "%g" form). Rows are formatted into a fixed buffer that
// goes to the file in large blocks.
//
// The table never lies about what it holds. The run holds the file's write lock from creation to
// the end, so a second run refuses the table instead of writing into it; the first write that
// fails ends the writing, and the file is cut back to its last whole row; a table that was
// deleted or replaced during the run is a failure at its end.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "circuit/circuit_tables.h"

constexpr size_t resultTableBufferSize = 1 << 16;

// How the table's bytes reach the file: write(2), or a test's writer that fails on purpose.
using TableWriter = ssize_t (*)(int descriptor, const void* bytes, size_t count);

struct ResultTable {
  bool open;  // a table is open: descriptor is its file
  int descriptor;
  bool failed;      // a write did not reach the file: nothing more is written
  int error;        // the errno of that failure
  size_t used;      // bytes of buffer waiting to be written, whole lines only
  off_t wholeRows;  // bytes of the file up to the end of its last row written whole
  dev_t device;     // the file the run created, told apart from one put in its place
  ino_t inode;
  TableWriter writer;  // nullptr: write(2)
  char buffer[resultTableBufferSize];
};

enum class TableCreation {
  created,
  notCreated,    // it cannot be opened for writing, or it is not a regular file
  locked,        // another run is writing it
  isTheNetlist,  // it is the file the circuit was read from
};

// Creates (or replaces) the table file at path and writes the header of the circuit's variables.
// A table that is the netlist at netlistPath (the same file, or the same name) is not touched,
// nor one whose write lock another run holds. Nothing is open unless it returns created.
TableCreation createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit,
                                const char* netlistPath);

// The columns of a table besides the variables: the first, the time "t" of a transient or the
// value swept by a DC sweep, and a last one after the variables (none when nullptr), the outer
// value of a sweep of two sources. Names of at most 12 characters.
struct TableColumns {
  const char* first = "t";
  const char* last = nullptr;
};
// The same with columns of its own.
TableCreation createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit,
                                const char* netlistPath, const TableColumns& columns);

// A table whose columns are named apart from the variables (the frequency response's: "f", then
// each variable's magnitude and phase): the header of names, each of at most maxColumnNameLength
// characters, at most maxNamedColumns of them. The same refusals as a run's table.
constexpr int maxColumnNameLength = 23;
constexpr int maxNamedColumns = 1 + 4 * maxVariables;
TableCreation createResultTable(ResultTable& table, const char* path, const char* netlistPath,
                                const std::vector<std::string>& names);
// Appends a row of count values (at most maxNamedColumns); nothing once a write has failed.
void writeResultRow(ResultTable& table, const double* values, int count);

// Appends a row with the time and values[1..variableCount]; nothing once a write has failed.
void writeResultRow(ResultTable& table, double time,
                    const std::array<double, maxVariables + 1>& values, int variableCount);
// The same with a last column's value after the variables.
void writeResultRow(ResultTable& table, double first,
                    const std::array<double, maxVariables + 1>& values, int variableCount,
                    double last);

// Passes the rows buffered so far to the file, whole lines all, so that a reader of the file
// while the run goes on sees them.
void flushResultTable(ResultTable& table);

enum class TableEnd {
  written,
  writeFailed,  // a write or the close failed: the file holds the whole rows written before it
  replaced,     // the file at path is no longer the one the run wrote (deleted, renamed, replaced)
};

// Writes what is buffered, checks that the file at path is still the run's own, and closes it
// (the lock goes with it). Harmless, and written, when no table is open.
TableEnd closeResultTable(ResultTable& table, const char* path);
