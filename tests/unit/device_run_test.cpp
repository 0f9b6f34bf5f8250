// Whole runs of small circuits through the device models: the point-0 rules, the method table
// seen in the result tables, and operating points checked against independent solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/device_test_support.h"
#include "tests/support/test_support.h"

namespace {

ResultColumns run(const TempFolder& folder, const std::string& netlist) {
  RunResult result = runNetlist(folder, netlist);
  EXPECT_TRUE(result.success) << (result.log.empty() ? "" : result.log.back());
  return readResultTable(result.table);
}

std::string withMethod(const std::string& circuit, const char* command, const char* method) {
  return circuit + command + " " + method + " 1\n";
}

// RC = 1 ms and L/R = 1 ms, internal step 10 ms: the step of point 0 is h = 10 µs, h/τ = 0.01.
TEST(DeviceRuns, PointZeroIsOneShortStepFromTheInitialCondition) {
  TempFolder folder;
  const std::string rc = "RC\nC1 1 0 1e-6 IC=1\nR1 1 0 1000\n";
  const std::string rl = "RL\nL1 1 0 1 IC=1\nR1 1 0 1000\n";
  struct Case {
    const std::string* circuit;
    const char* method;
    const char* column;
    double expected;
  };
  const Case cases[] = {
      {&rc, "BE", "1", 1 / (1 + 0.01)},
      {&rc, "TRAP", "1", 1 / (1 + 0.01 / 2)},
      {&rc, "FE", "1", 1 / (1 + 0.01)},
      {&rc, "GEAR", "1", 1 / (1 + 0.01)},
      {&rl, "BE", "jL1", 1 / (1 + 0.01)},
      {&rl, "TRAP", "jL1", 1 / (1 + 0.01 / 2)},
      {&rl, "FE", "jL1", 1},
      {&rl, "GEAR", "jL1", 1 / (1 + 0.01)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.column);
    ResultColumns table = run(folder, withMethod(*c.circuit, ".TRAN 0.02 0.01", c.method));
    ASSERT_EQ(table.rows, 3u);
    EXPECT_EQ(table["t"][0], 0);
    EXPECT_NEAR(table[c.column][0], c.expected, 1e-6);
  }
}

// Capacitors use backward Euler under FE; Gear starts with two backward Euler points.
TEST(DeviceRuns, CapacitorTablesAcrossTheMethods) {
  TempFolder folder;
  const std::string circuit =
      "RC ladder\nV1 1 0 PULSE(0 1 0 1e-6 1e-6 5e-6 20e-6 2)\nR1 1 2 100\nC1 2 0 1e-8\n"
      "R2 2 3 100\nC2 3 0 1e-8 IC=0.5\n";
  const std::string be = runNetlist(folder, withMethod(circuit, ".TRAN 20e-6 1e-7", "BE")).table;
  const std::string fe = runNetlist(folder, withMethod(circuit, ".TRAN 20e-6 1e-7", "FE")).table;
  EXPECT_EQ(be, fe);

  const std::vector<std::string> beRows = splitLines(be);
  const std::vector<std::string> gearRows =
      splitLines(runNetlist(folder, withMethod(circuit, ".TRAN 20e-6 1e-7", "GEAR")).table);
  ASSERT_EQ(beRows.size(), gearRows.size());
  EXPECT_EQ(beRows[1], gearRows[1]);  // point 0
  EXPECT_EQ(beRows[2], gearRows[2]);  // point 1
  EXPECT_NE(beRows[3], gearRows[3]);
}

// X elements use the trapezoidal companion under Gear at every point; L elements start Gear with
// backward Euler.
TEST(DeviceRuns, InductorTablesUnderGear) {
  TempFolder folder;
  const std::string source = "RL\nV1 1 0 SIN(0 1 10000 0 0 0 10)\nR1 1 2 10\n";
  const std::string nodal = source + "X1 2 0 1e-4 IC=0.1\n";
  EXPECT_EQ(runNetlist(folder, withMethod(nodal, ".TRAN 1e-4 1e-6", "GEAR")).table,
            runNetlist(folder, withMethod(nodal, ".TRAN 1e-4 1e-6", "TRAP")).table);

  const std::string branch = source + "L1 2 0 1e-4 IC=0.1\n";
  const auto gear =
      splitLines(runNetlist(folder, withMethod(branch, ".TRAN 1e-4 1e-6", "GEAR")).table);
  const auto be = splitLines(runNetlist(folder, withMethod(branch, ".TRAN 1e-4 1e-6", "BE")).table);
  EXPECT_EQ(gear[1], be[1]);
  EXPECT_EQ(gear[2], be[2]);
  EXPECT_NE(gear[3], be[3]);
}

TEST(DeviceRuns, NodeReachedOnlyThroughAForwardEulerInductorIsSingular) {
  TempFolder folder;
  RunResult result =
      runNetlist(folder, "X alone\nI1 1 0 DC 1\nX1 1 0 1e-3\n.TRAN 1e-5 1e-6 FE 1\n");
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.log[result.log.size() - 2], "Sistema singular. Pivot=0 na análise # 0");
  EXPECT_EQ(result.log.back(),
            "Sem solução para a tensão do nó 1 (variável 1): verifique se o nó tem caminho DC "
            "para o terra");
}

// A B element whose control voltage is held at 1 V is a capacitor of k farads whose initial
// value is a charge: 1e-6 F/V with 2e-6 C behaves as 1 µF charged to 2 V.
TEST(DeviceRuns, ControlledCapacitorAtOneVoltOfControlIsALinearCapacitor) {
  TempFolder folder;
  for (const char* method : {"BE", "TRAP", "GEAR"}) {
    SCOPED_TRACE(method);
    ResultColumns linear =
        run(folder, withMethod("RC\nC1 1 0 1e-6 IC=2\nR1 1 0 1000\n", ".TRAN 3e-3 1e-4", method));
    ResultColumns controlled =
        run(folder, withMethod("RB\nB1 1 0 2 0 1e-6 IC=2e-6\nV2 2 0 DC 1\nR1 1 0 1000\n",
                               ".TRAN 3e-3 1e-4", method));
    ASSERT_EQ(linear.rows, controlled.rows);
    EXPECT_NEAR(controlled["1"][0], linear["1"][0], 1e-6);
    for (size_t r = 0; r < linear.rows; ++r) ASSERT_NEAR(controlled["1"][r], linear["1"][r], 1e-5);
  }
}

// Operating points of the semiconductor models against values worked out by hand (the last
// table row, long after any start-up; the table keeps six significant digits).
TEST(DeviceRuns, OperatingPointsOfTheNonlinearElements) {
  TempFolder folder;
  // Diode from 5 V through 1 kΩ: solve (5 − v)/1000 = Is·(exp(v/Vt) − 1) by Newton here.
  double v = 0.6;
  for (int i = 0; i < 50; ++i) {
    const double f = (5 - v) / 1000 - 3.7751345e-14 * (std::exp(v / 0.025) - 1);
    const double df = -1.0 / 1000 - 3.7751345e-14 / 0.025 * std::exp(v / 0.025);
    v -= f / df;
  }
  // NMOS in saturation, vgs = 3 V, 1 kΩ to 5 V: id = β·4·(1 + λ·(5 − 1000·id)).
  const double id = 4e-4 * 1.05 / (1 + 4e-4 * 0.01 * 1000);
  struct Case {
    const char* netlist;
    const char* column;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {"Diode\nV1 1 0 DC 5\nR1 1 2 1000\nD1 2 0\n", "2", v, 1e-6},
      // 10 µA into the base of a default NPN in forward operation: 0.99 mA in the collector.
      {"NPN\nV1 cc 0 DC 10\nR1 cc c 1000\nI1 0 b DC 10e-6\nQ1 c b 0 NPN\n", "c", 10 - 0.99, 1e-4},
      {"PNP\nV1 ee 0 DC 10\nR1 c 0 1000\nI1 b 0 DC 10e-6\nQ1 c b ee PNP\n", "c", 0.99, 1e-4},
      {"NMOS\nV1 dd 0 DC 5\nR1 dd d 1000\nV2 g 0 DC 3\nM1 d g 0 0 NMOS\n", "d", 5 - 1000 * id,
       1e-5},
      {"PMOS\nV1 dd 0 DC 5\nR1 d 0 1000\nV2 g 0 DC 2\nM1 d g dd dd PMOS\n", "d", 1000 * id, 1e-6},
      // 3 V across the resistor (−1,−1) (0,0) (1,2) (2,3): the third segment, 4 A.
      {"PWL\nV1 1 0 DC 3\nN1 1 0 -1 -1 0 0 1 2 2 3\n", "jV1", -4, 1e-9},
      // A switch closed by its control voltage (2 V above vref 1 V) divides 10 V in two.
      {"Switch\nV1 1 0 DC 10\nR1 1 2 100\nS1 2 0 c 0 0.01 0 1\nV2 c 0 DC 2\n", "2", 5, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netlist);
    ResultColumns table = run(folder, std::string(c.netlist) + ".TRAN 1e-6 1e-7 BE 1\n");
    EXPECT_NEAR(table[c.column].back(), c.expected, c.tolerance);
  }
}

}  // namespace
