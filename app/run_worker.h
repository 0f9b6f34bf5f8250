// The desktop program's analyses (a run, or a comparison of runs) on a thread of their own, so
// that the windows stay responsive. One analysis at a time: the windows' thread starts it, answers
// its analysis dialog and asks it to stop, all through one lock-guarded hand-off; everything the
// run tells (its log lines, its progress, its wish for the dialog, its end) comes back through a
// listener, called on the run's thread, which passes it on (the desktop program as queued signals).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analyses/comparison.h"
#include "base/log.h"
#include "engine/parameter_source.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"

struct Program;

// How a run ended.
struct RunEnd {
  bool success;      // "Terminado com sucesso. ..."; of a comparison, that it completed
  bool interrupted;  // stopped on request, at a time point or in the dialog wait
  std::string tablePath;
  // What a comparison (startComparison) gives: its table-list lines, its folder.
  std::optional<ComparisonResult> comparison = std::nullopt;
  // Of a run: its DC sweep's tables, one curve each, and the analysis a look at its systems
  // repeats.
  std::vector<std::string> sweepTables = {};
  AnalysisChoice inspected = AnalysisChoice::transient;
  // Its frequency response's table, when it ran to its end, and the column to plot.
  std::string frequencyTable = {};
  int frequencyColumn = 0;
};

// Called on the run's thread, in the order of the run's events.
class RunListener {
 public:
  virtual ~RunListener() = default;
  // Every line of the run's log, in order.
  virtual void logLine(const char* line) = 0;
  // The point just done, now and then (at the first and the last point, the point a run is held
  // at, and every progressInterval between).
  virtual void progress(const RunProgress& progress,
                        std::chrono::steady_clock::duration elapsed) = 0;
  // The run waits for the analysis dialog's answer: giveParameters or refuseParameters.
  virtual void parametersWanted() = 0;
  // The last event of a run.
  virtual void runEnded(const RunEnd& end) = 0;
};

class RunWorker : private LogSink, private ParameterSource, private RunObserver {
 public:
  // How often the listener hears of the progress, and the table's rows reach the file.
  static constexpr std::chrono::milliseconds progressInterval{50};

  RunWorker(Program& program, RunListener& listener);
  // Stops a run in progress, as interrupt does, and waits for its end.
  ~RunWorker() override;
  RunWorker(const RunWorker&) = delete;
  RunWorker& operator=(const RunWorker&) = delete;

  // Starts the analysis of the netlist; false, starting nothing, while one is in progress. The
  // program's tables other than its windows' belong to the run until its end.
  bool start(const std::string& netlist, const RunOptions& options);
  // Starts a comparison of the netlist's runs (runComparison) as one run: its progress spans
  // all the runs, interrupt ends the whole comparison, and runEnded carries its result.
  bool startComparison(const std::string& netlist, const ComparisonRequest& request,
                       const RunOptions& options);
  // Whether a run is in progress (until just before its listener hears runEnded).
  bool running();
  // Ends the run at its next time point; during the wait for the analysis dialog, as the
  // dialog's closing does.
  void interrupt();
  // The analysis dialog's answer: Aplicar with the controls' texts, or its closing.
  void giveParameters(const AnalysisDialogTexts& texts);
  void refuseParameters();
  // Lets a run that options.holdAtPoint stopped go on (tests).
  void release();
  // Waits until no run is in progress.
  void wait();

 private:
  bool begin(const std::string& netlist, const RunOptions& options,
             const std::optional<ComparisonRequest>& comparison);
  void work(std::string netlist, RunOptions options, std::optional<ComparisonRequest> comparison);
  void appendLine(const char* line) override;
  void showAnalysisDialog() override;
  DialogOutcome processPendingEvents() override;
  AnalysisDialogTexts readAnalysisDialog() override;
  RunCourse pointDone(const RunProgress& progress) override;
  RunCourse tableFlushed(const RunProgress& progress) override;

  Program& program;
  RunListener& listener;
  std::thread thread;

  // The hand-off between the windows' thread and the run's, all under the one lock.
  std::mutex lock;
  std::condition_variable changed;
  bool active = false;
  bool stopWanted = false;
  DialogOutcome dialog = DialogOutcome::waiting;
  AnalysisDialogTexts dialogTexts;
  bool released = false;

  // The run's thread's own.
  Log runLog;
  int holdAtPoint = -1;
  std::chrono::steady_clock::time_point started, lastProgress;
};
