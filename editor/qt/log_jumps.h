// A click on a line of the main window's log that points at a netlist line (a location "Linha %d
// do netlist: ...", the message before one, the warning of text left after an element's fields,
// or an element's echo) shows that line in the netlist editor, opening the netlist the run read
// when the editor holds another.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QPlainTextEdit;
class NetlistEditorWindow;

class LogJumps : public QObject {
  Q_OBJECT
 public:
  LogJumps(QPlainTextEdit& log, NetlistEditorWindow& editor, QObject* parent = nullptr);

  // The netlist and its line (from 1) that line `block` of the log points at; false for none.
  bool pointedAt(int block, QString& netlist, int& line) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit& log;
  NetlistEditorWindow& editor;
  QPoint pressedAt;
};
