// Form3, the table-selection window.
#include "plot/qt/table_selection_window.h"

TForm3::TForm3(Program& program, QWidget* parent) : QWidget(parent), program(program) {
  setObjectName("Form3");
  setWindowTitle(QString::fromUtf8("Seleção de tabelas"));
}

void TForm3::setGraphWindow(TForm4* window) { graphWindow = window; }
