// The message log shown in the main window: each logged line is appended to Memo1 and the view
// follows the end. The window holds the last maxLogLines lines: beyond them the oldest go, which
// the log says once.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include "base/log.h"

class QPlainTextEdit;

constexpr int maxLogLines = 100000;

class MemoLogSink : public QObject, public LogSink {
  Q_OBJECT
 public:
  explicit MemoLogSink(QPlainTextEdit& memo);
  // Queues line as one paragraph; a line feed that ends a message is not shown as a second line.
  // Queued lines reach Memo1 at flush() or as soon as window events are processed.
  void appendLine(const char* line) override;
  // Queues lines, each one paragraph, as they came from a run on its own thread.
  void appendLines(const QStringList& lines);
  // Appends the queued lines to Memo1 and scrolls to its end.
  void flush();

 private:
  QPlainTextEdit& memo;
  QStringList pending;
  QTimer flushTimer;
  bool toldOfTheLimit = false;
};
