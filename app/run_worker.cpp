// The run's thread: the analysis with the worker as its log sink, its analysis dialog and its
// observer, so that each of them reaches the windows' thread only through the hand-off or the
// listener.
#include "app/run_worker.h"

#include <utility>

#include "app/analysis.h"
#include "app/program.h"

RunWorker::RunWorker(Program& program, RunListener& listener)
    : program(program), listener(listener) {
  runLog.sink = this;
}

RunWorker::~RunWorker() {
  interrupt();
  if (thread.joinable()) thread.join();
}

bool RunWorker::start(const std::string& netlist, const RunOptions& options) {
  return begin(netlist, options, std::nullopt);
}

bool RunWorker::startComparison(const std::string& netlist, const ComparisonRequest& request,
                                const RunOptions& options) {
  return begin(netlist, options, request);
}

bool RunWorker::begin(const std::string& netlist, const RunOptions& options,
                      const std::optional<ComparisonRequest>& comparison) {
  {
    std::lock_guard<std::mutex> guard(lock);
    if (active) return false;
    active = true;
    stopWanted = false;
    dialog = DialogOutcome::waiting;
    released = false;
  }
  // The thread of the last run has handed over its end already; only its return is left.
  if (thread.joinable()) thread.join();
  thread = std::thread(&RunWorker::work, this, netlist, options, comparison);
  return true;
}

bool RunWorker::running() {
  std::lock_guard<std::mutex> guard(lock);
  return active;
}

void RunWorker::interrupt() {
  std::lock_guard<std::mutex> guard(lock);
  if (!active) return;
  stopWanted = true;
  changed.notify_all();
}

void RunWorker::giveParameters(const AnalysisDialogTexts& texts) {
  std::lock_guard<std::mutex> guard(lock);
  dialogTexts = texts;
  dialog = DialogOutcome::applied;
  changed.notify_all();
}

void RunWorker::refuseParameters() {
  std::lock_guard<std::mutex> guard(lock);
  // An answer given already stands: the dialog hides as Aplicar is handled.
  if (dialog == DialogOutcome::waiting) dialog = DialogOutcome::cancelled;
  changed.notify_all();
}

void RunWorker::release() {
  std::lock_guard<std::mutex> guard(lock);
  released = true;
  changed.notify_all();
}

void RunWorker::wait() {
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return !active; });
  }
  if (thread.joinable()) thread.join();
}

void RunWorker::work(std::string netlist, RunOptions options,
                     std::optional<ComparisonRequest> comparison) {
  holdAtPoint = options.holdAtPoint;
  options.observer = this;
  started = lastProgress = std::chrono::steady_clock::now();
  RunEnd end{false, false, ""};
  if (comparison) {
    end.comparison = runComparison(program, netlist.c_str(), *comparison, options, runLog, this);
    end.success = end.comparison->completed && end.comparison->failedTables.empty();
  } else {
    end.success = runAnalysis(program, netlist.c_str(), options, runLog, this);
    end.sweepTables = program.app.sweepTables;
    end.inspected = program.app.inspected;
    end.frequencyTable = program.app.frequencyTable;
    end.frequencyColumn = program.app.frequencyColumn;
  }
  end.tablePath = program.app.tablePath;
  {
    std::lock_guard<std::mutex> guard(lock);
    end.interrupted = stopWanted;
    active = false;
    changed.notify_all();
  }
  listener.runEnded(end);
}

void RunWorker::appendLine(const char* line) {
  listener.logLine(line);
}

void RunWorker::showAnalysisDialog() {
  {
    std::lock_guard<std::mutex> guard(lock);
    dialog = DialogOutcome::waiting;
  }
  listener.parametersWanted();
}

DialogOutcome RunWorker::processPendingEvents() {
  std::unique_lock<std::mutex> guard(lock);
  changed.wait(guard, [this] { return dialog != DialogOutcome::waiting || stopWanted; });
  return stopWanted ? DialogOutcome::cancelled : dialog;
}

AnalysisDialogTexts RunWorker::readAnalysisDialog() {
  std::lock_guard<std::mutex> guard(lock);
  return dialogTexts;
}

RunCourse RunWorker::pointDone(const RunProgress& progress) {
  const auto now = std::chrono::steady_clock::now();
  const bool report = progress.point == 0 || progress.point == progress.lastPoint ||
                      progress.point == holdAtPoint || now - lastProgress >= progressInterval;
  if (report) {
    lastProgress = now;
    listener.progress(progress, now - started);
  }
  std::lock_guard<std::mutex> guard(lock);
  if (stopWanted) return RunCourse::stop;
  // With each report the rows so far reach the file, for a plot of the table while it grows.
  return report ? RunCourse::flushTable : RunCourse::goOn;
}

RunCourse RunWorker::tableFlushed(const RunProgress& progress) {
  std::unique_lock<std::mutex> guard(lock);
  // Held with the rows up to the point in the file, so that they can be plotted meanwhile.
  if (progress.point == holdAtPoint) changed.wait(guard, [this] { return released || stopWanted; });
  return stopWanted ? RunCourse::stop : RunCourse::goOn;
}
