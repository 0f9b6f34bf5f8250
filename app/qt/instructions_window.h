// Form5, the instructions window: the program's built-in help, a read-only page of text.
#pragma once

#include <QWidget>

class QPlainTextEdit;

class TForm5 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

 private:
  QPlainTextEdit* Memo1;
};
