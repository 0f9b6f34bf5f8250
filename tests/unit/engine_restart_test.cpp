// The Newton iteration, the restart rule and the run state that element models read, observed
// through test elements that take the place of the D letter (which makes a circuit nonlinear).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/program.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

Lines lastLines(const Lines& lines, size_t count) {
  if (lines.size() < count) return lines;
  return Lines(lines.end() - static_cast<long>(count), lines.end());
}

// What the test elements saw: one entry per assembly of the system.
struct Assembly {
  int stepIndex, newtonIteration, restartCount, firstIteration;
  double currentTime, stepSize, previousStepSize;
  double solution, previousSolution, olderSolution;  // of variable 1
};
std::vector<Assembly> assemblies;
int restartsBeforeSettling = 0;

void record(const StampContext& p) {
  const RunState& r = p.run;
  const SystemState& s = p.system;
  assemblies.push_back({r.stepIndex, r.newtonIteration, r.restartCount, r.firstIteration,
                        r.currentTime, r.stepSize, r.previousStepSize, s.solution[1],
                        s.previousSolution[1], s.olderSolution[1]});
}

// A unit conductance to ground fed by a current of 1 + t that flips sign at every solve: the
// node swings between ±(1 + t) and never settles, until restartsBeforeSettling restarts have
// been made at the point, after which the current is a steady 1 + t.
void stampSwinging(const StampContext& p, int element) {
  record(p);
  const Element& e = p.elements[element];
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  const double amplitude = 1 + p.run.currentTime;
  bool settled = p.run.restartCount >= restartsBeforeSettling;
  stampCurrent(p.system.systemMatrix, e.b, e.a,
               settled || p.run.newtonIteration % 2 == 0 ? amplitude : -amplitude);
}

// A steady 1 A into 1 S: the node goes to 1 V and stays there.
void stampSteady(const StampContext& p, int element) {
  record(p);
  const Element& e = p.elements[element];
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  stampCurrent(p.system.systemMatrix, e.b, e.a, 1);
}

// v ← v/2 + 1 + t at every solve: converges to 2(1 + t), the change halving each time.
void stampHalving(const StampContext& p, int element) {
  record(p);
  const Element& e = p.elements[element];
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  stampCurrent(p.system.systemMatrix, e.b, e.a,
               0.5 * p.system.solution[e.a] + 1 + p.run.currentTime);
}

struct RestartRun {
  TempFolder folder;
  TestProgram test;
  bool run(StampFunction stamp, const char* command, unsigned seed = 12345) {
    assemblies.clear();
    test.options.stampOverrides['D'] = stamp;
    test.options.restartSeed = seed;
    std::string path = folder.write("c.net", std::string("titulo\nD1 1 0\n") + command);
    return test.analyse(path);
  }
  // The random values that variable 1 took at the restarts.
  static std::vector<double> restartValues() {
    std::vector<double> values;
    for (const Assembly& a : assemblies)
      if (a.newtonIteration == 0 && a.restartCount > 0) values.push_back(a.solution);
    return values;
  }
};

TEST(EngineRestart, PointThatNeverConvergesGetsFortySolvesTwentyOneTimes) {
  RestartRun r;
  restartsBeforeSettling = 1000;
  EXPECT_FALSE(r.run(stampSwinging, ".TRAN 1 1 BE\n"));
  EXPECT_EQ(assemblies.size(), 40u * 21u);
  EXPECT_EQ(lastLines(r.test.log.lines, 3),
            (Lines{"Calculando...", "Não convergiu em t=0 após 20 tentativas. Erro=2 no nó 1",
                   "Semente dos reinícios: 12345"}));
  EXPECT_EQ(r.test->run.randomisationCount, 20);
  // Every 40th solve restarts; firstIteration stays cleared through the restarts.
  for (size_t i = 0; i < assemblies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(assemblies[i].newtonIteration, static_cast<int>(i % 40));
    EXPECT_EQ(assemblies[i].restartCount, static_cast<int>(i / 40));
    EXPECT_EQ(assemblies[i].firstIteration, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(splitLines(r.folder.read("c.tab")), Lines{"t 1 "});
}

TEST(EngineRestart, RestartValuesComeFromTheSeededGeneratorWithinPlusMinusFive) {
  restartsBeforeSettling = 1000;
  RestartRun first, again, other;
  first.run(stampSwinging, ".TRAN 1 1 BE\n", 7);
  const std::vector<double> values = RestartRun::restartValues();
  again.run(stampSwinging, ".TRAN 1 1 BE\n", 7);
  const std::vector<double> repeated = RestartRun::restartValues();
  other.run(stampSwinging, ".TRAN 1 1 BE\n", 8);
  const std::vector<double> different = RestartRun::restartValues();
  ASSERT_EQ(values.size(), 20u);
  EXPECT_EQ(values, repeated);
  EXPECT_NE(values, different);
  for (double v : values) {
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 5);
  }
}

TEST(EngineRestart, StatisticsCountRestartsAndTheLastRestartTimeCarriesToTheNextRun) {
  RestartRun r;
  restartsBeforeSettling = 2;  // at every point: two restarts, then two solves to settle
  // (each point starts one volt away from where it settles, so none is at rest)
  ASSERT_TRUE(r.run(stampSwinging, ".TRAN 2 1 BE\n"));
  // The seed of the restarts right after their count.
  EXPECT_EQ(lastLines(r.test.log.lines, 4),
            (Lines{"Número máximo de iterações: 2, em t=0.",
                   "Máximo de reinícios: 2; Randomizações: 6, última (se houve) em t=2.",
                   "Semente dos reinícios: 12345",
                   "Terminado com sucesso. Resultados salvos em " + r.folder.path() + "/c.tab."}));
  // A run without restarts reports the time left by the one before.
  std::string path = r.folder.write("linear.net", "titulo\nR1 1 0 1\n.TRAN 1 1 BE\n");
  ASSERT_TRUE(r.test.analyse(path));
  EXPECT_EQ(lastLines(r.test.log.lines, 2)[0],
            "Máximo de reinícios: 0; Randomizações: 0, última (se houve) em t=2.");
}

TEST(EngineRestart, RunStateThatTheModelsRead) {
  RestartRun r;
  ASSERT_TRUE(r.run(stampHalving, ".TRAN 0.002 0.001 BE\n"));
  // Point 0 settles on 2 from 0 (the change 2^-(k-1) at solve k first drops to 1e-7 at k = 25);
  // the later points move to 2.002 and 2.004 and take a few solves each.
  std::vector<const Assembly*> firsts;
  for (const Assembly& a : assemblies)
    if (a.firstIteration) firsts.push_back(&a);
  ASSERT_EQ(firsts.size(), 3u);
  EXPECT_EQ(firsts[1] - firsts[0], 25);
  const Assembly& p0 = *firsts[0];
  const Assembly& p1 = *firsts[1];
  const Assembly& p2 = *firsts[2];
  EXPECT_EQ(p0.stepIndex, 0);
  EXPECT_EQ(p0.currentTime, 0);
  EXPECT_EQ(p0.stepSize, 0.001 * 0.001);
  EXPECT_EQ(p0.solution, 0);
  EXPECT_EQ(p0.newtonIteration, 0);
  EXPECT_EQ(p1.stepIndex, 1);
  EXPECT_EQ(p1.currentTime, 0.001);  // not shifted by the short step of point 0
  EXPECT_EQ(p1.stepSize, 0.001);
  EXPECT_EQ(p1.previousStepSize, 0.001 * 0.001);
  EXPECT_EQ(p1.solution, p1.previousSolution);  // linearised on the accepted point
  EXPECT_NEAR(p1.previousSolution, 2, 1e-6);
  EXPECT_EQ(p2.previousStepSize, 0.001);
  EXPECT_NEAR(p2.previousSolution, 2.002, 1e-6);
  EXPECT_NEAR(p2.olderSolution, 2, 1e-6);
  EXPECT_EQ(p2.olderSolution, p1.previousSolution);
  EXPECT_TRUE(std::any_of(
      r.test.log.lines.begin(), r.test.log.lines.end(),
      [](const std::string& l) { return l == "Número máximo de iterações: 25, em t=0."; }));
}

TEST(EngineRestart, NonlinearPointAtRestIsAcceptedAfterOneSolve) {
  RestartRun r;
  ASSERT_TRUE(r.run(stampSteady, ".TRAN 3 1 BE\n"));
  // Point 0 takes two solves (0 → 1, then no change); every later point starts at 1 and takes one.
  EXPECT_EQ(assemblies.size(), 2u + 3u);
  EXPECT_EQ(lastLines(r.test.log.lines, 3)[0], "Número máximo de iterações: 2, em t=0.");
}

}  // namespace
