// The text of a recorded system: reading --sistema's point, the contributions of an entry, a
// row's equation in symbols and in numbers, the companion lines, and what is said when the
// system asked for is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspection/companion_text.h"
#include "inspection/system_report.h"
#include "tests/support/recorded_run.h"

namespace {

// Pins the forms readSystemRequest accepts: a point index or "t=" and a time, either one
// optionally followed by ":" and an iteration. The whole text has to match.
TEST(SystemReport, ReadsThePointAndTheIteration) {
  struct Case {
    const char* text;
    bool valid;
    bool byTime;
    int index;
    double time;
    // 0 stands for a request that names no iteration, which is why an explicit "3:0" is refused
    // instead of being read as that.
    int iteration;
  };
  // The refusals cover signs and fractions on an index, a missing or non-numeric part, leftover
  // characters after a number ("t=1e-6x", "3:2:1"), a capital T and an index too large for a
  // 32-bit int. A time of 0 is accepted, a negative one is not.
  const Case cases[] = {
      {"0", true, false, 0, 0, 0},     {"12", true, false, 12, 0, 0},
      {"12:3", true, false, 12, 0, 3}, {"t=2.5e-6", true, true, 0, 2.5e-6, 0},
      {"t=0:1", true, true, 0, 0, 1},  {"", false, false, 0, 0, 0},
      {"-1", false, false, 0, 0, 0},   {"1.5", false, false, 0, 0, 0},
      {"3:", false, false, 0, 0, 0},   {"3:0", false, false, 0, 0, 0},
      {"3:x", false, false, 0, 0, 0},  {"3:2:1", false, false, 0, 0, 0},
      {"t=", false, false, 0, 0, 0},   {"t=abc", false, false, 0, 0, 0},
      {"t=-1", false, false, 0, 0, 0}, {"t=1e-6x", false, false, 0, 0, 0},
      {"T=1", false, false, 0, 0, 0},  {"99999999999", false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SystemRequest request;
    request.iteration = 7;  // untouched by text that is refused
    ASSERT_EQ(readSystemRequest(c.text, request), c.valid);
    if (!c.valid) {
      // A refused text must not leave a half-read request behind; the 7 set before the call shows
      // whether the iteration was overwritten.
      EXPECT_EQ(request.iteration, 7);
      continue;
    }
    EXPECT_EQ(request.point.byTime, c.byTime);
    EXPECT_EQ(request.point.index, c.index);
    EXPECT_EQ(request.point.time, c.time);
    EXPECT_EQ(request.iteration, c.iteration);
  }
}

// Selects by index: byTime is false, so the trailing 0 is only a filler for the time.
SystemPoint atPoint(int index) {
  return {false, index, 0};
}

// Node b held at 2 V: its capacitor's past voltage is 2 V at every point.
const char heldCapacitor[] =
    "V1 a 0 DC 2\nR1 a b 1000\nR2 b 0 1000\nC1 b 0 1e-6\n"
    "V2 b 0 DC 2\n.TRAN 5e-6 1e-6 BE 1\n";

// Checks that one matrix entry is split into its elements' shares, listed in netlist order. With h
// = 1e-6 the capacitor gives C/h = 1, so G[2,2] = 0.001 + 0.001 + 1 = 1.002.
TEST(SystemReport, ContributionsOfAnEntryInOrder) {
  auto r = recordRun(heldCapacitor, atPoint(2));
  const RecordedSystem& s = r->accepted();
  const int a = r->variable("a"), b = r->variable("b");
  EXPECT_EQ(contributionLine(r->circuit(), s, b, b), "G[2,2] = 1.002 = R1 0.001 + R2 0.001 + C1 1");
  EXPECT_EQ(contributionLine(r->circuit(), s, a, b), "G[1,2] = -0.001 = R1 -0.001");
  // The column after the last variable is the right-hand side, printed as I[row] instead of
  // G[row,column]. Its value is (C/h)·2 V = 2.
  EXPECT_EQ(contributionLine(r->circuit(), s, b, s.variableCount() + 1), "I[2] = 2 = C1 2");
  EXPECT_EQ(contributionLine(r->circuit(), s, a, a), "G[1,1] = 0.001 = R1 0.001");
}

// A row is written with the node's own voltage first, then the other unknowns, and with the
// sources on the right. Negative entries become subtractions, and terms in the ground voltage do
// not appear.
TEST(SystemReport, RowEquationsInSymbolsAndNumbers) {
  auto held = recordRun(heldCapacitor, atPoint(2));
  RowEquation b = rowEquation(held->circuit(), held->recording(), held->accepted(), 2);
  EXPECT_EQ(b.symbols, "nó b: (1/R1 + 1/R2 + C1/h)·v(b) − (1/R1)·v(a) + jV2 = J(C1)");
  // The numbers agree with the solution: with both nodes at 2 V, 2.004 − 0.002 + jV2 = 2 gives jV2
  // = −0.002 A, the current that V2 supplies to R2.
  EXPECT_EQ(b.numbers, "nó b: 1.002·v(b) − 0.001·v(a) + jV2 = 2");
  RowEquation v1 =
      rowEquation(held->circuit(), held->recording(), held->accepted(), held->variable("jV1"));
  // A branch row is a voltage constraint, not a current sum, and is headed "ramo" instead of "nó".
  // The source appears by name here and by its value of 2 in the numbers.
  EXPECT_EQ(v1.symbols, "ramo jV1: v(a) = V1");
  EXPECT_EQ(v1.numbers, "ramo jV1: v(a) = 2");

  auto amplifier =
      recordRun("V1 in 0 DC 1\nR1 in m 1000\nR2 m out 10000\nO1 out 0 0 m\n.TRAN 3e-6 1e-6 BE 1\n",
                atPoint(1));
  // The amplifier's row forces its input difference to zero. One input is grounded, so only the
  // term of node m is left, and its minus sign must survive although it comes first.
  RowEquation o = rowEquation(amplifier->circuit(), amplifier->recording(), amplifier->accepted(),
                              amplifier->variable("jO1"));
  EXPECT_EQ(o.symbols, "ramo jO1: − v(m) = 0");

  // The transistor's gm and the gate capacitor share G[d,g] with opposite signs.
  auto mos =
      recordRun("Vd d 0 DC 5\nVg g 0 DC 3\nM1 d g 0 0 NMOS\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(2));
  RowEquation d = rowEquation(mos->circuit(), mos->recording(), mos->accepted(), 1);
  // Entries fed by several elements are bracketed with each share's own sign. The constant I0 is a
  // current leaving node d, so it changes sign when moved to the right, while the capacitor's J is
  // injected and stays positive.
  EXPECT_EQ(d.symbols,
            "nó d: (gds(M1) + Cgd(M1)/h)·v(d) + (gm(M1) − Cgd(M1)/h)·v(g) + jVd = − I0(M1) + "
            "J(Cgd(M1))");

  auto diode = recordRun("V1 a 0 DC 5\nR1 a b 100\nD1 b 0\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(1));
  RowEquation nodeB = rowEquation(diode->circuit(), diode->recording(), diode->accepted(), 2);
  // The diode contributes in the same two ways: its slope G(D1) joins the conductances of node b,
  // and its constant current I0(D1) goes to the right negated.
  EXPECT_EQ(nodeB.symbols, "nó b: (1/R1 + G(D1))·v(b) − (1/R1)·v(a) = − I0(D1)");
}

TEST(SystemReport, CompanionLines) {
  auto held = recordRun(heldCapacitor, atPoint(2));
  const std::vector<std::string> lines =
      companionLines(held->circuit(), held->recording(), held->accepted());
  // One line for each of the five elements in netlist order. This must hold before the lines are
  // indexed, hence the ASSERT.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "V1: fonte de tensão, V(t) = 2 V, v(a) − v(0) = V(t)");
  EXPECT_EQ(lines[1], "R1: resistor, G = 1/R = 0.001 S entre a e b");
  EXPECT_EQ(lines[3],
            "C1: capacitor, Backward Euler: G = C/h = 1 S; J = G·u = 2 A de 0 para b; u = 2 V (a "
            "tensão no ponto anterior)");

  // Default NMOS at vgs 3 V, vds 5 V: id = gm = 4.2e-4, gds = 4e-6, I0 = id − gm·vgs − gds·vds.
  auto mos =
      recordRun("Vd d 0 DC 5\nVg g 0 DC 3\nM1 d g 0 0 NMOS\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(2));
  // Elements are numbered from 1 here, unlike the zero-based vector above, so 3 is M1. I0 =
  // 0.00042 − 0.00042·3 − 4e-6·5 = −0.00086 A.
  EXPECT_EQ(companionLine(mos->circuit(), mos->recording(), mos->accepted(), 3),
            "M1: NMOS na região de saturação, dreno efetivo d, fonte 0: vgs = 3 V, vds = 5 V; id = "
            "0.00042 A, gm = 0.00042 S, gds = 4e-06 S, I0 = -0.00086 A de d para 0");
  // The transistor's gate capacitances are elements of their own, numbered straight after it, and
  // their labels name the transistor they belong to.
  EXPECT_EQ(elementLabel(mos->circuit(), 4), "Cgd(M1)");
  EXPECT_EQ(elementLabel(mos->circuit(), 5), "Cgs(M1)");

  // A diode across 2 V is linearised at 36·Vt.
  auto diode = recordRun("V1 a 0 DC 2\nD1 a 0\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(1));
  const std::string line =
      companionLine(diode->circuit(), diode->recording(), diode->accepted(), 2);
  // Only the beginning is compared, which leaves the digits of G and what follows open. The text
  // must give both the limited voltage, 36·0.025 = 0.9 V, and the 2 V of the iterate.
  EXPECT_TRUE(line.starts_with(
      "D1: diodo linearizado em vd = 0.9 V (limitada a 36·Vt; no iterado: 2 V): G = "))
      << line;
}

// Takes the first assembly of point 0, where no solved iterate exists yet, so the second heading
// line has to say where the nonlinear elements start from.
TEST(SystemReport, HeadingTellsThePointTheIterationAndTheRestarts) {
  auto r = recordRun("V1 a 0 DC 5\nR1 a b 100\nD1 b 0\n.TRAN 3e-6 1e-6 BE 1\n", atPoint(0));
  const std::vector<std::string> heading =
      headingLines(r->recording(), *r->recording().iteration(1));
  ASSERT_EQ(heading.size(), 2u);
  // The iteration total is taken from the recording, so the test does not depend on how many
  // iterations the diode needs. The step shown is 1e-9 s, a thousandth of the netlist's 1e-6 s,
  // because point 0 uses a shortened step.
  EXPECT_TRUE(heading[0].starts_with("Sistema de equações do ponto 0 (t=0 s), iteração 1 de " +
                                     std::to_string(r->recording().systems.size()) +
                                     "; método BE, h=1e-09 s"))
      << heading[0];
  EXPECT_EQ(heading[1],
            "Primeira montagem do ponto 0: sem iterado resolvido, diodos e transistores partem das "
            "suas estimativas iniciais");
}

TEST(SystemReport, WhatIsSaidWhenTheSystemIsNotThere) {
  const char circuit[] = "V1 a 0 DC 5\nR1 a 0 100\n.TRAN 1e-5 1e-6 BE 1\n";
  struct Case {
    const char* request;
    RecordingProblem problem;
    const char* message;
  };
  // A final time of 1e-5 with steps of 1e-6 makes point 10 the last, so 10 and t=1e-5 are the
  // accepted limits. The circuit is linear and point 4 takes a single iteration, so asking for its
  // second one fails.
  const Case cases[] = {
      {"10", RecordingProblem::none, ""},
      {"11", RecordingProblem::pastEnd,
       "o ponto 11 está além do fim da análise (o último é o 10, em t=1e-05)"},
      {"t=1.2e-5", RecordingProblem::pastEnd,
       "t=1.2e-05 está além do fim da análise (o último ponto é o 10, em t=1e-05)"},
      {"t=1e-5", RecordingProblem::none, ""},
      {"4:2", RecordingProblem::noSuchIteration,
       "o ponto 4 (t=4e-06) teve 1 iterações depois do último reinício: não há iteração 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    SystemRequest request;
    ASSERT_TRUE(readSystemRequest(c.request, request));
    // Each case needs its own run, because the point to record is chosen before the run starts.
    // The iteration is only looked up afterwards, in the finished recording.
    auto r = recordRun(circuit, request.point);
    const RecordingProblem problem = recordingProblem(r->recording(), request);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(problemMessage(r->recording(), request, problem), c.message);
  }
  // With a final time of 0 the analysis does not start, which must be reported as a problem of its
  // own and not as a point past the end.
  auto invalid = recordRun("V1 a 0 DC 5\nR1 a 0 100\n.TRAN 0 1e-6 BE 1\n", atPoint(0));
  EXPECT_EQ(recordingProblem(invalid->recording(), SystemRequest{}), RecordingProblem::notStarted);
}

}  // namespace
