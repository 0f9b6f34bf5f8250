// Form4, the graph window.
#include "plot/qt/graph_window.h"

TForm4::TForm4(Program& program, TForm3* tableSelection, QWidget* parent)
    : QWidget(parent), program(program), tableSelection(tableSelection) {
  setObjectName("Form4");
  setWindowTitle(QString::fromUtf8("Gráfico"));
}
