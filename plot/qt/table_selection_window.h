// Form3, the table-selection window of the plotter: the table list, the column numbers for the
// next "Procurar...", the two scale check boxes, Log X and Log Y, the four scale edits and
// "Plotar". After a run it suggests the run's table, in Procurar... and in a list that names none.
// Log X follows the tables until the user sets it: Plotar makes it logarithmic for the tables of a
// frequency response (first column f), and a new list goes back to that; Log X and Log Y set by
// hand, or by the graph's keys x and y, stand until the list changes.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

#include "plot/axis_mapping.h"

struct Log;
struct PlotState;
class TForm4;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class PlotLoader;

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  // Plotar loads the curve store plot, logging into log.
  TForm3(PlotState& plot, Log& log, QWidget* parent = nullptr);
  // The graph window that Plotar shows (created after this window).
  void setGraphWindow(TForm4* graphWindow);
  // The live state of CBauto: each curve on its own scales.
  bool autoScale() const;
  // The folder in which Plotar opens the relative table names of the list, and in which
  // Procurar... and the graph window's save dialogs open; empty (at start): the current folder.
  // The process's current folder is never changed.
  void setTableFolder(const QString& folder);
  const QString& tableFolder() const { return folder; }
  // Whether the graph window is shown with curves read from the table file path.
  bool showsTable(const std::string& path) const;
  // The text of Coluna Y: the column a DC sweep's tables are plotted by.
  QString columnY() const;
  // Puts lines in place of the whole list, as one edit that Ctrl+Z undoes, and plots them as
  // Plotar does.
  void plotInstead(const QStringList& lines);
  // After a run wrote the table at path: Procurar... suggests it, and a list with no request
  // (comments and blank lines only) gets the line "<table> <Coluna X> <Coluna Y>", the table
  // named as Plotar opens it: relative to the table folder when it lies there, as the run named
  // it when there is no table folder, else by its absolute path.
  void tableWritten(const QString& path);
  // The list's text, as the settings keep it between starts.
  QString listText() const;
  void setListText(const QString& text);
  // Plotar again with the list as it stands, keeping the graph's view (the plotted window, its
  // history and the hidden curves) unless the new curves lie wholly outside it; then the view
  // that Plotar chooses. The graph window is repainted where it stands, neither shown nor brought
  // forward.
  void replotKeepingView();
  // Plotar loads on a thread of its own: the windows stay free, the graph window's status bar
  // shows the share read, and the graph is drawn when the loading ends; a new Plotar supersedes
  // one in progress. Whether a loading is in progress.
  bool plotting() const;
  // Waits for the loading in progress to end and its graph to be drawn; whether the last Plotar
  // loaded curves.
  bool waitForPlotar();
  // The graph's axes changed between linear and logarithmic (its keys): Log X and Log Y show it,
  // as the user's choice.
  void axisMappingsChanged(AxisMapping x, AxisMapping y);

 signals:
  // Plotar ran over the list: the list to remember.
  void listPlotted();

 private slots:
  void Button1Click();  // Procurar...
  void Button2Click();  // Plotar
  void Button3Click();  // Limpar

 private:
  QLabel* makeLabel(const char* name, const char* text, int left, int top);
  QCheckBox* makeCheckBox(const char* name, const char* text, int left, int top, int width);
  QLineEdit* makeEdit(const char* name, const char* text, int left, int top, int width);
  // Plotar over the list and the scale edits, which get the bounds it writes, once the loading
  // has ended; then, with keepView, the graph repainted keeping its view, and then(loaded).
  void runPlotar(bool keepView, std::function<void(bool loaded)> then);
  void showLoadingShare();
  // Log X or Log Y clicked: the user's choice, applied to the graph shown at once.
  void logAxisClicked(bool xAxis);
  void showAxisMappings(AxisMapping x, AxisMapping y);

  PlotState& plot;
  Log& log;
  TForm4* graphWindow = nullptr;
  PlotLoader* loader;
  QTimer* loadingTimer;
  bool lastLoaded = false;
  QString folder;

  QPlainTextEdit* Memo1;
  QPushButton* Button1;
  QPushButton* Button3;
  QLabel* Coluna;
  QLabel* Label1;
  QLineEdit* Ecolx;
  QLineEdit* Ecoly;
  QCheckBox* CBauto;
  QCheckBox* CBlogx;
  QCheckBox* CBlogy;
  // Log X set by the user (a click, the graph's key) since the list last changed; Log Y likewise.
  bool logXChosen = false;
  bool logYChosen = false;
  QFrame* Bevel1;
  QCheckBox* CBescalas;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* Label4;
  QLineEdit* Exmin;
  QLineEdit* Exmax;
  QLineEdit* Eymin;
  QLineEdit* Eymax;
  QPushButton* Button2;
  QFileDialog* OpenDialog1;
};
