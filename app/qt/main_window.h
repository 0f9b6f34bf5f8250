// Form1, the main window: its client area is the message log Memo1, its status bar the progress
// of a run, and its menu opens a netlist and analyses it, analyses it again (with the exact
// solver or, checked in Opções, the sparse one), finds its operating point and its frequency
// response (asking for the sweep when the netlist has none), stops a run, compares
// the integration methods or steps on it, shows the system of equations of the last run, the
// plotter and the instructions, and ends the program. Its title names the netlist open. A dropped
// .net file is opened and analysed as Abrir would. Novo netlist and Editar netlist show the
// netlist editor, a window of its own (editor/qt/), whose netlist is always the current one. Runs
// go on a thread of their own, so that the windows stay responsive; what they log reaches Memo1
// as they log it.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "analyses/comparison.h"
#include "app/qt/open_dialog.h"
#include "inspection/system_inspection.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class FrequencyDialog;
class MemoLogSink;
class NetlistEditorWindow;
class RunController;
class SystemWindow;
struct Program;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(Program& program, QWidget* parent = nullptr);
  ~TForm1() override;

  // The windows the menu shows, all created after this one; their remembered places are given
  // back to them here.
  void setWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5);
  // Replaces OpenDialog1 (tests answer it without a user).
  void setOpenDialog(std::unique_ptr<OpenDialog> dialog);
  QPlainTextEdit& log() const { return *Memo1; }
  // The log sink that appends to Memo1, for the program to install.
  MemoLogSink& logSink() const { return *memoLog; }
  // The netlist that Reanalisar analyses: "teste.net" until a file is opened.
  const QString& currentNetlistName() const { return netlistName; }
  // Opens a netlist and analyses it, as Abrir does once the file is chosen (a file named on the
  // command line).
  void openNetlist(const QString& path);
  // Whether a run is in progress, its wait for the analysis dialog included.
  bool runInProgress() const { return runActive; }
  // Whether Plotar (a replot after a run among them) is loading its tables.
  bool plotting() const;
  // Test seam: the runs started from now on wait after time point `point` (-1: never) until
  // releaseRun().
  void holdRunsAt(int point) { holdAtPoint = point; }
  void releaseRun();
  // Keeps the windows' places, the last folder and the options for the next start.
  void saveSettings();
  NetlistEditorWindow& netlistEditor() const { return *editor; }

 signals:
  // A run ended, its last lines in Memo1.
  void runFinished(bool success);

 private slots:
  void Novonetlist1Click();
  void Abrir1Click();
  void Editarnetlist1Click();
  void Sair1Click();
  void Anlise1Click();
  void Grfico1Click();
  void Reanalisar1Click();
  void Interromper1Click();
  void Compararmtodos1Click();
  void Compararpassos1Click();
  void Pontodeoperao1Click();
  void Respostaemfrequncia1Click();
  void Mostrarsistema1Click();
  void Instrues1Click();

 protected:
  // Closing the main window ends the program, a run in progress stopped first.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The options of the next run or comparison: the solver checked and the test seam's hold.
  RunOptions nextRunOptions() const;
  // Analyses the current netlist on the run thread: the analyses it asks for, or the one chosen
  // (the frequency response over sweep when the netlist has no .AC line).
  void analyse(AnalysisChoice choice = AnalysisChoice::asWritten,
               std::optional<FrequencySweep> sweep = std::nullopt);
  // The window's title names the current netlist: "Tranzel — rc.net".
  void showNetlistInTitle();
  // What a run made: its DC sweep's tables are plotted, or its frequency response's magnitude
  // (the command Resposta em frequência's first of all), its analysis kept for Mostrar sistema.
  void takeAnalysesEnd(const QStringList& sweepTables, int inspected, const QString& frequencyTable,
                       int frequencyColumn);
  // Runs the current netlist's comparison of kind on the run thread, following the table
  // selection's Coluna Y.
  void compare(ComparisonKind kind, const char* command, const char* duringTheWait);
  // A comparison's runs overlaid: its list in place of the table selection's, plotted.
  void showComparison(const QStringList& listLines);
  // True (after logging why) when a run is in progress and command must not start another;
  // duringTheWait names the command in the line of the wait for the analysis dialog.
  bool refuseDuringRun(const char* command, const char* duringTheWait);
  // Stops a run in progress and waits for its end; then the program ends with status 0.
  [[noreturn]] void endProgram();
  void takeRunLines(const QStringList& lines);
  void showProgress(int point, int lastPoint, double time, qint64 elapsedMilliseconds);
  void showAnalysisDialog();
  void runEnded(bool success, bool interrupted, const QString& tablePath);
  void setRunActive(bool active);
  // The netlist chosen becomes the current one, the most recent of Abrir recente, and the
  // folder of the plotter's relative table names.
  void takeNetlist(const QString& path);
  void rebuildRecentMenu();
  void openRecent(const QString& path);
  // Salvar e analisar of the editor: its netlist becomes the current one and runs.
  void runFromEditor(const QString& path);
  void watchNetlist();
  void netlistMayHaveChanged();
  void netlistSettled();

  Program& program;
  QPlainTextEdit* Memo1;
  std::unique_ptr<MemoLogSink> memoLog;
  QMenuBar* MainMenu1;
  QMenu* Arquivo1;
  QAction* Novonetlist1;
  QAction* Abrir1;
  QMenu* Abrirrecente1;
  QAction* Editarnetlist1;
  QAction* Sair1;
  QMenu* Opes1;
  QAction* Anlise1;
  QAction* Grfico1;
  QAction* Reanalisar1;
  QAction* Pontodeoperao1;
  QAction* Respostaemfrequncia1;
  FrequencyDialog* frequencyDialog = nullptr;
  QAction* Interromper1;
  QAction* Compararmtodos1;
  QAction* Compararpassos1;
  QAction* Mostrarsistema1;      // enabled once a run has computed points
  QAction* SolveresparsoKLU1;    // checked: the runs solve their systems with KLU
  QAction* Reanalisaraosalvar1;  // checked: a save of the netlist by an editor runs Reanalisar
  QMenu* Ajuda1;
  QAction* Instrues1;
  QProgressBar* progressBar;
  QLabel* progressText;
  std::unique_ptr<OpenDialog> OpenDialog1;
  QString netlistName = "teste.net";
  QStringList recentNetlists;  // most recent first
  QString lastFolder;
  bool settingsSaved = true;  // the last write of the settings reached their file

  RunController* runs;
  bool runActive = false;
  bool comparing = false;  // the run in progress is a comparison's
  // What the system window needs to repeat the last run: its solver and the dialog's answer.
  Solver runSolver = Solver::fast;
  AnalysisDialogTexts givenTexts;
  InspectedRun lastRun;
  // The sweep the frequency response of the run in progress was given (none: the netlist's).
  std::optional<FrequencySweep> runSweep;
  // The run in progress is the command Resposta em frequência's.
  bool frequencyCommand = false;
  AnalysisChoice inspectedAnalysis = AnalysisChoice::transient;  // of the run in progress
  bool waitingForDialog = false;
  int holdAtPoint = -1;

  QFileSystemWatcher* watcher;
  QTimer* settleTimer;      // a save settles before the rerun
  qint64 watchedStamp = 0;  // the netlist's modification time when last run or seen
  bool rerunQueued = false;

  TForm2* form2 = nullptr;
  TForm3* form3 = nullptr;
  TForm4* form4 = nullptr;
  TForm5* form5 = nullptr;
  SystemWindow* systemWindow;
  NetlistEditorWindow* editor;
};
