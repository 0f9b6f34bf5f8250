// The result table writer. Numbers go through formatGeneral, which gives exactly what printf's
// "%g" gives (std::to_chars in the general format with precision 6 where it does not work the
// digits out itself), without the locale and the formatting machinery of a printf call per
// value.
#include "engine/result_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "engine/general_format.h"

namespace {

// Room for the longest line: the time and 100 values of at most 13 characters with their blanks,
// or the header's 100 names of at most 12 characters with theirs.
constexpr size_t longestLine = 16 * (maxVariables + 1) + 1;
static_assert(resultTableBufferSize > 2 * longestLine);

void flushBlock(ResultTable& table) {
  if (table.used > 0 && fwrite(table.buffer, 1, table.used, table.file) != table.used)
    table.failed = true;
  table.used = 0;
}

// Makes sure the next line fits the buffer.
void reserveLine(ResultTable& table) {
  if (resultTableBufferSize - table.used < longestLine) flushBlock(table);
}

void put(ResultTable& table, const char* text, size_t length) {
  memcpy(table.buffer + table.used, text, length);
  table.used += length;
}

void putNumber(ResultTable& table, double value) {
  table.used = formatGeneral(table.buffer + table.used, value) - table.buffer;
}

}  // namespace

bool createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit) {
  table.failed = false;
  table.used = 0;
  table.file = nullptr;
  // Opened without waiting: a named pipe of the table's name would otherwise block the run until
  // another program read from it.
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (descriptor < 0) return false;
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  table.file = fdopen(descriptor, "w");
  if (!table.file) {
    close(descriptor);
    return false;
  }
  // The writer does its own buffering; a second copy through the stream's buffer gains nothing.
  setvbuf(table.file, nullptr, _IONBF, 0);
  reserveLine(table);
  put(table, "t ", 2);
  for (int r = 1; r <= circuit.variableCount; ++r) {
    const char* name = circuit.variableNames[r].data();
    put(table, name, strnlen(name, variableNameSize - 1));
    put(table, " ", 1);
  }
  put(table, "\n", 1);
  return true;
}

void writeResultRow(ResultTable& table, double time,
                    const std::array<double, maxVariables + 1>& values, int variableCount) {
  reserveLine(table);
  putNumber(table, time);
  for (int r = 1; r <= variableCount; ++r) {
    put(table, " ", 1);
    putNumber(table, values[r]);
  }
  put(table, "\n", 1);
}

void flushResultTable(ResultTable& table) {
  if (table.file) flushBlock(table);
}

bool closeResultTable(ResultTable& table) {
  if (!table.file) return true;
  flushBlock(table);
  if (ferror(table.file)) table.failed = true;
  if (fclose(table.file) != 0) table.failed = true;
  table.file = nullptr;
  return !table.failed;
}
