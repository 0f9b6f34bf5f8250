// The find and replace bar under the netlist editor's text: Ctrl+F shows the find line, Ctrl+H the
// replace line too. Enter finds the next (Shift+Enter the previous), going round the text's end;
// Substituir replaces the occurrence selected and finds the next, Substituir tudo every one in one
// step that Ctrl+Z undoes; Esc hides the bar.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FindBar : public QWidget {
  Q_OBJECT
 public:
  FindBar(QPlainTextEdit& text, QWidget* parent = nullptr);

  // Shows the bar with the find line (and the replace line), the selected text to find.
  void showFind(bool withReplace);
  // Finds the next (or previous) occurrence, going round; false when there is none.
  bool findNext(bool backward = false);
  void replaceOne();
  // Replaces every occurrence; returns how many.
  int replaceAll();

  QLineEdit& findLine() const { return *findEdit; }
  QLineEdit& replaceLine() const { return *replaceEdit; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool selectionIsFound() const;

  QPlainTextEdit& text;
  QLineEdit* findEdit;
  QLineEdit* replaceEdit;
  QCheckBox* caseBox;
  QWidget* replaceRow;
  QLabel* status;
};
