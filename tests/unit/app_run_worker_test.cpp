// The run on its own thread, driven as the desktop program drives it but with a listener of the
// test's own: the log arrives whole and in order, progress moves, a run held at a time point
// goes on when released, Interromper ends it with its line and a readable table, the analysis
// dialog is answered or refused across the threads, a second start during a run is refused, and a
// comparison of runs is driven as one run.
// `make tsan` runs these under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/run_worker.h"
#include "tests/support/test_support.h"

namespace {

using namespace std::chrono_literals;

// Keeps what the run tells, for the test's thread to wait on.
class Recorder : public RunListener {
 public:
  void logLine(const char* line) override {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back(line);
  }
  void progress(const RunProgress& p, std::chrono::steady_clock::duration) override {
    std::lock_guard<std::mutex> guard(lock);
    points.push_back(p.point);
    changed.notify_all();
  }
  void parametersWanted() override {
    std::lock_guard<std::mutex> guard(lock);
    ++dialogs;
    changed.notify_all();
  }
  void runEnded(const RunEnd& e) override {
    std::lock_guard<std::mutex> guard(lock);
    end = e;
    ++ends;
    changed.notify_all();
  }

  // Waits (generously) until the condition holds on what was recorded.
  template <class Condition>
  bool waitFor(Condition condition) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, 60s, [&] { return condition(*this); });
  }
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> guard(lock);
    return lines;
  }

  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> lines;
  std::vector<int> points;
  int dialogs = 0;
  int ends = 0;
  RunEnd end{};
};

const char rc[] =
    "rc\n"
    "V1 a 0 SIN (0 1 1000 0 0 0 10)\n"
    "R1 a b 1000\n"
    "C1 b 0 1e-6\n"
    ".TRAN 2e-3 1e-6 TRAP 1\n";

const char rcWithoutCommand[] =
    "rc sem comando\n"
    "R1 a 0 1000\n"
    "I1 0 a DC 1e-3\n";

TEST(RunWorker, LogsAsARunInTheWindowsThreadWould) {
  TempFolder folder;
  const std::string path = folder.write("rc.net", rc);
  TestProgram reference;
  ASSERT_TRUE(reference.analyse(path));
  const std::string table = folder.read("rc.tab");

  auto program = makeProgram();
  Recorder recorder;
  RunWorker worker(*program, recorder);
  RunOptions options;
  options.restartSeed = 1;
  ASSERT_TRUE(worker.start(path, options));
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 1; }));
  EXPECT_TRUE(recorder.end.success);
  EXPECT_FALSE(recorder.end.interrupted);
  EXPECT_EQ(recorder.end.tablePath, folder.path() + "/rc.tab");
  EXPECT_EQ(recorder.log(), reference.log.lines);
  EXPECT_EQ(folder.read("rc.tab"), table);
  EXPECT_EQ(recorder.points.front(), 0);
  EXPECT_EQ(recorder.points.back(), 2000);
  EXPECT_FALSE(worker.running());
}

TEST(RunWorker, HeldRunGoesOnWhenReleasedAndStopsWhenInterrupted) {
  TempFolder folder;
  const std::string path = folder.write("rc.net", rc);
  auto program = makeProgram();
  Recorder recorder;
  RunWorker worker(*program, recorder);
  RunOptions options;
  options.holdAtPoint = 500;
  ASSERT_TRUE(worker.start(path, options));
  ASSERT_TRUE(
      recorder.waitFor([](Recorder& r) { return !r.points.empty() && r.points.back() == 500; }));
  // Held: a second run is refused, and the table holds whole rows up to the point held at.
  EXPECT_TRUE(worker.running());
  EXPECT_FALSE(worker.start(path, options));
  worker.interrupt();
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 1; }));
  EXPECT_FALSE(recorder.end.success);
  EXPECT_TRUE(recorder.end.interrupted);
  const std::vector<std::string> log = recorder.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Análise interrompida pelo usuário em t=0.0005");
  const std::vector<std::string> rows = splitLines(folder.read("rc.tab"));
  ASSERT_EQ(rows.size(), 502u);  // the header and points 0..500
  EXPECT_EQ(rows.back().substr(0, 7), "0.0005 ");

  // The next run is allowed, and a release lets a held run finish.
  options.holdAtPoint = 10;
  ASSERT_TRUE(worker.start(path, options));
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.points.back() == 10; }));
  worker.release();
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 2; }));
  EXPECT_TRUE(recorder.end.success);
}

TEST(RunWorker, AnalysisDialogIsAnsweredFromTheOtherThread) {
  TempFolder folder;
  const std::string path = folder.write("semcomando.net", rcWithoutCommand);
  auto program = makeProgram();
  Recorder recorder;
  RunWorker worker(*program, recorder);
  struct Case {
    const char* what;
    int answer;  // 0: Aplicar, 1: the dialog closed, 2: Interromper
    bool success;
  } cases[] = {{"Aplicar", 0, true}, {"fechado", 1, false}, {"interrompido", 2, false}};
  int ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(worker.start(path, RunOptions{}));
    ASSERT_TRUE(recorder.waitFor([&](Recorder& r) { return r.dialogs == ends + 1; }));
    if (c.answer == 0) worker.giveParameters({"1e-3", "1e-5", "1", 2});
    if (c.answer == 1) worker.refuseParameters();
    if (c.answer == 2) worker.interrupt();
    ASSERT_TRUE(recorder.waitFor([&](Recorder& r) { return r.ends == ends + 1; }));
    ++ends;
    EXPECT_EQ(recorder.end.success, c.success);
    EXPECT_EQ(recorder.end.interrupted, c.answer == 2);
  }
}

// A comparison runs as one run: one progress from 0 to the last point of its last run, its end
// carrying the list; Interromper during its second run ends it there, with no run after it and no
// summary.
TEST(RunWorker, ComparisonIsOneRunForItsProgressAndInterromper) {
  TempFolder folder;
  const std::string path = folder.write("rc.net", rc);
  auto program = makeProgram();
  Recorder recorder;
  RunWorker worker(*program, recorder);
  const ComparisonRequest steps{ComparisonKind::steps, 3, ""};
  ASSERT_TRUE(worker.startComparison(path, steps, RunOptions{}));
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 1; }));
  EXPECT_TRUE(recorder.end.success);
  ASSERT_TRUE(recorder.end.comparison);
  EXPECT_EQ(recorder.end.comparison->listLines,
            (std::vector<std::string>{"rc_h1.tab 1 3", "rc_h2.tab 1 3", "rc_h4.tab 1 3"}));
  EXPECT_EQ(recorder.points.front(), 0);
  EXPECT_EQ(recorder.points.back(), 2001 + 4001 + 8001 - 1);
  EXPECT_TRUE(std::is_sorted(recorder.points.begin(), recorder.points.end()));

  RunOptions options;
  options.holdAtPoint = 2001 + 100;  // the second run's point 100
  ASSERT_TRUE(worker.startComparison(path, steps, options));
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.points.back() == 2101; }));
  worker.interrupt();
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 2; }));
  EXPECT_FALSE(recorder.end.success);
  EXPECT_TRUE(recorder.end.interrupted);
  ASSERT_TRUE(recorder.end.comparison);
  EXPECT_TRUE(recorder.end.comparison->listLines.empty());
  const std::vector<std::string> log = recorder.log();
  EXPECT_EQ(log.back(), "Análise interrompida pelo usuário em t=5e-05");  // h/2: 5e-7 a point
  EXPECT_EQ(std::count(log.begin(), log.end(), "Comparação: h2"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Comparação: h4"), 1);
}

TEST(RunWorker, DestroyingTheWorkerStopsItsRun) {
  TempFolder folder;
  const std::string path = folder.write("rc.net", rc);
  auto program = makeProgram();
  Recorder recorder;
  {
    RunWorker worker(*program, recorder);
    RunOptions options;
    options.holdAtPoint = 3;
    ASSERT_TRUE(worker.start(path, options));
    ASSERT_TRUE(
        recorder.waitFor([](Recorder& r) { return !r.points.empty() && r.points.back() == 3; }));
  }
  EXPECT_EQ(recorder.ends, 1);
  EXPECT_TRUE(recorder.end.interrupted);
}

}  // namespace

// The analyses of the operating point and the sweep on the run's thread: the operating point,
// then a sweep held at one of its points and stopped there, its rows so far in its table; the
// end tells the analysis a look at the systems repeats, and a finished sweep its tables.
TEST(RunWorker, OperatingPointAndSweepRunAndStopAsTheTransientDoes) {
  TempFolder folder;
  const std::string path =
      folder.write("d.net", "diodo\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\n.OP\n.DC V1 0 5 0.01\n");
  auto program = makeProgram();
  Recorder recorder;
  RunWorker worker(*program, recorder);
  RunOptions options;
  options.holdAtPoint = 200;
  ASSERT_TRUE(worker.start(path, options));
  ASSERT_TRUE(
      recorder.waitFor([](Recorder& r) { return !r.points.empty() && r.points.back() == 200; }));
  worker.interrupt();
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 1; }));
  EXPECT_TRUE(recorder.end.interrupted);
  EXPECT_EQ(recorder.end.inspected, AnalysisChoice::operatingPoint);
  EXPECT_TRUE(recorder.end.sweepTables.empty());
  EXPECT_EQ(recorder.log().back(), "Análise interrompida pelo usuário em V1=2");
  EXPECT_EQ(splitLines(folder.read("d_dc.tab")).size(), 202u);
  EXPECT_EQ(splitLines(folder.read("d_op.tab")).size(), 2u);

  options.holdAtPoint = -1;
  ASSERT_TRUE(worker.start(path, options));
  ASSERT_TRUE(recorder.waitFor([](Recorder& r) { return r.ends == 2; }));
  EXPECT_TRUE(recorder.end.success);
  EXPECT_EQ(recorder.end.sweepTables, std::vector<std::string>{folder.path() + "/d_dc.tab"});
}
