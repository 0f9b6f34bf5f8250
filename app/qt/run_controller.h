// The desktop program's runs on their own thread, as the windows see them: a RunWorker whose
// listener turns everything the run tells into signals, which reach the windows' thread queued,
// in the order the run told them. The run's log lines come in batches, so that a run that logs
// much does not flood the event queue.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "app/run_worker.h"

struct Program;

class RunController : public QObject, private RunListener {
  Q_OBJECT
 public:
  explicit RunController(Program& program, QObject* parent = nullptr);
  ~RunController() override;

  // Starts a run of netlist; false while one is in progress.
  bool start(const QString& netlist, const RunOptions& options);
  // Starts a comparison of netlist's runs, as start does a run.
  bool startComparison(const QString& netlist, const ComparisonRequest& request,
                       const RunOptions& options);
  void interrupt() { worker->interrupt(); }
  void giveParameters(const AnalysisDialogTexts& texts) { worker->giveParameters(texts); }
  void refuseParameters() { worker->refuseParameters(); }
  void release() { worker->release(); }
  // Waits until the run in progress, if any, has ended; its last signals stay queued.
  void wait() { worker->wait(); }

 signals:
  void linesLogged(const QStringList& lines);
  // The point just done of the run's last, and the time since the run started.
  void progressed(int point, int lastPoint, double time, qint64 elapsedMilliseconds);
  // The run waits for the analysis dialog: giveParameters or refuseParameters.
  void dialogWanted();
  void ended(bool success, bool interrupted, const QString& tablePath);
  // Just before ended, for a run (not a comparison): its DC sweep's tables, one curve each, when
  // the sweep ran to its end, the analysis a look at its systems repeats (an AnalysisChoice), and
  // its frequency response's table with the column to plot (empty, 0: none).
  void analysesEnded(const QStringList& sweepTables, int inspected, const QString& frequencyTable,
                     int frequencyColumn);
  // Just before ended, when a comparison completed: its table-list lines, the tables named
  // relative to the netlist's folder.
  void comparisonEnded(const QStringList& listLines);

 private:
  // On the run's thread.
  void logLine(const char* line) override;
  void progress(const RunProgress& progress, std::chrono::steady_clock::duration elapsed) override;
  void parametersWanted() override;
  void runEnded(const RunEnd& end) override;
  void passLinesOn();

  // The run's thread's own: the lines not yet passed on, and when lines last were.
  QStringList pending;
  std::chrono::steady_clock::time_point lastPassed;

  std::unique_ptr<RunWorker> worker;
};
