// Form4, the graph window of the plotter.
#pragma once

#include <QWidget>

struct Program;
class TForm3;

class TForm4 : public QWidget {
  Q_OBJECT
 public:
  // The table-selection window provides the live state of CBauto.
  TForm4(Program& program, TForm3* tableSelection, QWidget* parent = nullptr);

 private:
  Program& program;
  TForm3* tableSelection;
};
