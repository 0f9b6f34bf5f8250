// The worker soak: the reference tables from tranzel-batch, then the runs through one worker.
#include "tools/worker_soak.h"

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

#include "app/program.h"
#include "app/run_worker.h"
#include "plot/curve_store.h"
#include "plot/plot_state.h"

// Checks that one worker, reused for many runs, keeps producing what a fresh tranzel-batch process
// produces. soakWorker makes a temporary folder, and Soak fills it with netlist copies and their
// reference tables before the first worker run. The runs then take the netlists in turn; each one
// starts the worker, sleeps on SoakListener's condition variable until the callbacks report, and
// compares the table on disk with the reference. A netlist's first run teaches the last time
// point, from which later interruptions are drawn. Failures of single runs are collected in the
// report and the soak goes on.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: a run of the examples takes milliseconds, under the sanitizers a second at most.
constexpr auto runTimeout = 120s;

// What one run tells, for the soak's thread to wait on.
class SoakListener : public RunListener {
 public:
  // Wakes nobody, since neither wait depends on the log; only the latest line is kept, to be
  // checked once the run is over.
  void logLine(const char* line) override {
    std::lock_guard<std::mutex> guard(lock);
    lastLine = line;
  }
  void progress(const RunProgress& p, std::chrono::steady_clock::duration) override {
    std::lock_guard<std::mutex> guard(lock);
    lastReported = p.point;
    lastPoint = p.lastPoint;
    changed.notify_all();
  }
  void parametersWanted() override {
    std::lock_guard<std::mutex> guard(lock);
    dialogWanted = true;
    changed.notify_all();
  }
  // The result is stored before the flag and under the same lock, so a waiter that sees ended also
  // sees the matching end.
  void runEnded(const RunEnd& e) override {
    std::lock_guard<std::mutex> guard(lock);
    end = e;
    ended = true;
    changed.notify_all();
  }

  // Must come before the worker starts: a flag left from the previous run would end the next wait
  // at once.
  void reset() {
    std::lock_guard<std::mutex> guard(lock);
    lastLine.clear();
    lastReported = lastPoint = -1;
    dialogWanted = ended = false;
  }
  // Waits until the run reported the point, asked for the dialog or ended; false on a timeout.
  bool waitForPoint(int point) {
    std::unique_lock<std::mutex> guard(lock);
    // The point is compared for equality, which works because the run is held there through its
    // options; a run that went on could pass the point before this thread woke. Ending or asking
    // for the dialog also counts as true, so the caller still has to check how the run ended.
    return changed.wait_for(guard, runTimeout,
                            [&] { return lastReported == point || dialogWanted || ended; });
  }
  // Waits until the run ended or asked for the dialog; true when it ended.
  bool waitForEnd() {
    std::unique_lock<std::mutex> guard(lock);
    // The result of the wait is not needed: on a timeout or a dialog request ended is still false,
    // and that is what is returned.
    changed.wait_for(guard, runTimeout, [&] { return ended || dialogWanted; });
    return ended;
  }

  // Public because the soak reads the fields directly while holding it. It is not recursive, so
  // reset and the two waits must not be called with it held.
  std::mutex lock;
  std::condition_variable changed;
  std::string lastLine;
  int lastReported = -1, lastPoint = -1;
  bool dialogWanted = false, ended = false;
  RunEnd end{};
};

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  return static_cast<bool>(out);
}

// tranzel-batch --semente SEED NETLIST, its output dropped; true when it exited with 0.
bool runBatch(const std::string& batch, unsigned seed, const std::string& netlist) {
  const std::string seedText = std::to_string(seed);
  // The array only borrows its pointers, so seedText has to be a named string that lives until the
  // spawn. The null pointer ends the list.
  const char* arguments[] = {batch.c_str(), "--semente", seedText.c_str(), netlist.c_str(),
                             nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output goes to /dev/null; the child's error messages still reach the terminal.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child;
  const int spawned = posix_spawn(&child, batch.c_str(), &actions, nullptr,
                                  const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: child is set only when the spawn succeeded, and the exit status means
  // something only after a normal exit. A child killed by a signal counts as a failure.
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The second number of statm is the resident size in pages: with 4096-byte pages, 2500 pages give
// 2500 * 4 = 10000 kB.
long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool hasTransientLine(const std::string& text) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const size_t first = text.find_first_not_of(" \t", start);
    // On a blank line first stops at the newline, so it equals end and nothing is compared; after
    // the last text it is npos, which also fails the test. Case is ignored and only the first five
    // characters count.
    if (first < end && strncasecmp(text.c_str() + first, ".TRAN", 5) == 0) return true;
    start = end + 1;
  }
  return false;
}

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The soak's netlists in its folder, each with the table tranzel-batch wrote for it.
struct SoakNetlist {
  std::string path;
  std::string reference;
  int lastPoint = -1;  // learned from its first run
};

class Soak {
 public:
  Soak(const WorkerSoakOptions& options, const fs::path& folder)
      : options(options), folder(folder), generator(options.seed) {}

  // One program object and one worker serve all the runs, so anything a run leaves behind can show
  // up in a later table or in the memory samples. The worker is declared last and so destroyed
  // first, while the listener and the program it was given still exist.
  void run(WorkerSoakReport& report) {
    if (!prepare(report)) return;
    auto program = makeProgram();
    auto plot = std::make_unique<PlotState>();
    SoakListener listener;
    RunWorker worker(*program, listener);
    const std::vector<bool> interruptions = drawInterruptions();
    for (int run = 1; run <= options.runs; ++run) {
      SoakNetlist& netlist = netlists[static_cast<size_t>(run - 1) % netlists.size()];
      // If a netlist's first run failed before telling its last point, there is no range to draw
      // from, and its planned interruption becomes a full run.
      if (interruptions[static_cast<size_t>(run - 1)] && netlist.lastPoint >= 0)
        interruptedRun(report, worker, listener, *plot, netlist, run);
      else
        finishedRun(report, worker, listener, netlist, run);
      // The last run is sampled even when it is not a multiple of the interval, which must not be
      // zero.
      if (run % options.memoryInterval == 0 || run == options.runs)
        report.memory.push_back({run, residentKilobytes()});
    }
  }

 private:
  // Copies the netlists into the folder and has tranzel-batch write their tables. The soak is of
  // the transient's runs: a netlist without .TRAN (an operating point, a sweep) is left out.
  bool prepare(WorkerSoakReport& report) {
    for (size_t i = 0; i < options.netlists.size(); ++i) {
      const fs::path source = options.netlists[i];
      if (!hasTransientLine(readFile(source))) continue;
      // The number keeps apart netlists of the same name from different folders: two files rc.net
      // become 1_rc and 2_rc. Netlists left out still use up their number.
      const std::string name = std::to_string(i + 1) + "_" + source.stem().string();
      const fs::path path = folder / (name + ".net");
      const fs::path table = folder / (name + ".tab");
      if (!writeFile(path, readFile(source)) || !runBatch(options.batch, options.seed, path)) {
        report.problems.push_back("tranzel-batch não analisou " + source.string());
        return false;
      }
      // The reference is kept in memory, so the comparisons do not depend on the table file
      // staying as it was.
      netlists.push_back({path.string(), readFile(table)});
    }
    if (netlists.empty()) report.problems.push_back("nenhuma netlist");
    return !netlists.empty();
  }

  // Which runs are interrupted: half of them, never the first of a netlist, which tells its last
  // time point.
  std::vector<bool> drawInterruptions() {
    const size_t runs = static_cast<size_t>(options.runs);
    const size_t first = std::min(netlists.size(), runs);
    // With 3 netlists and 10 runs, first is 3 and min(5, 7) = 5 runs are interrupted; with 4 runs
    // only min(2, 1) = 1 is. The shuffle then spreads them over the places after the first ones.
    const size_t interrupted = std::min(runs / 2, runs - first);
    std::vector<bool> plan(runs, false);
    std::fill(plan.begin() + static_cast<long>(first),
              plan.begin() + static_cast<long>(first + interrupted), true);
    std::shuffle(plan.begin() + static_cast<long>(first), plan.end(), generator);
    return plan;
  }

  RunOptions optionsHeldAt(int point) const {
    RunOptions runOptions;
    // The same seed tranzel-batch was given, without which the tables could not be expected to
    // match byte for byte.
    runOptions.restartSeed = options.seed;
    runOptions.holdAtPoint = point;
    return runOptions;
  }

  void problem(WorkerSoakReport& report, int run, const SoakNetlist& netlist,
               const std::string& what) {
    report.problems.push_back("execução " + std::to_string(run) + " (" +
                              fs::path(netlist.path).filename().string() + "): " + what);
  }

  // Returns true only when the run ended by itself or by the interruption; a negative holdAt means
  // a run that is not interrupted. Whether the result is right is left to the caller.
  bool startAndWait(WorkerSoakReport& report, RunWorker& worker, SoakListener& listener,
                    const SoakNetlist& netlist, int run, int holdAt) {
    listener.reset();
    if (!worker.start(netlist.path, optionsHeldAt(holdAt))) {
      problem(report, run, netlist, "o worker recusou a análise");
      return false;
    }
    if (holdAt >= 0) {
      const bool held = listener.waitForPoint(holdAt);
      // Sent even when the wait timed out, so that the run is stopped in either case.
      worker.interrupt();
      if (!held) problem(report, run, netlist, "não chegou ao ponto sorteado");
    }
    if (!listener.waitForEnd()) {
      // A run that asks for the dialog, or hangs, is ended as the dialog's closing ends it.
      problem(report, run, netlist, "pediu os parâmetros ou não terminou a tempo");
      worker.interrupt();
      worker.wait();
      return false;
    }
    worker.wait();
    return true;
  }

  void finishedRun(WorkerSoakReport& report, RunWorker& worker, SoakListener& listener,
                   SoakNetlist& netlist, int run) {
    if (!startAndWait(report, worker, listener, netlist, run, -1)) return;
    ++report.finished;
    std::lock_guard<std::mutex> guard(listener.lock);
    // Recorded before the checks, as the later interruptions of this netlist are drawn from 0 to
    // this point.
    netlist.lastPoint = listener.lastPoint;
    if (!listener.end.success || listener.end.interrupted ||
        listener.lastLine.rfind("Terminado com sucesso.", 0) != 0)
      problem(report, run, netlist, "não terminou com sucesso: " + listener.lastLine);
    else if (readFile(listener.end.tablePath) != netlist.reference)
      problem(report, run, netlist, "a tabela difere da de tranzel-batch");
  }

  void interruptedRun(WorkerSoakReport& report, RunWorker& worker, SoakListener& listener,
                      PlotState& plot, const SoakNetlist& netlist, int run) {
    // Both ends are included: a last point of 40 allows 0 to 40. The generator is the one that
    // shuffled the plan, so the points follow from the seed too.
    const int point = std::uniform_int_distribution<int>(0, netlist.lastPoint)(generator);
    if (!startAndWait(report, worker, listener, netlist, run, point)) return;
    ++report.interrupted;
    std::lock_guard<std::mutex> guard(listener.lock);
    if (listener.end.success || !listener.end.interrupted ||
        listener.lastLine.rfind("Análise interrompida pelo usuário em t=", 0) != 0) {
      problem(report, run, netlist, "não foi interrompida: " + listener.lastLine);
      return;
    }
    // Whole lines, the first ones of the finished table.
    const std::string table = readFile(listener.end.tablePath);
    const int rows = lineCount(table) - 1;
    // The row count is tested first because back() needs a table that is not empty: an empty one
    // gives -1 rows. The comparison takes as many bytes of the reference as the table has, so a
    // table longer than the reference fails as well.
    if (rows < 1 || table.back() != '\n' ||
        netlist.reference.compare(0, table.size(), table) != 0) {
      problem(report, run, netlist,
              "a tabela interrompida no ponto " + std::to_string(point) +
                  " não é o começo da tabela completa, em linhas inteiras");
      return;
    }
    Log discarded;
    ScaleTexts edits;
    const bool plotted =
        plotTables(plot, discarded, {listener.end.tablePath + " 1 2"}, false, edits);
    // The plotter keeps at most maxPoints points, so a longer table is expected to be cut to that
    // number.
    if (!plotted || plot.curves[1].pointCount != std::min(rows, maxPoints))
      problem(report, run, netlist, "o traçador não lê todas as linhas da tabela interrompida");
  }

  // A reference, not a copy: the caller's options must outlive the soak.
  const WorkerSoakOptions& options;
  const fs::path folder;
  std::mt19937 generator;
  std::vector<SoakNetlist> netlists;
};

}  // namespace

WorkerSoakReport soakWorker(const WorkerSoakOptions& options) {
  WorkerSoakReport report;
  std::string pattern = (fs::temp_directory_path() / "tranzel-worker-soak-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so from here on pattern is the real folder
  // name.
  if (!mkdtemp(pattern.data())) {
    report.problems.push_back("não foi possível criar a pasta temporária");
    return report;
  }
  Soak(options, pattern).run(report);
  std::error_code ignored;
  // The error_code form does not throw, so a folder that cannot be removed does not lose the
  // report.
  fs::remove_all(pattern, ignored);
  return report;
}
