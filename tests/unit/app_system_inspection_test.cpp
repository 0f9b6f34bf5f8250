// Looking again at a run: a re-run on the worker's thread with the run's netlist, dialog texts,
// solver and seed records the very systems the run computed, restarts included, ends at its
// point and leaves the run's table as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/run_worker.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "engine/system_recorder.h"
#include "inspection/system_inspection.h"
#include "tests/support/test_support.h"

namespace {

std::vector<uint64_t> bits(const std::vector<double>& values) {
  std::vector<uint64_t> b;
  for (double v : values) b.push_back(std::bit_cast<uint64_t>(v));
  return b;
}

// A unit conductance fed by a current that flips at every solve of point 1 until two restarts
// have been made there: the first iterate after them is the restart generator's.
void stampSwinging(const StampContext& p, int element) {
  const Element& e = p.elements[element];
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  const bool settled = p.run.restartCount >= 2 || p.run.stepIndex != 1;
  stampCurrent(p.system.systemMatrix, e.b, e.a, settled || p.run.newtonIteration % 2 == 1 ? 1 : -1);
}

// Answers the dialog at once with the run's texts, as the window does.
class Answering : public RunListener {
 public:
  void logLine(const char*) override {}
  void progress(const RunProgress&, std::chrono::steady_clock::duration) override {}
  void parametersWanted() override { worker->giveParameters(texts); }
  void runEnded(const RunEnd&) override {}
  RunWorker* worker = nullptr;
  AnalysisDialogTexts texts;
};

// The recording of a re-run of run on a program of its own.
SystemRecording reRun(const InspectedRun& run) {
  auto program = makeProgram();
  Answering listener;
  RunWorker worker(*program, listener);
  listener.worker = &worker;
  listener.texts = run.parameters;
  SystemRecorder recorder({false, 1, 0}, true);
  RunOptions options = reRunOptions(run, recorder);
  options.stampOverrides['D'] = stampSwinging;
  EXPECT_TRUE(worker.start(run.netlist, options));
  worker.wait();
  EXPECT_EQ(program->run.computedPoints, 2);  // points 0 and 1, then the end
  return recorder.recording();
}

TEST(SystemInspection, AReRunWithTheRunsSeedRecordsWhatTheRunComputed) {
  TempFolder folder;
  const std::string path = folder.write("c.net", "sem comando\nD1 1 0\nR1 1 0 2\n");
  AnalysisDialogTexts texts;
  texts.tempo = "5e-6";
  texts.passo = "1e-6";
  texts.metodo = 2;

  // The run as the desktop program makes it: seeded by the clock.
  TestProgram test(texts);
  test.options.restartSeed.reset();
  test.options.stampOverrides['D'] = stampSwinging;
  SystemRecorder recorder({false, 1, 0});
  test.options.recorder = &recorder;
  ASSERT_TRUE(test.analyse(path));
  const std::string table = folder.read("c.tab");
  const SystemRecording& original = recorder.recording();
  ASSERT_EQ(original.restarts, 2);

  const InspectedRun run = inspectedRunOf(test->app.netlistPath, test->run, Solver::fast,
                                          AnalysisChoice::transient, texts);
  EXPECT_EQ(run.netlist, path);
  EXPECT_EQ(run.restartSeed, test.program->run.restartSeed);
  const SystemRecording again = reRun(run);
  EXPECT_EQ(again.method, TRAP);
  EXPECT_EQ(again.restarts, original.restarts);
  ASSERT_EQ(again.systems.size(), original.systems.size());
  for (size_t i = 0; i < again.systems.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordedSystem& a = again.systems[i];
    const RecordedSystem& o = original.systems[i];
    EXPECT_EQ(bits(a.iterate), bits(o.iterate));
    EXPECT_EQ(bits(a.matrix), bits(o.matrix));
    EXPECT_EQ(bits(a.solution), bits(o.solution));
    EXPECT_EQ(a.contributions.size(), o.contributions.size());
  }
  EXPECT_EQ(folder.read("c.tab"), table);

  // Another seed restarts from other values.
  InspectedRun otherSeed = run;
  otherSeed.restartSeed = run.restartSeed + 1;
  EXPECT_NE(reRun(otherSeed).systems[0].iterate, original.systems[0].iterate);
}

}  // namespace

namespace {

// A run without a transient is looked at through its operating point: the re-run repeats the
// operating point alone, whatever else the netlist asks for, and records its last system.
TEST(SystemInspection, ARunWithoutATransientShowsItsOperatingPoint) {
  TempFolder folder;
  const std::string path = folder.write(
      "op.net", "ponto\nV1 a 0 DC 5\nR1 a b 1k\nD1 b 0\nC1 b 0 1u\n.OP\n.DC V1 0 1 1\n");
  TestProgram test;
  SystemRecorder recorder({false, 0, 0});
  test.options.recorder = &recorder;
  ASSERT_TRUE(test.analyse(path));
  EXPECT_EQ(test->app.inspected, AnalysisChoice::operatingPoint);
  const InspectedRun run =
      inspectedRunOf(test->app.netlistPath, test->run, Solver::fast, test->app.inspected);
  const std::string table = folder.read("op_op.tab");
  ASSERT_TRUE(std::remove((folder.path() + "/op_dc.tab").c_str()) == 0);

  auto program = makeProgram();
  Answering listener;
  RunWorker worker(*program, listener);
  listener.worker = &worker;
  SystemRecorder again({false, 0, 0}, true);
  ASSERT_TRUE(worker.start(run.netlist, reRunOptions(run, again)));
  worker.wait();
  ASSERT_TRUE(again.recording().operatingPoint);
  ASSERT_EQ(again.recording().systems.size(), recorder.recording().systems.size());
  EXPECT_EQ(bits(again.recording().systems.back().matrix),
            bits(recorder.recording().systems.back().matrix));
  // The re-run writes no table: the operating point's stays, the sweep is not made.
  EXPECT_EQ(folder.read("op_op.tab"), table);
  EXPECT_FALSE(folder.exists("op_dc.tab"));
}

}  // namespace
