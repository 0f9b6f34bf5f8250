// The systems a run records at one time point: the entries and companion values against their
// closed forms under each method, the contributions of every entry adding up to it bit for bit,
// the choice of the point and the iteration, the restarts, and runs that come out byte for byte
// the same with a recorder and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/run_state.h"
#include "engine/solve_system.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "engine/system_recorder.h"
#include "tests/support/example_netlists.h"
#include "tests/support/recorded_run.h"
#include "tests/support/test_support.h"

namespace {

uint64_t bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

SystemPoint atPoint(int index) {
  return {false, index, 0};
}

const char* methodName(int method) {
  const char* names[] = {"", "BE", "FE", "TRAP", "GEAR"};
  return names[method];
}

constexpr double h = 1e-6;  // the internal step of the circuits below, and the step from point 1

// An RC driven by a step: C1 from b to ground, charged through R1.
std::string rcCircuit(int method) {
  return std::string("V1 a 0 DC 1\nR1 a b 1000\nC1 b 0 1e-6\n.TRAN 10e-6 1e-6 ") +
         methodName(method) + " 1\n";
}

TEST(SystemRecorder, CapacitorCompanionUnderEachMethod) {
  const double R = 1000, C = 1e-6;
  const int point = 3;
  for (int method : {BE, TRAP, GEAR}) {
    SCOPED_TRACE(methodName(method));
    auto now = recordRun(rcCircuit(method), atPoint(point));
    auto before = recordRun(rcCircuit(method), atPoint(point - 1));
    ASSERT_TRUE(now->success && now->recording().recorded);
    EXPECT_EQ(now->recording().stepSize, h);
    // The first system of a point is stamped on the values accepted at the point before.
    const double previous = now->iterate("b");
    const double older = before->iterate("b");
    const CompanionRecord& c = now->companion("C1");
    double g = 0, source = 0;
    if (method == BE) {
      g = C / h;
      source = g * previous;
      EXPECT_EQ(c.form, CompanionForm::capacitorBackwardEuler);
    } else if (method == GEAR) {
      g = 1.5 * C / h;
      source = (C / h) * (2 * previous - 0.5 * older);
      EXPECT_EQ(c.form, CompanionForm::capacitorGear);
    } else {
      // The voltage behind the conductance carries the current of the point before.
      g = 2 * C / h;
      const double u = previous + (2 * C / h) * (previous - before->companion("C1").values[2]) / g;
      source = g * u;
      EXPECT_EQ(c.form, CompanionForm::capacitorTrapezoidal);
      EXPECT_DOUBLE_EQ(c.values[2], u);
    }
    EXPECT_DOUBLE_EQ(c.values[0], g);
    EXPECT_DOUBLE_EQ(c.values[1], source);
    EXPECT_DOUBLE_EQ(now->entry("b", "b"), 1 / R + g);
    EXPECT_DOUBLE_EQ(now->entry("b", "a"), -1 / R);
    EXPECT_DOUBLE_EQ(now->entry("b", "I"), source);
  }
}

TEST(SystemRecorder, CapacitorAtPointZeroStartsFromItsInitialVoltage) {
  auto r = recordRun("V1 a 0 DC 1\nR1 a b 1000\nC1 b 0 1e-6 IC=0.5\n.TRAN 10e-6 1e-6 BE 1\n",
                     atPoint(0));
  const double h0 = 1e-3 * h;
  EXPECT_EQ(r->recording().stepSize, h0);
  EXPECT_DOUBLE_EQ(r->entry("b", "b"), 1 / 1000.0 + 1e-6 / h0);
  EXPECT_DOUBLE_EQ(r->entry("b", "I"), (1e-6 / h0) * 0.5);
}

// Inductor L1 (with its current variable) or X1 (without) from b to ground, fed through R1.
std::string inductorCircuit(char letter, int method) {
  return std::string("V1 a 0 DC 1\nR1 a b 10\n") + letter + "1 b 0 1e-3\n.TRAN 10e-6 1e-6 " +
         methodName(method) + " 1\n";
}

TEST(SystemRecorder, InductorBranchEquationUnderEachMethod) {
  const double L = 1e-3;
  const int point = 3;
  for (int method : {BE, FE, TRAP, GEAR}) {
    SCOPED_TRACE(methodName(method));
    auto now = recordRun(inductorCircuit('L', method), atPoint(point));
    auto before = recordRun(inductorCircuit('L', method), atPoint(point - 1));
    ASSERT_TRUE(now->success);
    const double previous = now->iterate("jL1");
    const double older = before->iterate("jL1");
    const double voltage = now->iterate("b");
    // Incidence: the current leaves b; the branch row holds −v(b) except under FE.
    EXPECT_EQ(now->entry("b", "jL1"), 1);
    EXPECT_EQ(now->entry("jL1", "b"), method == FE ? 0 : -1);
    double c = L / h, right = (L / h) * previous;
    if (method == TRAP) {
      c = 2 * L / h;
      right = (2 * L / h) * previous + voltage;
    } else if (method == FE) {
      right = (L / h) * previous + voltage;
    } else if (method == GEAR) {
      c = 1.5 * L / h;
      right = (L / h) * (2 * previous - 0.5 * older);
    }
    EXPECT_DOUBLE_EQ(now->entry("jL1", "jL1"), c);
    EXPECT_DOUBLE_EQ(now->entry("jL1", "I"), right);
    EXPECT_DOUBLE_EQ(now->companion("L1").values[0], c);
  }
}

TEST(SystemRecorder, NodalInductorCarriesItsCurrentUnderEachMethod) {
  const double L = 1e-3;
  const int point = 3;
  for (int method : {BE, FE, TRAP, GEAR}) {
    SCOPED_TRACE(methodName(method));
    auto now = recordRun(inductorCircuit('X', method), atPoint(point));
    auto before = recordRun(inductorCircuit('X', method), atPoint(point - 1));
    ASSERT_TRUE(now->success);
    const double voltage = now->iterate("b");  // v′ across X1
    const double past = before->companion("X1").values[method == FE ? 0 : 1];
    double g = h / L, current = past + voltage * h / L;
    if (method == FE) g = 0;
    if (method == TRAP || method == GEAR) {
      g = (h / L) * 0.5;
      current = past + ((h + h) * voltage / L) * 0.5;
    }
    const CompanionRecord& c = now->companion("X1");
    EXPECT_DOUBLE_EQ(c.values[method == FE ? 0 : 1], current);
    EXPECT_DOUBLE_EQ(now->entry("b", "b"), 1 / 10.0 + g);
    // The source drives the current out of b: its right-hand side loses it.
    EXPECT_DOUBLE_EQ(now->entry("b", "I"), -current);
  }
}

// The entries an element wrote, summed by place.
std::vector<std::pair<std::pair<int, int>, double>> entriesOf(const RecordedSystem& system,
                                                              int element) {
  std::vector<std::pair<std::pair<int, int>, double>> found;
  for (const Contribution& c : system.contributions) {
    if (c.element != element || c.row == 0 || c.column == 0) continue;
    found.push_back({{c.row, c.column}, c.value});
  }
  return found;
}

struct SourceCase {
  const char* name;
  const char* lines;
  const char* element;
  // row, column and value of every entry the element writes outside ground, in order
  std::vector<std::tuple<const char*, const char*, double>> entries;
};

TEST(SystemRecorder, SourceRowsAndControlledSourceEntries) {
  // Control pair c–d fed from V1 through resistors; outputs a, b loaded to ground.
  const std::string control = "V1 c 0 DC 1\nR1 c d 1000\nR2 d 0 1000\nR3 a 0 100\nR4 b 0 100\n";
  const std::string tran = ".TRAN 3e-6 1e-6 BE 1\n";
  const SourceCase cases[] = {
      {"V",
       "V1 a 0 DC 5\nR1 a 0 1000\n.TRAN 3e-6 1e-6 BE 1\n",
       "V1",
       {{"a", "jV1", 1}, {"jV1", "a", 1}, {"jV1", "I", 5}}},
      {"O",
       "V1 in 0 DC 1\nR1 in m 1000\nR2 m out 10000\nO1 out 0 0 m\n.TRAN 3e-6 1e-6 BE 1\n",
       "O1",
       {{"out", "jO1", 1}, {"jO1", "m", -1}}},
      {"G",
       "G1 a b c d 0.01\n",
       "G1",
       {{"a", "c", 0.01}, {"b", "d", 0.01}, {"a", "d", -0.01}, {"b", "c", -0.01}}},
      {"E",
       "E1 a b c d 10\n",
       "E1",
       {{"a", "jE1", 1},
        {"b", "jE1", -1},
        {"jE1", "a", 1},
        {"jE1", "b", -1},
        {"jE1", "c", -10},
        {"jE1", "d", 10}}},
      {"F",
       "F1 a b c d 2\n",
       "F1",
       {{"a", "jF1", 2},
        {"b", "jF1", -2},
        {"c", "jF1", 1},
        {"d", "jF1", -1},
        {"jF1", "c", 1},
        {"jF1", "d", -1}}},
      {"H",
       "H1 a b c d 100\n",
       "H1",
       {{"a", "jxH1", 1},
        {"b", "jxH1", -1},
        {"c", "jyH1", 1},
        {"d", "jyH1", -1},
        {"jxH1", "a", 1},
        {"jxH1", "b", -1},
        {"jyH1", "c", 1},
        {"jyH1", "d", -1},
        {"jxH1", "jyH1", -100}}},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool controlled = std::string("GEFH").find(c.name) != std::string::npos;
    auto r = recordRun(controlled ? control + c.lines + tran : std::string(c.lines), atPoint(1));
    ASSERT_TRUE(r->success);
    std::vector<std::pair<std::pair<int, int>, double>> expected;
    for (const auto& [row, column, value] : c.entries) {
      const int n = r->circuit().variableCount;
      expected.push_back(
          {{r->variable(row), std::string(column) == "I" ? n + 1 : r->variable(column)}, value});
    }
    EXPECT_EQ(entriesOf(r->accepted(), r->element(c.element)), expected);
  }
}

TEST(SystemRecorder, OperationalAmplifierRowHoldsItsInputsEqual) {
  auto r = recordRun(
      "V1 in 0 DC 1\nR1 in m 1000\nR2 m out 10000\nO1 out 0 0 m\n"
      ".TRAN 3e-6 1e-6 BE 1\n",
      atPoint(1));
  const RecordedSystem& s = r->accepted();
  const int x = r->variable("jO1");
  for (int column = 1; column <= s.variableCount() + 1; ++column)
    EXPECT_EQ(s.entry(x, column), column == r->variable("m") ? -1 : 0) << column;
  EXPECT_NEAR(s.solution[r->variable("out")], -10, 1e-9);
}

TEST(SystemRecorder, DiodeTangentAtKnownBiases) {
  const double Is = 3.7751345e-14, Vt = 0.025;
  struct Case {
    const char* name;
    double bias;
    int point;
    double vd;  // where the junction is linearised
  };
  const Case cases[] = {
      {"first assembly of the run: 0.6 V whatever the bias", 5, 0, 0.6},
      {"forward", 0.6, 1, 0.6},
      {"beyond 36·Vt: held at 0.9 V", 2, 1, 0.9},
      {"reverse, unlimited", -10, 1, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = recordRun("V1 a 0 DC " + std::to_string(c.bias) + "\nD1 a 0\n.TRAN 3e-6 1e-6 BE 1\n",
                       atPoint(c.point));
    ASSERT_TRUE(r->success);
    // The first iteration of the point: point 0's is stamped before any solve.
    const RecordedSystem& first = *r->recording().iteration(1);
    const CompanionRecord& d = first.companions.at(0);
    ASSERT_EQ(d.form, CompanionForm::diode);
    double vd = 0.6;
    if (c.point > 0) vd = std::min(first.iterate[1], 36 * Vt);
    EXPECT_NEAR(vd, c.vd, 1e-12);
    const double w = std::exp(vd / Vt);
    EXPECT_EQ(d.values[0], vd);
    EXPECT_DOUBLE_EQ(d.values[1], (Is / Vt) * w);
    EXPECT_DOUBLE_EQ(d.values[2], Is * (w - 1) - (Is / Vt) * w * vd);
    EXPECT_EQ(first.entry(1, 1), d.values[1]);  // nothing else writes G[a,a]
  }
  // The figures the model is known by: 0.04 S and −0.023 A at 0.6 V, about 6.51e3 S at 0.9 V.
  auto guess = recordRun("V1 a 0 DC 5\nD1 a 0\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(0));
  const CompanionRecord& d = guess->recording().iteration(1)->companions.at(0);
  EXPECT_NEAR(d.values[1], 0.04, 1e-9);
  EXPECT_NEAR(d.values[2], -0.023, 1e-9);
}

TEST(SystemRecorder, MosfetInEachRegion) {
  struct Case {
    const char* name;
    double vgs, vds;
    CompanionForm form;
    double id, gm, gds;
  };
  const Case cases[] = {
      {"saturation", 3, 5, CompanionForm::mosfetSaturation, 4.2e-4, 4.2e-4, 4e-6},
      {"linear", 3, 1, CompanionForm::mosfetLinear, 3.03e-4, 2.02e-4, 2.05e-4},
      {"boundary, linear", 3, 2, CompanionForm::mosfetLinear, 4.08e-4, 4.08e-4, 4e-6},
      {"cut off at vgs = VT", 1, 5, CompanionForm::mosfetCutoff, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = recordRun("Vd d 0 DC " + std::to_string(c.vds) + "\nVg g 0 DC " +
                           std::to_string(c.vgs) + "\nM1 d g 0 0 NMOS\n.TRAN 3e-6 1e-6 BE 1\n",
                       atPoint(1));
    ASSERT_TRUE(r->success);
    const CompanionRecord& m = r->companion("M1");
    EXPECT_EQ(m.form, c.form);
    EXPECT_DOUBLE_EQ(m.values[0], c.vgs);
    EXPECT_EQ(m.values[1], r->variable("d"));  // the drain as written: it is the higher
    if (c.form == CompanionForm::mosfetCutoff) continue;
    EXPECT_NEAR(m.values[4], c.id, 1e-12);
    EXPECT_NEAR(m.values[5], c.gm, 1e-12);
    EXPECT_NEAR(m.values[6], c.gds, 1e-12);
  }
  // With the netlist's drain below its source the roles change: the drain is then c.
  auto swapped =
      recordRun("Vs s 0 DC 5\nVg g 0 DC 3\nM1 0 g s 0 NMOS\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(1));
  const CompanionRecord& m = swapped->companion("M1");
  EXPECT_EQ(m.values[1], swapped->variable("s"));
  EXPECT_EQ(m.values[2], 0);
  EXPECT_NEAR(m.values[4], 4.2e-4, 1e-12);  // vgs 3, vds 5 in its own roles
}

TEST(SystemRecorder, AnEntryOfSeveralElementsIsTheSumOfTheirContributions) {
  // G[d,g] of a transistor in saturation: its gm and the gate capacitor Cgd.
  auto r =
      recordRun("Vd d 0 DC 5\nVg g 0 DC 3\nM1 d g 0 0 NMOS\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(2));
  const RecordedSystem& s = r->accepted();
  const int d = r->variable("d"), g = r->variable("g");
  std::vector<std::string> names;
  double sum = 0;
  for (const Contribution& c : s.contributions) {
    if (c.row != d || c.column != g) continue;
    names.push_back(r->circuit().elements[c.element].name);
    sum += c.value;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"M1", "Cgd"}));
  EXPECT_EQ(bits(sum), bits(s.entry(d, g)));
  EXPECT_DOUBLE_EQ(sum, r->companion("M1").values[5] - 2e-15 / h);
}

// Every letter in one circuit.
const char everyLetter[] =
    "V1 a 0 SIN(0 5 1000 0 0 0 10)\n"
    "R1 a b 100\n"
    "G1 c 0 b 0 0.001\n"
    "R2 c 0 1000\n"
    "E1 e 0 b 0 2\n"
    "R3 e f 500\n"
    "F1 f 0 g 0 0.5\n"
    "R4 f g 200\n"
    "H1 h 0 k 0 10\n"
    "R5 f k 300\n"
    "R6 h 0 1000\n"
    "O1 m 0 n 0\n"
    "R7 n b 1000\n"
    "R8 m n 2000\n"
    "I1 0 b PULSE (0 1e-3 1e-5 1e-5 1e-5 1e-4 4e-4 10)\n"
    "C1 b 0 1e-7\n"
    "B1 c 0 a 0 1e-8\n"
    "L1 f p 1e-3\n"
    "L2 p 0 2e-3\n"
    "K1 L1 L2 0.5\n"
    "X1 p 0 1e-3\n"
    "R12 p 0 1000\n"
    "D1 c q\n"
    "R9 q 0 100\n"
    "Q1 r q 0 NPN\n"
    "R10 a r 1000\n"
    "M1 s r 0 0 NMOS L=1e-6 W=1e-5\n"
    "R11 a s 1000\n"
    "S1 s 0 a 0 10 0.001 1\n"
    "N1 r 0 -1 -1e-3 0 0 1 1e-3 2 3e-3\n";

std::string everyLetterUnder(const char* method) {
  return std::string(everyLetter) + ".TRAN 2e-5 1e-6 " + method + " 1\n";
}

TEST(SystemRecorder, EveryEntryIsItsContributionsAddedInOrder) {
  for (const char* method : {"BE", "FE", "TRAP", "GEAR"}) {
    SCOPED_TRACE(method);
    auto r = recordRun(everyLetterUnder(method), atPoint(12));
    ASSERT_TRUE(r->success && r->recording().recorded);
    for (const RecordedSystem& s : r->recording().systems) {
      const int n = s.variableCount();
      std::vector<double> sums(static_cast<size_t>(n + 1) * (n + 2), 0.0);
      for (const Contribution& c : s.contributions) sums[c.row * (n + 2) + c.column] += c.value;
      for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n + 1; ++column)
          ASSERT_EQ(bits(sums[row * (n + 2) + column]), bits(s.entry(row, column)))
              << "G[" << row << "," << column << "] at iteration " << s.iteration;
      // C1 B1 L1 L2 K1 X1 D1 Q1 M1 with its Cgd and Cgs, S1 and N1 report their companions.
      EXPECT_EQ(s.companions.size(), 13u);
    }
  }
}

TEST(SystemRecorder, PointByIndexOrTimeAndIterationByNumber) {
  struct Case {
    SystemPoint point;
    int expected;
  };
  const Case cases[] = {
      {{false, 0, 0}, 0},   {{false, 4, 0}, 4},
      {{true, 0, 0}, 0},    {{true, 0, 2.5e-6}, 3},  // the first point at or after the time
      {{true, 0, 3e-6}, 3},  // the sums of the step that fall short of it included
      {{true, 0, 7e-6}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A ramp: every point moves the diode, which takes more than one solve to settle.
    auto r = recordRun(
        "V1 a 0 PULSE(0 5 0 1e-5 1e-5 1 2 1)\nR1 a b 100\nD1 b 0\n"
        ".TRAN 1e-5 1e-6 BE 1\n",
        c.point);
    ASSERT_TRUE(r->recording().recorded);
    EXPECT_EQ(r->recording().point, c.expected);
    EXPECT_NEAR(r->recording().time, c.expected * h, 1e-15);
    const auto& systems = r->recording().systems;
    ASSERT_GE(systems.size(), 2u);
    for (size_t i = 0; i < systems.size(); ++i) EXPECT_EQ(systems[i].iteration, int(i) + 1);
    EXPECT_EQ(r->recording().iteration(1), &systems.front());
    EXPECT_EQ(r->recording().iteration(0), &systems.back());
    EXPECT_EQ(r->recording().iteration(int(systems.size()) + 1), nullptr);
    // Each iterate is the solution of the solve before it.
    for (size_t i = 1; i < systems.size(); ++i)
      EXPECT_EQ(systems[i].iterate, systems[i - 1].solution);
  }
  auto past = recordRun("V1 a 0 DC 5\nR1 a 0 100\n.TRAN 1e-5 1e-6 BE 1\n", atPoint(11));
  EXPECT_TRUE(past->success);
  EXPECT_TRUE(past->recording().runStarted);
  EXPECT_FALSE(past->recording().recorded);
  EXPECT_EQ(past->recording().lastPoint, 10);
}

// A unit conductance fed by a current that flips at every solve of point 1, starting from the
// 1 A of the point before, until the point has been restarted twice: a point whose iterations
// start again.
void stampSwinging(const StampContext& p, int element) {
  const Element& e = p.elements[element];
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  const bool settled = p.run.restartCount >= 2 || p.run.stepIndex != 1;
  stampCurrent(p.system.systemMatrix, e.b, e.a, settled || p.run.newtonIteration % 2 == 1 ? 1 : -1);
}

TEST(SystemRecorder, IterationsCountFromTheLastRestart) {
  auto r = std::make_unique<RecordedRun>();
  r->recorder = std::make_unique<SystemRecorder>(atPoint(1));
  r->test.options.recorder = r->recorder.get();
  r->test.options.stampOverrides['D'] = stampSwinging;
  r->success = r->test.analyse(r->folder.write("c.net", "t\nD1 1 0\n.TRAN 3e-6 1e-6 BE 1\n"));
  ASSERT_TRUE(r->success);
  const SystemRecording& recording = r->recording();
  EXPECT_EQ(recording.restarts, 2);
  EXPECT_EQ(recording.solves, 2 * 40 + 2);
  ASSERT_EQ(recording.systems.size(), 2u);
  // The first iteration after the restart is stamped on the random values, the second on 1 V.
  EXPECT_NE(recording.systems[0].iterate[1], 1);
  EXPECT_EQ(recording.systems[1].iterate[1], 1);
  EXPECT_TRUE(recording.accepted);
}

TEST(SystemRecorder, ARunMadeForItsPointEndsThereWithoutATable) {
  auto r = std::make_unique<RecordedRun>();
  r->recorder = std::make_unique<SystemRecorder>(atPoint(2), true);
  r->test.options.recorder = r->recorder.get();
  r->test.options.writeTable = false;
  r->success = r->test.analyse(
      r->folder.write("c.net", "t\nV1 a 0 DC 5\nR1 a b 100\nD1 b 0\n.TRAN 1e-5 1e-6 BE 1\n"));
  EXPECT_FALSE(r->success);
  EXPECT_EQ(r->test.log.lines.back(),
            "Sistema de equações registrado no ponto 2 (t=2e-06): a análise para aqui");
  EXPECT_FALSE(r->folder.exists("c.tab"));
  EXPECT_EQ(r->test->run.computedPoints, 3);
  // The last system of the point is the one accepted: its solution is the point's.
  const RecordedSystem& last = r->accepted();
  for (int v = 1; v <= last.variableCount(); ++v)
    EXPECT_EQ(bits(last.solution[v]), bits(r->test->system.previousSolution[v]));
}

TEST(SystemRecorder, ASingularSystemIsRecordedWithoutASolution) {
  auto r = recordRun("I1 0 a DC 1\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(0));
  EXPECT_FALSE(r->success);
  ASSERT_TRUE(r->recording().recorded);
  EXPECT_FALSE(r->recording().accepted);
  EXPECT_FALSE(r->accepted().solved);
  EXPECT_EQ(r->accepted().singular.column, 1);
  EXPECT_EQ(r->entry("a", "I"), 1);
}

// Recording changes nothing a run computes: the same log and the same table, byte for byte. In
// the sparse mode too, where the recorded point is assembled densely and the others straight
// into KLU's columns.
void expectSameRunWithRecorder(const std::string& text, int point, Solver solver = Solver::fast) {
  TempFolder folder;
  const std::string path = folder.write("circuit.net", text);
  const std::string table = lastTableOf(text);
  TestProgram plain;
  plain.options.solver = solver;
  const bool plainSuccess = plain.analyse(path);
  const std::string plainTable = folder.read(table);

  TestProgram recorded;
  recorded.options.solver = solver;
  SystemRecorder recorder(atPoint(point));
  recorded.options.recorder = &recorder;
  EXPECT_EQ(recorded.analyse(path), plainSuccess);
  // A sweep alone records nothing: the recorder follows the transient, or the operating point.
  EXPECT_EQ(recorder.recording().recorded, table != "circuit_dc.tab");
  EXPECT_EQ(recorded.log.lines, plain.log.lines);
  EXPECT_TRUE(folder.read(table) == plainTable) << "the tables differ";
  EXPECT_GT(splitLines(plainTable).size(), table == "circuit_op.tab" ? 1u : 5u);
}

class RecordingChangesNothing : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordingChangesNothing, SameLogAndTable) {
  const std::string text = withShortSpan(readTextFile(GetParam()), 40);
  // An operating point is point 0.
  const int point = lastTableOf(text) == "circuit.tab" ? 3 : 0;
  for (Solver solver : {Solver::fast, Solver::sparse}) {
    SCOPED_TRACE(solver == Solver::fast ? "fast" : "sparse");
    expectSameRunWithRecorder(text, point, solver);
  }
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndBenchmarks, RecordingChangesNothing,
                         ::testing::ValuesIn(exampleAndBenchmarkNetlists()),
                         [](const auto& info) { return netlistTestName(info.param); });

TEST(SystemRecorder, EveryLetterUnderEveryMethodRunsTheSameWithARecorder) {
  for (const char* method : {"BE", "FE", "TRAP", "GEAR"}) {
    SCOPED_TRACE(method);
    // Point 0 has the first-assembly guesses; point 2 starts Gear and the trapezoidal state.
    for (int point : {0, 2}) {
      for (Solver solver : {Solver::fast, Solver::sparse})
        expectSameRunWithRecorder("circuito\n" + everyLetterUnder(method), point, solver);
    }
  }
}

}  // namespace
