// Form3, the table-selection window of the plotter.
#pragma once

#include <QWidget>

struct Program;
class TForm4;

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm3(Program& program, QWidget* parent = nullptr);
  // The graph window that Plotar shows (created after this window).
  void setGraphWindow(TForm4* graphWindow);

 private:
  Program& program;
  TForm4* graphWindow = nullptr;
};
