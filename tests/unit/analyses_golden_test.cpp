// The operating points and DC sweeps of tests/fixtures/ngspice against ngspice's figures for the
// same circuits (written there by make_golden.py, so that ngspice is not needed here): a diode, a
// bipolar stage, a current mirror, a differential pair with a PNP load, a CMOS inverter; the
// transfer curve of the inverter, the I-V curve of a diode and a MOS transistor's output curves.
// An operating point agrees within 1e-6 of each value plus 1 nV or 1 pA, a sweep within 1e-4 of
// the range of each variable over the sweep at every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_observer.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(TRANZEL_SOURCE_DIR) + "/tests/fixtures/ngspice/" + name;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The variable of the circuit named name, in any case; 0 when there is none.
int variableNamed(const CircuitTables& circuit, const std::string& name) {
  for (int v = 1; v <= circuit.variableCount; ++v)
    if (lower(circuit.variableNames[v].data()) == name) return v;
  return 0;
}

// Runs a fixture netlist in a folder of its own.
struct FixtureRun {
  TempFolder folder;
  TestProgram test;
  bool success = false;
  explicit FixtureRun(const std::string& name, RunObserver* observer = nullptr) {
    test.options.observer = observer;
    success = test.analyse(folder.write(name + ".net", readTextFile(fixture(name + ".net"))));
  }
};

class OperatingPointGolden : public testing::TestWithParam<const char*> {};

TEST_P(OperatingPointGolden, AgreesWithNgspice) {
  FixtureRun run(GetParam());
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  const CircuitTables& circuit = run.test->circuit;
  std::ifstream golden(fixture(std::string(GetParam()) + ".golden"));
  std::string name;
  double expected;
  int compared = 0;
  while (golden >> name >> expected) {
    SCOPED_TRACE(name);
    const int v = variableNamed(circuit, name);
    ASSERT_GT(v, 0);
    const double floor = v <= circuit.nodeCount ? 1e-9 : 1e-12;
    EXPECT_NEAR(run.test->system.solution[v], expected, 1e-6 * std::fabs(expected) + floor);
    ++compared;
  }
  EXPECT_EQ(compared, circuit.variableCount);
}

INSTANTIATE_TEST_SUITE_P(Analyses, OperatingPointGolden,
                         testing::Values("diode_bias", "bjt_stage", "current_mirror",
                                         "differential_pair", "cmos_inverter"));

// Keeps the solution at every point of a sweep.
class SweepRecorder : public RunObserver {
 public:
  explicit SweepRecorder(const SystemState* system) : system(system) {}
  RunCourse pointDone(const RunProgress& progress) override {
    std::vector<double> row{progress.time};
    row.insert(row.end(), system->solution.begin() + 1, system->solution.begin() + 1 + width);
    rows.push_back(row);
    return RunCourse::goOn;
  }
  const SystemState* system;
  int width = maxVariables;
  std::vector<std::vector<double>> rows;
};

class SweepGolden : public testing::TestWithParam<const char*> {};

TEST_P(SweepGolden, AgreesWithNgspiceAtEveryPoint) {
  std::ifstream golden(fixture(std::string(GetParam()) + ".golden"));
  std::string header;
  std::getline(golden, header);
  std::istringstream names(header);
  std::string word;
  names >> word >> word;  // "#", "sweep"
  std::vector<std::string> columns;
  while (names >> word) columns.push_back(word);
  std::vector<std::vector<double>> expected;
  for (std::string line; std::getline(golden, line);) {
    std::istringstream values(line);
    std::vector<double> row;
    for (double v; values >> v;) row.push_back(v);
    expected.push_back(row);
  }

  SweepRecorder recorder(nullptr);
  TempFolder folder;
  TestProgram test;
  recorder.system = &test->system;
  test.options.observer = &recorder;
  const std::string name = GetParam();
  ASSERT_TRUE(test.analyse(folder.write(name + ".net", readTextFile(fixture(name + ".net")))));
  const CircuitTables& circuit = test->circuit;
  ASSERT_EQ(recorder.rows.size(), expected.size());

  for (size_t c = 0; c <= columns.size(); ++c) {
    // Column 0 is the swept value; then the variables by name.
    const int v = c == 0 ? 0 : variableNamed(circuit, columns[c - 1]);
    ASSERT_TRUE(c == 0 || v > 0) << columns[c - 1];
    double low = expected[0][c], high = low;
    for (const auto& row : expected) low = std::min(low, row[c]), high = std::max(high, row[c]);
    const double tolerance = std::max(1e-4 * (high - low), v > circuit.nodeCount ? 1e-12 : 1e-9);
    for (size_t p = 0; p < expected.size(); ++p) {
      const double ours = recorder.rows[p][static_cast<size_t>(v)];
      ASSERT_NEAR(ours, expected[p][c], tolerance)
          << "point " << p << ", column " << (c == 0 ? "sweep" : columns[c - 1]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Analyses, SweepGolden,
                         testing::Values("inverter_vtc", "diode_iv", "mos_output_curves"));

}  // namespace
