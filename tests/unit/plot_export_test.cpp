// The CSV table of the curves: the header, the ragged columns, both dialects, the quoting, and
// the hidden curves left out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "plot/export.h"

namespace {

// Fills curve k directly, without a table file. x and y must have the same length, as the loop
// runs over x and reads y at the same index.
void setCurve(Program& program, int k, const char* yName, std::vector<double> x,
              std::vector<double> y) {
  Curve& c = program.plot.curves[k];
  strcpy(c.xName, "t");
  strcpy(c.yName, yName);
  // Must come before the values are stored: it makes room for entries 1 to n, with entry 0 unused.
  resizePoints(c, static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) c.x[i + 1] = x[i], c.y[i + 1] = y[i];
  // Only ever raised, so the curves may be set in any order.
  program.plot.curveCount = std::max(program.plot.curveCount, k);
  program.plot.graphReady = true;
}

// Values carry ten significant digits with trailing zeros dropped, so 1.0 / 3 becomes
// 0.3333333333. The shorter curve keeps its two cells, empty, so the columns stay aligned.
TEST(PlotCsv, TwoColumnsPerCurveAndEmptyCellsAfterAShorterOne) {
  auto program = makeProgram();
  setCurve(*program, 1, "v(1)", {0, 1e-7, 2e-7}, {1.5, -2.25, 1.0 / 3});
  setCurve(*program, 2, "i(L1)", {0}, {1234567890123.0});
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalPoint),
            "1: t,1: v(1),2: t,2: i(L1)\r\n"
            "0,1.5,0,1.23456789e+12\r\n"
            "1e-07,-2.25,,\r\n"
            "2e-07,0.3333333333,,\r\n");
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalComma),
            "1: t;1: v(1);2: t;2: i(L1)\r\n"
            "0;1,5;0;1,23456789e+12\r\n"
            "1e-07;-2,25;;\r\n"
            "2e-07;0,3333333333;;\r\n");
}

TEST(PlotCsv, HiddenCurvesAreLeftOut) {
  auto program = makeProgram();
  setCurve(*program, 1, "a", {0}, {1});
  setCurve(*program, 2, "b", {0, 1}, {2, 3});
  setCurve(*program, 3, "c", {5}, {6});
  // Curve 2 is the longest. Hidden, it gives neither columns nor extra rows, and curve 3 keeps its
  // number.
  program->graph.hidden[2] = true;
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalPoint),
            "1: t,1: a,3: t,3: c\r\n0,1,5,6\r\n");
  program->plot.graphReady = false;
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalPoint), "");
}

// Quoting depends on the dialect: "x;y" needs it only where the semicolon separates. The name with
// a quote mark is quoted in both, its inner mark doubled.
TEST(PlotCsv, NamesWithTheSeparatorOrQuotesAreQuoted) {
  auto program = makeProgram();
  setCurve(*program, 1, "a,b\"c", {0}, {1});
  setCurve(*program, 2, "x;y", {0}, {1});
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalPoint),
            "1: t,\"1: a,b\"\"c\",2: t,2: x;y\r\n0,1,0,1\r\n");
  EXPECT_EQ(curvesCsv(program->plot, program->graph, CsvDialect::decimalComma),
            "1: t;\"1: a,b\"\"c\";2: t;\"2: x;y\"\r\n0;1;0;1\r\n");
}

}  // namespace
