// Appending to Memo1. Each append to a text edit costs a layout pass of its view, so the lines a
// run logs are gathered and appended together: a run logs while no events are processed anyway,
// and the view shows them at once when it next can.
#include "app/qt/memo_log_sink.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstring>

MemoLogSink::MemoLogSink(QPlainTextEdit& memo) : memo(memo) {
  // A paragraph is a line of the log: the view drops the oldest beyond the limit by itself.
  memo.setMaximumBlockCount(maxLogLines);
  flushTimer.setSingleShot(true);
  flushTimer.setInterval(0);
  connect(&flushTimer, &QTimer::timeout, this, &MemoLogSink::flush);
}

void MemoLogSink::appendLine(const char* line) {
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') --length;
  pending << QString::fromUtf8(line, static_cast<qsizetype>(length));
  if (!flushTimer.isActive()) flushTimer.start();
}

void MemoLogSink::appendLines(const QStringList& lines) {
  pending << lines;
  if (!flushTimer.isActive()) flushTimer.start();
}

void MemoLogSink::flush() {
  flushTimer.stop();
  if (pending.isEmpty()) return;
  if (!toldOfTheLimit && memo.blockCount() + pending.size() > maxLogLines) {
    toldOfTheLimit = true;
    pending << QString::fromUtf8(
                   "O registro passou de %1 linhas: as mais antigas deixam de ser mostradas")
                   .arg(maxLogLines);
  }
  // Lines the view would drop at once are not laid out at all.
  if (pending.size() > maxLogLines) pending.erase(pending.begin(), pending.end() - maxLogLines);
  memo.appendPlainText(pending.join('\n'));
  pending.clear();
  // appendPlainText follows the end only when the view was already there; the log always does.
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
}
