// The Medidas window of the graph: for each visible curve, beside a swatch of its colour in the
// graph's theme, its values at the cursors and the figures between them (or over the visible
// window), as measurementTable gives them, and a button that copies the table as tab-separated
// text. The graph window shows it and brings it up to date whenever the cursors, the view or the
// curves change; it grows and shrinks with the number of curves.
#pragma once

#include <QWidget>

#include "plot/graph_theme.h"

struct GraphState;
struct PlotState;
class QLabel;
class QPushButton;
class QTableWidget;

class MeasurementsWindow : public QWidget {
  Q_OBJECT
 public:
  MeasurementsWindow(const PlotState& plot, const GraphState& graph, QWidget* parent = nullptr);
  // Fills the table anew from the curve store and the graph state; a change in the number of
  // rows sizes the window to them again.
  void refresh();
  // The theme whose curve colours the swatches show.
  void setTheme(GraphTheme theme);
  // The table as the copy button puts it on the clipboard.
  QString tableText() const;
  // A size that shows the whole table, up to 20 rows without scrolling (within the screen).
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
  GraphTheme theme = GraphTheme::dark;
  int fittedRows = -1;  // the rows the window was last sized for
};
