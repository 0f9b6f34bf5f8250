// The click, and the run it belongs to.
#include "editor/qt/log_jumps.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <string>
#include <vector>

#include "circuit/line_spans.h"
#include "editor/qt/netlist_editor_window.h"
#include "editor/run_marks.h"

namespace {

// How far back a click looks for the start of its run: further than any reading logs.
constexpr int maxLinesBack = 20000;

}  // namespace

LogJumps::LogJumps(QPlainTextEdit& log, NetlistEditorWindow& editor, QObject* parent)
    : QObject(parent), log(log), editor(editor) {
  log.viewport()->installEventFilter(this);
}

bool LogJumps::pointedAt(int blockNumber, QString& netlist, int& line) const {
  const QTextBlock clicked = log.document()->findBlockByNumber(blockNumber);
  if (!clicked.isValid()) return false;
  // The run's lines, from the line that names its netlist to the one after the one clicked.
  std::vector<std::string> lines;
  QTextBlock block = clicked;
  for (int back = 0; block.isValid() && back < maxLinesBack; block = block.previous(), ++back) {
    lines.push_back(block.text().toStdString());
    const std::string named = netlistOfRun(lines.back());
    if (named.empty()) continue;
    std::reverse(lines.begin(), lines.end());
    const size_t at = lines.size() - 1;
    // A message is located by the line after it.
    if (clicked.next().isValid()) lines.push_back(clicked.next().text().toStdString());
    netlist = QFile::decodeName(named.c_str());
    line = pointedLine(lines, at, editor.readingOf(netlist));
    return line > 0;
  }
  return false;
}

bool LogJumps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // A click, not the end of a selection.
    if (mouse->button() == Qt::LeftButton &&
        (at - pressedAt).manhattanLength() < QApplication::startDragDistance() &&
        !log.textCursor().hasSelection()) {
      QString netlist;
      int line = 0;
      if (pointedAt(log.cursorForPosition(at).blockNumber(), netlist, line))
        editor.jumpTo(netlist, line);
    }
  }
  return QObject::eventFilter(watched, event);
}
