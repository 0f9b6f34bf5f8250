// The result table writer against what fprintf with "t ", "%s ", "%g" and " %g" writes, over
// values at the edges of "%g" (rounding up into a new digit, the switches between fixed and
// exponent notation, negative zero, subnormals) and over enough rows to cross its block buffer;
// and the table that never lies: one writer at a time, never over the netlist, whole rows after a
// failed write, and a table deleted or replaced during the run told as a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "engine/result_table.h"
#include "tests/support/test_support.h"

namespace {

TEST(EngineResultTable, WritesExactlyWhatPrintfGeneralFormatWrites) {
  const double awkward[] = {0,        -0.0,       1,          -1,       0.1 + 0.2,
                            1e-4,     9.99995e-5, 1e-5,       99999.9,  999999.4,
                            999999.5, 9.999995,   9.9999949,  123456.5, -0.005,
                            1234567,  1e-7,       5e-324,     2.2e-308, DBL_MAX,
                            -DBL_MAX, 1.0 / 3,    2.0 / 3,    1e100,    0.000123456789,
                            12345.65, 1e15,       M_PI * 1e-9};
  const int count = sizeof awkward / sizeof awkward[0];
  TempFolder folder;
  auto program = makeProgram();
  CircuitTables& circuit = program->circuit;
  circuit.variableCount = 100;
  for (int r = 1; r <= 100; ++r)
    snprintf(circuit.variableNames[r].data(), variableNameSize, r % 7 ? "n%d" : "jxABCDEFG%03d", r);
  ResultTable& table = program->run.table;
  const std::string path = folder.path() + "/t.tab";
  ASSERT_EQ(createResultTable(table, path.c_str(), circuit, nullptr), TableCreation::created);

  std::string expected = "t ";
  char text[64];
  for (int r = 1; r <= 100; ++r) expected += std::string(circuit.variableNames[r].data()) + " ";
  expected += "\n";
  std::array<double, maxVariables + 1> values{};
  for (int row = 0; row < 700; ++row) {  // about 1 MB: many blocks
    const double time = row * 1e-7;
    snprintf(text, sizeof text, "%g", time);
    expected += text;
    for (int r = 1; r <= 100; ++r) {
      double value = awkward[(row + r) % count] * (row % 3 == 0 ? 1 : -1.5);
      values[r] = value;
      snprintf(text, sizeof text, " %g", value);
      expected += text;
    }
    expected += "\n";
    writeResultRow(table, time, values, 100);
  }
  ASSERT_EQ(closeResultTable(table, path.c_str()), TableEnd::written);
  EXPECT_TRUE(folder.read("t.tab") == expected);  // not printed: a megabyte either way
  EXPECT_EQ(folder.read("t.tab").size(), expected.size());
}

// A circuit of three variables and tables to write it into, each with its own buffer.
struct Tables {
  Tables() {
    circuit->variableCount = 3;
    for (int r = 1; r <= 3; ++r)
      snprintf(circuit->variableNames[r].data(), variableNameSize, "v%d", r);
  }
  std::unique_ptr<ResultTable> make() { return std::make_unique<ResultTable>(); }
  std::unique_ptr<CircuitTables> circuit = std::make_unique<CircuitTables>();
  std::array<double, maxVariables + 1> values{};
};

TEST(EngineResultTable, OneWriterAtATimeAndNeverTheNetlist) {
  TempFolder folder;
  Tables tables;
  const std::string path = folder.path() + "/t.tab";
  auto first = tables.make(), second = tables.make();
  ASSERT_EQ(createResultTable(*first, path.c_str(), *tables.circuit, nullptr),
            TableCreation::created);
  writeResultRow(*first, 0, tables.values, 3);
  flushResultTable(*first);
  // The second run, in this process as in another, finds the lock and leaves the file alone.
  EXPECT_EQ(createResultTable(*second, path.c_str(), *tables.circuit, nullptr),
            TableCreation::locked);
  EXPECT_EQ(folder.read("t.tab"), "t v1 v2 v3 \n0 0 0 0\n");
  EXPECT_EQ(closeResultTable(*second, path.c_str()), TableEnd::written);  // nothing was open
  EXPECT_EQ(closeResultTable(*first, path.c_str()), TableEnd::written);
  // Once the first is closed, the table is free again.
  ASSERT_EQ(createResultTable(*second, path.c_str(), *tables.circuit, nullptr),
            TableCreation::created);
  EXPECT_EQ(closeResultTable(*second, path.c_str()), TableEnd::written);

  // The netlist itself, by its name, through a link and through a second name of the same file.
  const std::string netlist = folder.write("circuito.tab", "titulo\nR1 1 0 1\n");
  std::filesystem::create_symlink(netlist, folder.path() + "/link.tab");
  std::filesystem::create_hard_link(netlist, folder.path() + "/other.tab");
  for (const char* name : {"/circuito.tab", "/link.tab", "/other.tab"}) {
    SCOPED_TRACE(name);
    const std::string table = folder.path() + name;
    EXPECT_EQ(createResultTable(*first, table.c_str(), *tables.circuit, netlist.c_str()),
              TableCreation::isTheNetlist);
    EXPECT_EQ(folder.read("circuito.tab"), "titulo\nR1 1 0 1\n");
  }

  // Only a regular file is a table: a folder or a named pipe of its name is refused at once.
  std::filesystem::create_directory(folder.path() + "/pasta.tab");
  ASSERT_EQ(mkfifo((folder.path() + "/pipe.tab").c_str(), 0600), 0);
  for (const char* name : {"/pasta.tab", "/pipe.tab"}) {
    const std::string table = folder.path() + name;
    EXPECT_EQ(createResultTable(*first, table.c_str(), *tables.circuit, nullptr),
              TableCreation::notCreated);
  }
}

// A disk that fills after a given number of bytes: a short write of what fits, a failure, and
// room again after it.
size_t room;
bool failedOnce;
ssize_t fillingWrite(int descriptor, const void* bytes, size_t count) {
  if (!failedOnce && room == 0) {
    failedOnce = true;
    errno = ENOSPC;
    return -1;
  }
  if (!failedOnce) {
    count = std::min(count, room);
    room -= count;
  }
  return write(descriptor, bytes, count);
}

TEST(EngineResultTable, AFailedWriteEndsTheWritingAndLeavesWholeRows) {
  TempFolder folder;
  Tables tables;
  const std::string path = folder.path() + "/t.tab";
  // The limit falls inside a block and inside a row: the rows of the block before it stay.
  for (const size_t limit : {size_t{70000}, size_t{65536 + 7}, size_t{5}, size_t{0}}) {
    SCOPED_TRACE(limit);
    auto table = tables.make();
    ASSERT_EQ(createResultTable(*table, path.c_str(), *tables.circuit, nullptr),
              TableCreation::created);
    room = limit;
    failedOnce = false;
    table->writer = fillingWrite;
    for (int row = 0; row < 20000; ++row) {
      tables.values[1] = row * 1.5;
      writeResultRow(*table, row * 1e-6, tables.values, 3);
      if (table->failed) break;
    }
    EXPECT_TRUE(table->failed);
    EXPECT_EQ(table->error, ENOSPC);
    // Space came back: still nothing more is written.
    for (int row = 0; row < 20000; ++row) writeResultRow(*table, 1, tables.values, 3);
    EXPECT_EQ(closeResultTable(*table, path.c_str()), TableEnd::writeFailed);
    const std::string written = folder.read("t.tab");
    EXPECT_LE(written.size(), limit);
    ASSERT_TRUE(written.empty() || written.back() == '\n');
    const std::vector<std::string> lines = splitLines(written);
    for (size_t i = 1; i < lines.size(); ++i) {
      char expected[64];
      snprintf(expected, sizeof expected, "%g %g 0 0", (i - 1) * 1e-6, (i - 1) * 1.5);
      ASSERT_EQ(lines[i], expected) << "row " << i;
    }
    if (limit > 65536) {
      EXPECT_GT(lines.size(), 1000u);
    }
  }
}

TEST(EngineResultTable, ATableDeletedOrReplacedDuringTheRunIsAFailure) {
  TempFolder folder;
  Tables tables;
  const std::string path = folder.path() + "/t.tab";
  const std::string elsewhere = folder.path() + "/moved.tab";
  using Change = void (*)(const std::string&, const std::string&);
  const Change changes[] = {
      [](const std::string& table, const std::string&) { std::filesystem::remove(table); },
      [](const std::string& table, const std::string& other) {
        std::filesystem::rename(table, other);
      },
      [](const std::string& table, const std::string& other) {
        std::filesystem::rename(table, other);
        std::ofstream(table) << "t\n";
      },
  };
  for (const Change change : changes) {
    auto table = tables.make();
    ASSERT_EQ(createResultTable(*table, path.c_str(), *tables.circuit, nullptr),
              TableCreation::created);
    writeResultRow(*table, 0, tables.values, 3);
    change(path, elsewhere);
    EXPECT_EQ(closeResultTable(*table, path.c_str()), TableEnd::replaced);
  }
}

}  // namespace
