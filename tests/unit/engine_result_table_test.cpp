// The result table writer against what fprintf with "t ", "%s ", "%g" and " %g" writes, over
// values at the edges of "%g" (rounding up into a new digit, the switches between fixed and
// exponent notation, negative zero, subnormals) and over enough rows to cross its block buffer.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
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
  ASSERT_TRUE(createResultTable(table, path.c_str(), circuit));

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
  ASSERT_TRUE(closeResultTable(table));
  EXPECT_TRUE(folder.read("t.tab") == expected);  // not printed: a megabyte either way
  EXPECT_EQ(folder.read("t.tab").size(), expected.size());
}

}  // namespace
