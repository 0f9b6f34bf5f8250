// The listener's side runs on the run's thread and only emits: the signals cross to the windows'
// thread queued, each with its own copy of what it carries.
#include "app/qt/run_controller.h"

#include <QFile>
#include <cstring>

namespace {

// Lines wait at most this long before they go to the windows, unless an event of the run takes
// them along sooner.
constexpr std::chrono::milliseconds linesDelay{30};

}  // namespace

RunController::RunController(Program& program, QObject* parent) : QObject(parent) {
  RunListener& listener = *this;
  worker = std::make_unique<RunWorker>(program, listener);
}

RunController::~RunController() {
  // The worker's end stops its run and waits for it: nothing is emitted after this.
  worker.reset();
}

bool RunController::start(const QString& netlist, const RunOptions& options) {
  return worker->start(QFile::encodeName(netlist).toStdString(), options);
}

bool RunController::startComparison(const QString& netlist, const ComparisonRequest& request,
                                    const RunOptions& options) {
  return worker->startComparison(QFile::encodeName(netlist).toStdString(), request, options);
}

void RunController::logLine(const char* line) {
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') --length;
  pending << QString::fromUtf8(line, static_cast<qsizetype>(length));
  if (std::chrono::steady_clock::now() - lastPassed >= linesDelay) passLinesOn();
}

void RunController::passLinesOn() {
  lastPassed = std::chrono::steady_clock::now();
  if (pending.isEmpty()) return;
  emit linesLogged(pending);
  pending.clear();
}

void RunController::progress(const RunProgress& p, std::chrono::steady_clock::duration elapsed) {
  passLinesOn();
  emit progressed(p.point, p.lastPoint, p.time,
                  std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RunController::parametersWanted() {
  passLinesOn();
  emit dialogWanted();
}

void RunController::runEnded(const RunEnd& end) {
  passLinesOn();
  if (end.comparison && end.comparison->completed) {
    QStringList lines;
    for (const std::string& line : end.comparison->listLines)
      lines << QFile::decodeName(line.c_str());
    emit comparisonEnded(lines);
  } else if (!end.comparison) {
    QStringList tables;
    for (const std::string& table : end.sweepTables) tables << QFile::decodeName(table.c_str());
    emit analysesEnded(tables, static_cast<int>(end.inspected),
                       QFile::decodeName(end.frequencyTable.c_str()), end.frequencyColumn);
  }
  emit ended(end.success, end.interrupted, QFile::decodeName(end.tablePath.c_str()));
}
