// The Medidas window of the graph: for each visible curve its values at the cursors and the
// figures between them (or over the visible window), as measurementTable gives them, and a button
// that copies the table as tab-separated text. The graph window shows it and brings it up to
// date whenever the cursors, the view or the curves change.
#pragma once

#include <QWidget>

struct GraphState;
struct PlotState;
class QLabel;
class QPushButton;
class QTableWidget;

class MeasurementsWindow : public QWidget {
  Q_OBJECT
 public:
  MeasurementsWindow(const PlotState& plot, const GraphState& graph, QWidget* parent = nullptr);
  // Fills the table anew from the curve store and the graph state.
  void refresh();
  // The table as the copy button puts it on the clipboard.
  QString tableText() const;
  // A size that shows the whole table (within the screen), for the window's first showing.
  void fitToTable();

 private slots:
  void copyTable();

 private:
  const PlotState& plot;
  const GraphState& graph;
  QLabel* Intervalo;
  QTableWidget* Tabela;
  QPushButton* Copiar;
  QString text;
};
