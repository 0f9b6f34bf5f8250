// Form4, the graph window of the plotter: its menu Opções holds Fundo claro, the light theme;
// PaintBox1 shows a backing image that the graph paint and the zoom outline draw into; StatusBar1
// holds the read-out and, at its right, the buttons of the Medidas window and of the export. Keys
// go to the window.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "plot/graph_theme.h"
#include "plot/navigation.h"
#include "plot/qt/qimage_canvas.h"

struct GraphState;
struct PlotState;
class TForm3;
class TForm4;
class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class QFileDialog;
class MeasurementsWindow;

// The paint area: blits the backing image and hands its mouse events to the window.
class PaintBox : public QWidget {
  Q_OBJECT
 public:
  PaintBox(TForm4* form, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TForm4* form;
};

class TForm4 : public QWidget, private GraphView {
  Q_OBJECT
 public:
  // Draws the curve store plot and changes its plot window, keeping its own state in graph; the
  // table-selection window provides the live state of CBauto.
  TForm4(PlotState& plot, GraphState& graph, TForm3* tableSelection, QWidget* parent = nullptr);
  ~TForm4() override;

  // After a Plotar that loaded curves: the view it chose becomes Home's, the history empties and
  // every curve shows; the graph repaints and the window comes forward.
  void showGraph();
  // For a replot that keeps the view: what it compares, taken before Plotar runs again.
  ViewBeforeReplot viewBeforeReplot() const;
  // After that Plotar: with curves loaded, the view kept or not as replotView decides; the graph
  // repaints where it stands, neither shown nor brought forward.
  void showReplot(bool loaded, const ViewBeforeReplot& before);
  // Marks the graph for painting anew, as after a Plotar or a change of CBauto.
  void invalidateGraph();
  // The status bar while Plotar loads: the share read, or nothing once the loading has ended.
  void showLoadingStatus(const QString& text);
  // The picture PaintBox1 shows, painted up to date.
  const QImage& graphImage();
  // Salvar imagem...: the graph as a PNG picture or as SVG (the file dialog's choice or the
  // name's extension decides), at the size the dialog's Tamanho gives: the window's (a PNG of
  // the window's own pixels) or twice it.
  void saveImage();
  // Exportar dados...: the visible curves as CSV, in the dialect the dialog's filter chooses.
  void exportData();
  // Ctrl+C: the graph's picture on the clipboard.
  void copyImage();
  // The Medidas window, created hidden with this one.
  MeasurementsWindow& measurementsWindow() { return *measurements; }
  // Whether the window is shown with curves (hidden ones included) read from the table file
  // path, whichever name the list gave that file.
  bool showsTable(const std::string& path) const;
  // The theme the graph is painted in: Fundo claro checked, the light one.
  GraphTheme theme() const;
  void setLightTheme(bool light);
  // The folder the save and export dialogs open in (the netlist's).
  void setFileFolder(const QString& folder);
  // Makes an axis linear or logarithmic, as the keys x and y do (setAxisMapping of navigation).
  void setAxisMapping(bool xAxis, AxisMapping mapping);

 signals:
  // Fundo claro changed: the choice to remember.
  void themeChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class PaintBox;
  // The status bar after a save: the file written, or why it could not be.
  void tellSaved(bool saved, const char* done, const QString& name, const QString& reason);
  void PaintBox1MouseDown(int x, int y, MouseButton button);
  void PaintBox1MouseWheel(int x, int y, double notches, WheelAxes axes);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseUp(int x, int y);
  // Brings the backing image to PaintBox1's size and paints it when it is out of date.
  void ensurePainted();

  // GraphView
  Canvas& canvas() override { return imageCanvas; }
  void repaintNow() override;
  void setStatusText(const char* text) override;
  bool cbAuto() const override;
  void openMeasurements() override;
  void axisMappingChanged() override;
  // Brings the Medidas window up to date when it is shown.
  void refreshMeasurements();

  PlotState& plot;
  GraphState& graph;
  TForm3* tableSelection;
  // Places the menu bar, the paint area and the status bar in the client area.
  void layOut();

  QMenuBar* MainMenu1;
  QMenu* Opes1;
  QAction* Fundoclaro1;  // checked: the light theme
  PaintBox* PaintBox1;
  QStatusBar* StatusBar1;
  QToolButton* BotaoMedidas;
  QToolButton* BotaoSalvarImagem;
  QToolButton* BotaoExportarDados;
  QFileDialog* SaveDialog1;  // Salvar imagem...
  QComboBox* TamanhoImagem;  // the picture's size, in SaveDialog1
  QFileDialog* SaveDialog2;  // Exportar dados...
  std::unique_ptr<MeasurementsWindow> measurements;
  bool measurementsPlaced = false;  // the Medidas window was put below the graph once
  QImage image;
  QImageCanvas imageCanvas{image};
  bool dirty = true;
};
