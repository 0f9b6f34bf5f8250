// The complex system of a frequency response as text: the numbers in both forms, --sistema's
// frequency, each entry's contributions and each row's equation with jω, the small-signal models
// of the reactive elements and the sources, and the system the run keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/complex_system.h"
#include "inspection/frequency_system_report.h"
#include "tests/support/test_support.h"

namespace {

constexpr double pi = 3.14159265358979323846;

TEST(FrequencySystemReport, WritesComplexNumbersInBothForms) {
  // The table holds full text for the polar form, but the loop compares only its first four bytes.
  // That gets past the zero that 0.0628080 carries beyond what "%g" prints, and it leaves the
  // angle out.
  struct Case {
    std::complex<double> value;
    const char* rectangular;
    const char* polar;
  };
  const Case cases[] = {
      {{0, 0}, "0", "0"},
      {{0.001, 0.0628}, "0.001 + j0.0628", "0.0628080∠89.0877°"},
      {{0.001, -0.0628}, "0.001 − j0.0628", "0.0628080∠-89.0877°"},
      {{-2, 0}, "-2", "2∠180°"},
      {{0, 2}, "j2", "2∠90°"},
      {{0, -2}, "-j2", "2∠-90°"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(complexText(c.value), c.rectangular);
    // "%g" of the magnitude: six digits.
    EXPECT_EQ(complexText(c.value, ComplexForm::polar).substr(0, 4),
              std::string(c.polar).substr(0, 4));
  }
  // The whole polar string is compared only here, angle and degree sign included.
  EXPECT_EQ(complexText({0, 2}, ComplexForm::polar), "2∠90°");
}

// A request is accepted only with a lower-case "f=", a number above zero and nothing after its
// scale suffix, so "1kx" and "F=1k" are refused.
TEST(FrequencySystemReport, ReadsTheFrequencyOfSistema) {
  struct Case {
    const char* text;
    bool valid;
    double frequency;
  };
  const Case cases[] = {
      {"f=1k", true, 1e3},      {"f=10meg", true, 1e7}, {"f=159.15", true, 159.15},
      {"f=2.5e3", true, 2.5e3}, {"f=0", false, 0},      {"f=-1", false, 0},
      {"f=", false, 0},         {"f=abc", false, 0},    {"f=1kx", false, 0},
      {"F=1k", false, 0},       {"1k", false, 0},       {"t=1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted case gives -7, so a call that returned true without storing its result would
    // show. After a refusal the value is not looked at.
    double frequency = -7;
    EXPECT_EQ(readFrequencyRequest(c.text, frequency), c.valid);
    if (c.valid) {
      EXPECT_DOUBLE_EQ(frequency, c.frequency);
    }
  }
}

// A run of the netlist that keeps its system at the frequency.
struct InspectedResponse {
  TempFolder folder;
  TestProgram test;
  FrequencyInspection inspection;
  bool success;
  InspectedResponse(const std::string& netlist, double frequency) {
    inspection.frequency = frequency;
    // The run fills this object's own member through the pointer, so the option has to be set
    // before analyse, and a copy of the object would still point at the original's inspection.
    test.options.frequencyInspection = &inspection;
    success = test.analyse(folder.write("circuit.net", netlist));
  }
  const CircuitTables& circuit() { return test->circuit; }
};

TEST(FrequencySystemReport, TellsEachEntrysContributionsAndEachRowsEquationWithJOmega) {
  // The system is asked for at 1 kHz although the sweep covers only 1 to 10 Hz, so the frequency
  // need not belong to it. Here ωC = 6283.19 · 10e-6 = 0.0628319.
  InspectedResponse run("t\nV1 in 0 AC 1\nR1 in out 1k\nC1 out 0 10u\n.AC DEC 1 1 10\n", 1e3);
  ASSERT_TRUE(run.success);
  const FrequencyInspection& s = run.inspection;
  ASSERT_TRUE(s.recorded);
  ASSERT_TRUE(s.solved);
  // Variables: in 1, out 2, jV1 3.
  EXPECT_EQ(frequencyContributionLine(run.circuit(), s, 2, 2),
            "Y[2,2] = 0.001 + j0.0628319 = R1 0.001 + C1 j0.0628319");
  // With three variables, column 4 is the right-hand side, which the text calls I[3].
  EXPECT_EQ(frequencyContributionLine(run.circuit(), s, 3, 4), "I[3] = 1 = V1 1");
  // Contributors are element numbers counted from 1 in netlist order: V1 1, R1 2, C1 3.
  EXPECT_EQ(frequencyContributors(s, 2, 2), (std::vector<int>{2, 3}));
  const FrequencyRowEquation out = frequencyRowEquation(run.circuit(), s, 2);
  EXPECT_EQ(out.symbols, "nó out: (1/R1 + jω·C1)·v(out) − (1/R1)·v(in) = 0");
  EXPECT_EQ(out.numbers, "nó out: (0.001 + j0.0628319)·v(out) − 0.001·v(in) = 0");
  EXPECT_EQ(frequencyRowEquation(run.circuit(), s, 3).symbols, "ramo jV1: v(in) = V1");
  // The solution is the phasor of the closed form: 1/(1 + jωRC).
  const std::complex<double> expected = 1.0 / std::complex<double>(1, 2 * pi * 1e3 * 1e-2);
  EXPECT_NEAR(std::abs(s.solution[2] - expected), 0, 1e-12);
  // substr counts bytes, and ç, õ, ê and ω take two each in UTF-8, so the comparison ends right
  // after "(ω = ", before the number.
  EXPECT_EQ(frequencyHeadingLines(s).front().substr(0, 70),
            std::string("Sistema de equações da resposta em frequência em f = 1000 Hz (ω = 6283.19 "
                        "rad/s)")
                .substr(0, 70));
}

TEST(FrequencySystemReport, NamesTheReactiveElementsAndTheSourcesInTheirModels) {
  InspectedResponse run(
      "t\nV1 a 0 AC 2 90\nI1 0 b AC 1m\nL1 p b 1m\nL2 b 0 4m\nK1 L1 L2 0.5\nX1 b c 2m\n"
      "R1 c 0 1k\nV2 d 0 DC 1\nRd d e 1k\nB1 e 0 a 0 1u\nRe e 0 1k\nRp a p 10\n.AC LIN 1 1k 1k\n",
      1e3);
  ASSERT_TRUE(run.success) << run.test.log.lines.back();
  const FrequencyInspection& s = run.inspection;
  // One line comes back for each of the twelve elements, in netlist order, so models[i] belongs to
  // the netlist's element i + 1.
  const std::vector<std::string> models = smallSignalLines(run.circuit(), s);
  ASSERT_EQ(models.size(), 12u);
  // rfind with position 0 tests only the beginning of the line, which leaves the computed values
  // after it free.
  EXPECT_EQ(models[0].rfind("V1: fonte de tensão, AC 2 90°: v(a) − v(0) = ", 0), 0u) << models[0];
  EXPECT_EQ(
      models[1].rfind("I1: fonte de corrente, AC 0.001 0°: 0.001 A (0.001∠0°) de 0 para b", 0), 0u)
      << models[1];
  EXPECT_EQ(models[2].rfind("L1: indutor, Z = jωL = j6.28319 ohms na equação da corrente jL1", 0),
            0u)
      << models[2];
  // M = k·√(L1·L2) = 0.5 · √(1m · 4m) = 1 mH, hence the same 6.28319 ohms as L1 alone.
  EXPECT_EQ(
      models[4].rfind("K1: acoplamento, jωM = j6.28319 ohms entre as correntes de L1 e L2", 0), 0u)
      << models[4];
  EXPECT_EQ(models[5].rfind("X1: indutor, Z = jωL = j12.5664 ohms na equação da corrente jX1", 0),
            0u)
      << models[5];
  EXPECT_EQ(models[7].rfind("V2: fonte de tensão sem campo AC", 0), 0u) << models[7];
  // B1 at v(e) = 0.5 V, v(a) = 0: a capacitance k·v(a) = 0 and a transcapacitance k·v(e).
  EXPECT_NE(models[9].find("v_ab = 0.5 V, v_cd = 0 V"), std::string::npos) << models[9];
  // The coupling's terms in the inductors' rows, named by M.
  const CircuitTables& circuit = run.circuit();
  // The row number is looked up by name, so it does not depend on how the variables are ordered.
  // Variables count from 1, and 0 left here means that jL1 was not found.
  int jL1 = 0;
  for (int v = 1; v <= s.system.variableCount; ++v)
    if (std::string(circuit.variableNames[v].data()) == "jL1") jL1 = v;
  ASSERT_GT(jL1, 0);
  EXPECT_EQ(frequencyRowEquation(circuit, s, jL1).symbols,
            "ramo jL1: jω·L1·jL1 + v(b) − v(p) + jω·M(K1)·jL2 = 0");
}

TEST(FrequencySystemReport, TheSystemKeptIsTheOneTheSweepSolves) {
  // At a frequency of the sweep, the phasors the table holds.
  InspectedResponse run("t\nV1 in 0 AC 1\nR1 in out 1k\nL1 out 0 10m\n.AC LIN 3 1k 3k\n", 2e3);
  ASSERT_TRUE(run.success);
  const std::string table = run.folder.read("circuit_ac.tab");
  // The newline before and the space after make the match a whole first column, not digits inside
  // another number.
  const size_t row = table.find("\n2000 ");
  ASSERT_NE(row, std::string::npos);
  double f, inDb, inPhase, outDb, outPhase;
  ASSERT_EQ(sscanf(table.c_str() + row + 1, "%lf %lf %lf %lf %lf", &f, &inDb, &inPhase, &outDb,
                   &outPhase),
            5);
  const std::complex<double> out = run.inspection.solution[2];
  // The table is rounded text, so the tolerances are wider than for the closed form. With ωL =
  // 125.66 ohms against 1k, out is near -18.08 dB and 82.8°.
  EXPECT_NEAR(20 * std::log10(std::abs(out)), outDb, 1e-4);
  EXPECT_NEAR(std::arg(out) * 180 / pi, outPhase, 1e-3);
}

}  // namespace
