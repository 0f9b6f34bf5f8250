// The frequency response: the three examples against their closed forms (magnitude within
// 0.01 dB, phase within 0.01°), the circuits of tests/fixtures/ngspice/ac_* against ngspice's
// phasors (within 0.05 dB and 0.1° at every frequency; make_ac_golden.py wrote them there, so that
// ngspice is not needed here), and the analysis' table, log and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/frequency_sweep.h"
#include "engine/complex_solver.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

using Complex = std::complex<double>;
constexpr double pi = 3.14159265358979323846;

std::string source(const std::string& path) {
  return std::string(TRANZEL_SOURCE_DIR) + "/" + path;
}

// A table read back: its columns by name.
struct Table {
  std::vector<std::string> names;
  std::map<std::string, std::vector<double>> columns;
  const std::vector<double>& operator[](const std::string& name) const {
    static const std::vector<double> none;
    const auto found = columns.find(name);
    return found == columns.end() ? none : found->second;
  }
  size_t rows() const { return names.empty() ? 0 : (*this)[names[0]].size(); }
};

Table readTable(const std::string& text) {
  Table table;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::istringstream header(line);
  for (std::string name; header >> name;) table.names.push_back(name);
  // strtod, which reads the "-inf" of a variable the sources leave at rest as printf wrote it.
  while (std::getline(in, line)) {
    std::istringstream values(line);
    for (const std::string& name : table.names) {
      std::string word;
      values >> word;
      table.columns[name].push_back(std::strtod(word.c_str(), nullptr));
    }
  }
  return table;
}

// A netlist analysed in a folder of its own, its frequency response's table read back.
struct ResponseRun {
  TempFolder folder;
  TestProgram test;
  bool success = false;
  Table table;
  explicit ResponseRun(const std::string& text, bool complexParts = false) {
    test.options.complexParts = complexParts;
    success = test.analyse(folder.write("circuit.net", text));
    table = readTable(folder.read("circuit_ac.tab"));
  }
};

// The difference of two phases in degrees, a whole number of turns apart counting as none.
double phaseDifference(double a, double b) {
  return std::remainder(a - b, 360.0);
}

double decibels(Complex h) {
  return 20 * std::log10(std::abs(h));
}

double degrees(Complex h) {
  return std::arg(h) * 180 / pi;
}

// Compares a node's columns with the closed form at every frequency of the table.
template <typename Response>
void expectClosedForm(const Table& table, const std::string& node, Response h) {
  const std::vector<double>& f = table["f"];
  const std::vector<double>& dB = table[node + "_dB"];
  const std::vector<double>& phase = table[node + "_fase"];
  ASSERT_FALSE(f.empty());
  ASSERT_EQ(dB.size(), f.size());
  ASSERT_EQ(phase.size(), f.size());
  for (size_t k = 0; k < f.size(); ++k) {
    const Complex expected = h(2 * pi * f[k]);
    ASSERT_NEAR(dB[k], decibels(expected), 0.01) << "f = " << f[k];
    ASSERT_NEAR(phaseDifference(phase[k], degrees(expected)), 0, 0.01) << "f = " << f[k];
  }
}

TEST(FrequencyResponse, RcLowPassGivesItsClosedForm) {
  ResponseRun run(readTextFile(source("examples/rc_lowpass_ac.net")));
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  const double R = 1e3, C = 1e-6;
  expectClosedForm(run.table, "out", [&](double w) { return 1.0 / Complex(1, w * R * C); });
  EXPECT_EQ(run.table.rows(), 101u);
  // The source's node stands at 0 dB and 0°; at fc = 1/(2πRC) the response is −3.01 dB, −45°.
  for (double dB : run.table["in_dB"]) EXPECT_EQ(dB, 0);
  ResponseRun corner(
      "fc\nV1 in 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n.AC LIN 1 159.154943 159.154943\n");
  ASSERT_TRUE(corner.success);
  EXPECT_NEAR(corner.table["out_dB"][0], -3.0103, 1e-4);
  EXPECT_NEAR(corner.table["out_fase"][0], -45, 1e-4);
}

TEST(FrequencyResponse, RlcBandPassGivesItsClosedForm) {
  ResponseRun run(readTextFile(source("examples/rlc_bandpass_ac.net")));
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  const double R = 10, L = 10e-3, C = 1e-6;
  expectClosedForm(run.table, "out", [&](double w) { return R / Complex(R, w * L - 1 / (w * C)); });
}

TEST(FrequencyResponse, BjtAmplifierGivesItsClosedFormAtItsOperatingPoint) {
  ResponseRun run(readTextFile(source("examples/bjt_amp_ac.net")));
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  const CircuitTables& circuit = run.test->circuit;
  auto node = [&](const char* name) {
    for (int v = 1; v <= circuit.nodeCount; ++v)
      if (std::string(circuit.variableNames[v].data()) == name) return run.test->system.solution[v];
    ADD_FAILURE() << name;
    return 0.0;
  };
  // The base-emitter junction's conductance at the operating point; the base-collector junction,
  // reverse-biased by some 5 V, adds nothing a double can hold beside it.
  const double Is = 3.7751345e-14, Vt = 0.025, alfa = 0.99;
  const double gF = Is / Vt * std::exp((node("b") - node("e")) / Vt);
  const double Rs = 1e3, Cin = 10e-6, RB = 1 / (1 / 47e3 + 1 / 10e3), Rc = 3.3e3, Re = 1e3,
               Ce = 100e-6, Cout = 10e-6, RL = 10e3;
  auto parallel = [](Complex a, Complex b) { return a * b / (a + b); };
  expectClosedForm(run.table, "saida", [&](double w) {
    const Complex j(0, 1);
    const Complex Ze = parallel(Re, 1.0 / (j * w * Ce));
    const Complex Zb = parallel(RB, (1.0 + gF * Ze) / ((1 - alfa) * gF));
    const Complex vb = Zb / (Rs + 1.0 / (j * w * Cin) + Zb);
    const Complex ic = alfa * gF * vb / (1.0 + gF * Ze);
    const Complex vc = -ic * parallel(Rc, 1.0 / (j * w * Cout) + RL);
    return vc * RL / (RL + 1.0 / (j * w * Cout));
  });
  // Its midband gain and phase, as the netlist's comment works them out.
  const Table& t = run.table;
  for (size_t k = 0; k < t.rows(); ++k) {
    if (t["f"][k] != 10e3) continue;
    EXPECT_NEAR(t["saida_dB"][k], 38.19, 0.01);
    EXPECT_NEAR(std::fabs(phaseDifference(t["saida_fase"][k], 180)), 0.4, 0.05);
  }
}

class NgspiceResponse : public testing::TestWithParam<const char*> {};

TEST_P(NgspiceResponse, AgreesWithinATwentiethOfADecibelAndATenthOfADegree) {
  const std::string name = GetParam();
  const std::string fixtures = source("tests/fixtures/ngspice/");
  ResponseRun run(readTextFile(fixtures + name + ".net"));
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  std::ifstream golden(fixtures + name + ".golden");
  std::string line, word;
  std::getline(golden, line);
  std::istringstream header(line);
  header >> word >> word;  // "#", "f"
  std::vector<std::string> variables;
  while (header >> word) variables.push_back(word);
  // Our columns by the golden's lower-case names.
  std::map<std::string, std::string> ours;
  for (const std::string& column : run.table.names)
    if (const size_t end = column.rfind("_dB"); end != std::string::npos) {
      std::string lower = column.substr(0, end);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ours[lower] = column.substr(0, end);
    }
  size_t k = 0;
  int compared = 0;
  for (; std::getline(golden, line); ++k) {
    std::istringstream values(line);
    double f;
    values >> f;
    ASSERT_LT(k, run.table.rows());
    // The table's frequency as "%g" writes it.
    ASSERT_NEAR(run.table["f"][k], f, 1e-5 * f);
    std::vector<Complex> expected;
    double largest = 0;
    for (size_t i = 0; i < variables.size(); ++i) {
      double re, im;
      values >> re >> im;
      expected.emplace_back(re, im);
      largest = std::max(largest, std::abs(expected.back()));
    }
    for (size_t i = 0; i < variables.size(); ++i) {
      const std::string& variable = variables[i];
      ASSERT_TRUE(ours.count(variable)) << variable;
      const std::string column = ours[variable];
      // A variable the sources leave at rest (a supply), or one that only the twin's stand-in
      // moves (the virtual ground of an ideal amplifier, 1e-9 of its output in the twin), has no
      // response to compare: ours is at rest as well.
      if (std::abs(expected[i]) < 1e-6 * largest) {
        EXPECT_LT(run.table[column + "_dB"][k], 20 * std::log10(1e-6 * largest)) << variable;
        continue;
      }
      ASSERT_NEAR(run.table[column + "_dB"][k], decibels(expected[i]), 0.05)
          << variable << " at f = " << f;
      ASSERT_NEAR(phaseDifference(run.table[column + "_fase"][k], degrees(expected[i])), 0, 0.1)
          << variable << " at f = " << f;
      ++compared;
    }
  }
  EXPECT_EQ(k, run.table.rows());
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Analyses, NgspiceResponse,
                         testing::Values("ac_cmos_amp", "ac_bjt_stage", "ac_coupled_filter",
                                         "ac_opamp_integrator"));

TEST(FrequencyResponse, TableHasTheFrequencyThenEachVariablesMagnitudeAndPhase) {
  const std::string netlist = "t\nV1 in 0 AC 2 30\nR1 in out 1k\nL1 out 0 1m\n.AC OCT 1 1k 4k\n";
  ResponseRun plain(netlist);
  ASSERT_TRUE(plain.success);
  EXPECT_EQ(plain.table.names,
            (std::vector<std::string>{"f", "in_dB", "in_fase", "out_dB", "out_fase", "jV1_dB",
                                      "jV1_fase", "jL1_dB", "jL1_fase"}));
  EXPECT_EQ(plain.table["f"], (std::vector<double>{1000, 2000, 4000}));
  EXPECT_NEAR(plain.table["in_dB"][0], 20 * std::log10(2.0), 1e-5);
  EXPECT_NEAR(plain.table["in_fase"][0], 30, 1e-4);
  ResponseRun parts(netlist, true);
  ASSERT_TRUE(parts.success);
  EXPECT_EQ(parts.table.names.size(), 17u);
  EXPECT_EQ(parts.table.names[3], "in_re");
  EXPECT_EQ(parts.table.names[4], "in_im");
  EXPECT_NEAR(parts.table["in_re"][0], 2 * std::cos(pi / 6), 1e-5);
  EXPECT_NEAR(parts.table["in_im"][0], 1, 1e-5);
  // The current of L1: (2∠30°)/(R + jωL).
  const Complex expected = std::polar(2.0, pi / 6) / Complex(1e3, 2 * pi * 1e3 * 1e-3);
  EXPECT_NEAR(parts.table["jL1_re"][0], expected.real(), 1e-8);
  EXPECT_NEAR(parts.table["jL1_im"][0], expected.imag(), 1e-8);
}

TEST(FrequencyResponse, PhaseIsUnwrappedAlongTheSweep) {
  // Three RC sections: the phase runs from 0 down toward −270° without a jump.
  ResponseRun run(
      "t\nV1 a 0 AC 1\nR1 a b 1k\nC1 b 0 1u\nR2 b c 1k\nC2 c 0 1u\nR3 c d 1k\nC3 d 0 1u\n"
      ".AC DEC 20 1 1meg\n");
  ASSERT_TRUE(run.success);
  const std::vector<double>& phase = run.table["d_fase"];
  ASSERT_GT(phase.size(), 2u);
  for (size_t k = 1; k < phase.size(); ++k) EXPECT_LT(std::fabs(phase[k] - phase[k - 1]), 30);
  EXPECT_LT(phase.back(), -260);
  EXPECT_GT(phase.back(), -270);
}

TEST(FrequencyResponse, LogsTheOperatingPointFirstAndEndsWithTheTable) {
  ResponseRun run(
      "t\nVcc vcc 0 DC 5\nV1 in 0 DC 0.65 AC 1\nR1 vcc c 100\nQ1 c in 0 NPN\n"
      ".AC DEC 1 1 100\n");
  ASSERT_TRUE(run.success);
  const std::vector<std::string>& log = run.test.log.lines;
  auto index = [&](const std::string& text) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind(text, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(index("Resposta em frequência"), 0);
  EXPECT_LT(index("Resposta em frequência"), index("Resposta em frequência de 1 Hz a 100 Hz"));
  EXPECT_LT(index("Resposta em frequência de 1 Hz"), index("Ponto de operação encontrado"));
  EXPECT_LT(index("Ponto de operação:"), index("Q1: NPN na região ativa"));
  EXPECT_LT(index("Q1: NPN"), index("Frequências calculadas: 3"));
  EXPECT_EQ(log.back(), "Terminado com sucesso. Resultados salvos em " + run.folder.path() +
                            "/circuit_ac.tab.");
  // Only the frequency response: no transient, no dialog, no other table.
  EXPECT_EQ(run.test.parameters.shown, 0);
  EXPECT_FALSE(run.folder.exists("circuit.tab"));
  EXPECT_FALSE(run.folder.exists("circuit_op.tab"));
}

TEST(FrequencyResponse, SweepOfTheOptionsServesANetlistWithoutAc) {
  TempFolder folder;
  TestProgram test;
  const std::string netlist = folder.write("circuit.net", "t\nV1 in 0 AC 1\nR1 in 0 1k\n");
  test.options.analysis = AnalysisChoice::frequencyResponse;
  EXPECT_FALSE(test.analyse(netlist));
  EXPECT_EQ(test.log.lines.back(),
            "O netlist não tem linha .AC: não há resposta em frequência a calcular");
  test.options.frequencySweep = FrequencySweep{FrequencySpacing::decade, 10, 1, 10, 11};
  EXPECT_TRUE(test.analyse(netlist));
  EXPECT_EQ(readTable(folder.read("circuit_ac.tab")).rows(), 11u);
  // A circuit no source drives has no response.
  test.log.lines.clear();
  EXPECT_FALSE(test.analyse(folder.write("silent.net", "t\nV1 in 0 DC 1\nR1 in 0 1k\n")));
  EXPECT_EQ(test.log.lines.back(),
            "Nenhuma fonte tem o campo AC: a resposta em frequência seria nula");
}

TEST(FrequencyResponse, ATransientAfterItIsUnchanged) {
  const std::string circuit =
      "t\nV1 in 0 PULSE 0 1 0 1u 1u 1m 2m 1 AC 1\nR1 in out 1k\n"
      "C1 out 0 1u\n.TRAN 1m 1u BE\n";
  TempFolder folder;
  RunResult alone = runNetlist(folder, circuit);
  RunResult both = runNetlist(folder, circuit + ".AC DEC 5 1 1k\n");
  ASSERT_TRUE(alone.success);
  ASSERT_TRUE(both.success);
  EXPECT_EQ(both.table, alone.table);
  EXPECT_TRUE(folder.exists("circuit_ac.tab"));
}

TEST(ComplexSolver, SolvesLikeAnEliminationAndTellsASingularSystem) {
  // Y = [[2+j, −1], [−1, 1−j]], b = [1, j].
  ComplexSolver solver;
  solver.setPattern(2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
  const Complex values[] = {{2, 1}, {-1, 0}, {-1, 0}, {1, -1}};
  Complex x[] = {{1, 0}, {0, 1}};
  SingularPivot singular{};
  ASSERT_EQ(solver.solve(values, x, singular), 0);
  const Complex y11(2, 1), y22(1, -1), det = y11 * y22 - 1.0;
  EXPECT_NEAR(std::abs(x[0] - (Complex(1, 0) * y22 + Complex(0, 1)) / det), 0, 1e-14);
  EXPECT_NEAR(std::abs(x[1] - (y11 * Complex(0, 1) + 1.0) / det), 0, 1e-14);
  // Rows that are the same: KLU gives it to the elimination, which finds it singular.
  const Complex twice[] = {{1, 1}, {2, 0}, {1, 1}, {2, 0}};
  Complex b[] = {{1, 0}, {1, 0}};
  EXPECT_EQ(solver.solve(twice, b, singular), 1);
  EXPECT_EQ(singular.column, 2);
  EXPECT_EQ(solver.statistics().denseSolves, 1);
}

}  // namespace
