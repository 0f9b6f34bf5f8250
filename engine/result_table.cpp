// The result table writer. Numbers go through formatGeneral, which gives exactly what printf's
// "%g" gives (std::to_chars in the general format with precision 6 where it does not work the
// digits out itself), without the locale and the formatting machinery of a printf call per
// value.
#include "engine/result_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/write_lock.h"
#include "engine/general_format.h"

namespace {

// Room for the longest line: the first column, 100 values and a last column of at most 13
// characters with their blanks, or the header's names of at most 12 characters with theirs.
constexpr size_t longestLine = 16 * (maxVariables + 2) + 1;
static_assert(resultTableBufferSize > 2 * longestLine);
// A row of named columns: each number at most 13 characters ("-1.23457e-305") and its blank; the
// header's names as long as maxColumnNameLength.
constexpr size_t longestNamedLine = (maxColumnNameLength + 1) * maxNamedColumns + 1;
static_assert(resultTableBufferSize > 2 * longestNamedLine);

// Ends the writing at a failure: the file loses the part of a row that reached it, so that every
// table on disk is whole rows.
void failWriting(ResultTable& table, int error) {
  if (table.failed) return;
  table.failed = true;
  table.error = error;
  while (ftruncate(table.descriptor, table.wholeRows) != 0 && errno == EINTR) {
  }
}

void flushBlock(ResultTable& table) {
  const size_t count = table.used;
  table.used = 0;
  if (table.failed || count == 0) return;
  const TableWriter writer = table.writer ? table.writer : write;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = writer(table.descriptor, table.buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      // The rows of the block that reached the file whole stay in it.
      const void* lastEnd = memrchr(table.buffer, '\n', done);
      if (lastEnd) table.wholeRows += static_cast<const char*>(lastEnd) - table.buffer + 1;
      failWriting(table, error);
      return;
    }
    done += static_cast<size_t>(n);
  }
  // The buffer holds whole lines only.
  table.wholeRows += static_cast<off_t>(count);
}

// Makes sure the next line fits the buffer.
void reserveLine(ResultTable& table, size_t length = longestLine) {
  if (resultTableBufferSize - table.used < length) flushBlock(table);
}

void put(ResultTable& table, const char* text, size_t length) {
  memcpy(table.buffer + table.used, text, length);
  table.used += length;
}

// A name of the header and its blank.
void putName(ResultTable& table, const char* name) {
  put(table, name, strnlen(name, variableNameSize - 1));
  put(table, " ", 1);
}

void putNumber(ResultTable& table, double value) {
  table.used = formatGeneral(table.buffer + table.used, value) - table.buffer;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the opened table is the netlist: the same file, or, before any open, the same name.
bool isNetlist(const struct stat& table, const char* netlistPath) {
  struct stat netlist;
  return netlistPath && stat(netlistPath, &netlist) == 0 && sameFile(table, netlist);
}

TableCreation refuse(int descriptor, TableCreation why) {
  close(descriptor);
  return why;
}

// Opens the table file at path for a new run, empty, or says why it cannot.
TableCreation openTable(ResultTable& table, const char* path, const char* netlistPath) {
  table.open = false;
  table.failed = false;
  table.error = 0;
  table.used = 0;
  table.wholeRows = 0;
  if (netlistPath && strcmp(path, netlistPath) == 0) return TableCreation::isTheNetlist;
  // Opened without truncating: a table that turns out to be the netlist, or another run's, is
  // left as it is. Without waiting: a named pipe of the table's name would otherwise block the
  // run until another program read from it.
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return TableCreation::notCreated;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    return refuse(descriptor, TableCreation::notCreated);
  if (isNetlist(status, netlistPath)) return refuse(descriptor, TableCreation::isTheNetlist);
  if (takeWriteLock(descriptor) == WriteLock::heldByAnother)
    return refuse(descriptor, TableCreation::locked);
  if (ftruncate(descriptor, 0) != 0) return refuse(descriptor, TableCreation::notCreated);
  table.open = true;
  table.descriptor = descriptor;
  table.device = status.st_dev;
  table.inode = status.st_ino;
  return TableCreation::created;
}

}  // namespace

TableCreation createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit,
                                const char* netlistPath) {
  return createResultTable(table, path, circuit, netlistPath, TableColumns{});
}

TableCreation createResultTable(ResultTable& table, const char* path, const CircuitTables& circuit,
                                const char* netlistPath, const TableColumns& columns) {
  const TableCreation opened = openTable(table, path, netlistPath);
  if (opened != TableCreation::created) return opened;
  reserveLine(table);
  putName(table, columns.first);
  for (int r = 1; r <= circuit.variableCount; ++r) putName(table, circuit.variableNames[r].data());
  if (columns.last) putName(table, columns.last);
  put(table, "\n", 1);
  return TableCreation::created;
}

TableCreation createResultTable(ResultTable& table, const char* path, const char* netlistPath,
                                const std::vector<std::string>& names) {
  const TableCreation opened = openTable(table, path, netlistPath);
  if (opened != TableCreation::created) return opened;
  reserveLine(table, longestNamedLine);
  for (size_t i = 0; i < names.size() && i < maxNamedColumns; ++i) {
    put(table, names[i].data(), std::min<size_t>(names[i].size(), maxColumnNameLength));
    put(table, " ", 1);
  }
  put(table, "\n", 1);
  return TableCreation::created;
}

void writeResultRow(ResultTable& table, const double* values, int count) {
  if (table.failed) return;
  reserveLine(table, longestNamedLine);
  for (int i = 0; i < count && i < maxNamedColumns; ++i) {
    if (i > 0) put(table, " ", 1);
    putNumber(table, values[i]);
  }
  put(table, "\n", 1);
}

void writeResultRow(ResultTable& table, double time,
                    const std::array<double, maxVariables + 1>& values, int variableCount) {
  if (table.failed) return;
  reserveLine(table);
  putNumber(table, time);
  for (int r = 1; r <= variableCount; ++r) {
    put(table, " ", 1);
    putNumber(table, values[r]);
  }
  put(table, "\n", 1);
}

void writeResultRow(ResultTable& table, double first,
                    const std::array<double, maxVariables + 1>& values, int variableCount,
                    double last) {
  if (table.failed) return;
  reserveLine(table);
  putNumber(table, first);
  for (int r = 1; r <= variableCount; ++r) {
    put(table, " ", 1);
    putNumber(table, values[r]);
  }
  put(table, " ", 1);
  putNumber(table, last);
  put(table, "\n", 1);
}

void flushResultTable(ResultTable& table) {
  if (table.open) flushBlock(table);
}

TableEnd closeResultTable(ResultTable& table, const char* path) {
  if (!table.open) return TableEnd::written;
  flushBlock(table);
  // Still the run's own file, under its name: deleted or renamed away, the rows went nowhere the
  // user will look.
  struct stat opened, named;
  const bool own = fstat(table.descriptor, &opened) == 0 && opened.st_nlink > 0 &&
                   stat(path, &named) == 0 && named.st_dev == table.device &&
                   named.st_ino == table.inode;
  if (close(table.descriptor) != 0 && !table.failed) {
    table.failed = true;
    table.error = errno;
  }
  table.open = false;
  if (table.failed) return TableEnd::writeFailed;
  return own ? TableEnd::written : TableEnd::replaced;
}
