// Form1: the log, the menu and its commands, the run in progress and its status bar, the drop of
// a netlist file, the watch over the netlist for Reanalisar ao salvar, what is remembered
// between starts, and the netlist editor's wiring.
#include "app/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/analysis.h"
#include "app/build_info.h"
#include "app/instructions_text.h"
#include "app/program.h"
#include "app/qt/analysis_dialog.h"
#include "app/qt/frequency_dialog.h"
#include "app/qt/instructions_window.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_exit.h"
#include "app/qt/run_controller.h"
#include "base/log.h"
#include "base/qt/window_frame.h"
#include "editor/qt/log_jumps.h"
#include "editor/qt/netlist_editor_window.h"
#include "inspection/qt/system_window.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/table_selection_window.h"

namespace {

constexpr int outerWidth = 696;
constexpr int outerHeight = 628;
constexpr int recentCount = 8;
// The table list kept in the settings: twenty requests and their comments take a few kB; a list
// of megabytes (a table pasted in by mistake) is not kept, and not read back.
constexpr qsizetype maxKeptListCharacters = 1 << 20;
// Editors save by writing a new file and renaming it over the old one, often in several steps:
// the rerun waits until the netlist has been left alone this long.
constexpr int settleMilliseconds = 300;

QAction* makeItem(QMenu* menu, const char* name, const char* caption, const char* shortcut) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(name);
  if (shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  return item;
}

QMenu* makeMenu(QMenu* parent, QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = parent ? parent->addMenu(QString::fromUtf8(caption))
                       : bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(name);
  return menu;
}

// Makes a window visible and brings it to the front; an open one is only brought to the front.
void showWindow(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

// The first local .net file among the dropped URLs, or an empty text.
QString droppedNetlist(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    QString path = url.toLocalFile();
    if (!path.isEmpty() && QFileInfo(path).suffix().compare("net", Qt::CaseInsensitive) == 0)
      return path;
  }
  return QString();
}

// "1:05", or "1:02:05" from an hour on.
QString clockText(qint64 milliseconds) {
  qint64 seconds = std::max<qint64>(0, (milliseconds + 500) / 1000);
  qint64 hours = seconds / 3600, minutes = seconds / 60 % 60;
  seconds %= 60;
  if (hours > 0)
    return QString("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QChar('0'))
        .arg(seconds, 2, 10, QChar('0'));
  return QString("%1:%2").arg(minutes).arg(seconds, 2, 10, QChar('0'));
}

qint64 modificationStamp(const QString& path) {
  QFileInfo info(path);
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

QSettings settingsStore() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tranzel", "tranzel");
}

}  // namespace

TForm1::TForm1(Program& program, QWidget* parent)
    : QMainWindow(parent), program(program), OpenDialog1(std::make_unique<FileOpenDialog>()) {
  setObjectName("Form1");
  setWindowTitle("Tranzel");
  setAcceptDrops(true);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The log is the program's to write: read, selected and copied, never typed into.
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The log only grows: an undo history of it would hold every line a second time.
  Memo1->setUndoRedoEnabled(false);
  // A file dropped on the log is a netlist for this window, not text to insert.
  Memo1->setAcceptDrops(false);
  Memo1->setPlainText(
      QString::fromUtf8(
          "Tranzel - Programa demonstrativo de análise nodal modificada no tempo.\n") +
      QString::fromUtf8("Versão %1 de %2\n").arg(programVersion, buildDate));
  setCentralWidget(Memo1);
  memoLog = std::make_unique<MemoLogSink>(*Memo1);

  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  Arquivo1 = makeMenu(nullptr, MainMenu1, "Arquivo1", "Arquivo");
  Novonetlist1 = makeItem(Arquivo1, "Novonetlist1", "Novo netlist", "Ctrl+N");
  Abrir1 = makeItem(Arquivo1, "Abrir1", "Abrir", "Ctrl+O");
  Abrirrecente1 = makeMenu(Arquivo1, MainMenu1, "Abrirrecente1", "Abrir recente");
  Editarnetlist1 = makeItem(Arquivo1, "Editarnetlist1", "Editar netlist", "Ctrl+E");
  Sair1 = makeItem(Arquivo1, "Sair1", "Sair", "Ctrl+Q");
  Opes1 = makeMenu(nullptr, MainMenu1, "Opes1", "Opções");
  Anlise1 = makeItem(Opes1, "Anlise1", "Análise", nullptr);
  Anlise1->setEnabled(false);  // the dialog is shown only when a run asks for parameters
  Grfico1 = makeItem(Opes1, "Grfico1", "Gráfico", "Ctrl+G");
  Reanalisar1 = makeItem(Opes1, "Reanalisar1", "Reanalisar", "F5");
  Pontodeoperao1 = makeItem(Opes1, "Pontodeoperao1", "Ponto de operação", nullptr);
  Respostaemfrequncia1 = makeItem(Opes1, "Respostaemfrequncia1", "Resposta em frequência", nullptr);
  Interromper1 = makeItem(Opes1, "Interromper1", "Interromper análise", "Esc");
  Interromper1->setEnabled(false);
  Opes1->addSeparator();
  Compararmtodos1 = makeItem(Opes1, "Compararmtodos1", "Comparar métodos", nullptr);
  Compararpassos1 = makeItem(Opes1, "Compararpassos1", "Comparar passos", nullptr);
  Mostrarsistema1 = makeItem(Opes1, "Mostrarsistema1", "Mostrar sistema...", nullptr);
  Mostrarsistema1->setEnabled(false);
  Opes1->addSeparator();
  // Read by each run as it starts.
  SolveresparsoKLU1 = makeItem(Opes1, "SolveresparsoKLU1", "Solver esparso (KLU)", nullptr);
  SolveresparsoKLU1->setCheckable(true);
  Reanalisaraosalvar1 = makeItem(Opes1, "Reanalisaraosalvar1", "Reanalisar ao salvar", nullptr);
  Reanalisaraosalvar1->setCheckable(true);
  Ajuda1 = makeMenu(nullptr, MainMenu1, "Ajuda1", "Ajuda");
  Instrues1 = makeItem(Ajuda1, "Instrues1", "Instruções", "F1");
  connect(Novonetlist1, &QAction::triggered, this, &TForm1::Novonetlist1Click);
  connect(Abrir1, &QAction::triggered, this, &TForm1::Abrir1Click);
  connect(Editarnetlist1, &QAction::triggered, this, &TForm1::Editarnetlist1Click);
  connect(Sair1, &QAction::triggered, this, &TForm1::Sair1Click);
  connect(Anlise1, &QAction::triggered, this, &TForm1::Anlise1Click);
  connect(Grfico1, &QAction::triggered, this, &TForm1::Grfico1Click);
  connect(Reanalisar1, &QAction::triggered, this, &TForm1::Reanalisar1Click);
  connect(Pontodeoperao1, &QAction::triggered, this, &TForm1::Pontodeoperao1Click);
  connect(Respostaemfrequncia1, &QAction::triggered, this, &TForm1::Respostaemfrequncia1Click);
  connect(Interromper1, &QAction::triggered, this, &TForm1::Interromper1Click);
  connect(Instrues1, &QAction::triggered, this, &TForm1::Instrues1Click);
  connect(Compararmtodos1, &QAction::triggered, this, &TForm1::Compararmtodos1Click);
  connect(Compararpassos1, &QAction::triggered, this, &TForm1::Compararpassos1Click);
  connect(Mostrarsistema1, &QAction::triggered, this, &TForm1::Mostrarsistema1Click);

  // Always there, so that the log does not jump when a run starts; empty between runs.
  progressBar = new QProgressBar(this);
  progressBar->setObjectName("progressBar");
  progressBar->setMaximumWidth(200);
  progressBar->setVisible(false);
  progressText = new QLabel(this);
  progressText->setObjectName("progressText");
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(progressBar);
  statusBar()->addWidget(progressText, 1);

  // A window of its own (with its own tables and run thread), whatever its parent.
  systemWindow = new SystemWindow(this);
  systemWindow->setWindowFlag(Qt::Window);
  editor = new NetlistEditorWindow(program.log, instructionLines, instructionLineCount, this);
  editor->setWindowFlag(Qt::Window);
  new LogJumps(*Memo1, *editor, this);
  connect(editor, &NetlistEditorWindow::runRequested, this, &TForm1::runFromEditor);
  connect(editor, &NetlistEditorWindow::netlistChosen, this, &TForm1::takeNetlist);
  runs = new RunController(program, this);
  connect(runs, &RunController::linesLogged, this, &TForm1::takeRunLines);
  connect(runs, &RunController::progressed, this, &TForm1::showProgress);
  connect(runs, &RunController::dialogWanted, this, &TForm1::showAnalysisDialog);
  connect(runs, &RunController::comparisonEnded, this, &TForm1::showComparison);
  connect(runs, &RunController::analysesEnded, this, &TForm1::takeAnalysesEnd);
  connect(runs, &RunController::ended, this, &TForm1::runEnded);

  watcher = new QFileSystemWatcher(this);
  settleTimer = new QTimer(this);
  settleTimer->setSingleShot(true);
  settleTimer->setInterval(settleMilliseconds);
  connect(watcher, &QFileSystemWatcher::fileChanged, this, &TForm1::netlistMayHaveChanged);
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, &TForm1::netlistMayHaveChanged);
  connect(settleTimer, &QTimer::timeout, this, &TForm1::netlistSettled);

  // The outer size holds the menu bar, the client area and the status bar.
  resize(clientSizeFor(outerWidth, outerHeight));
  // Centred on the screen; on a screen smaller than the window its caption stays on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.x() + std::max(0, (area.width() - outerWidth) / 2),
         area.y() + std::max(0, (area.height() - outerHeight) / 2));
  }

  QSettings settings = settingsStore();
  restoreGeometry(settings.value("geometry/Form1").toByteArray());
  lastFolder = settings.value("lastFolder").toString();
  SolveresparsoKLU1->setChecked(settings.value("options/sparseSolver", false).toBool());
  Reanalisaraosalvar1->setChecked(settings.value("options/rerunOnSave", false).toBool());
  recentNetlists = settings.value("recentNetlists").toStringList().mid(0, recentCount);
  rebuildRecentMenu();
  // Only now: the options' restoring is no change to store.
  connect(SolveresparsoKLU1, &QAction::toggled, this, [this] { saveSettings(); });
  connect(Reanalisaraosalvar1, &QAction::toggled, this, [this] {
    watchNetlist();
    saveSettings();
  });
}

TForm1::~TForm1() {
  // The run ends before the windows it reports to.
  delete runs;
}

void TForm1::setWindows(TForm2* analysisDialog, TForm3* tableSelection, TForm4* graph,
                        TForm5* instructions) {
  form2 = analysisDialog;
  form3 = tableSelection;
  form4 = graph;
  form5 = instructions;
  connect(form2, &TForm2::parametersGiven, this, [this] {
    if (!waitingForDialog) return;
    waitingForDialog = false;
    givenTexts = form2->texts();
    runs->giveParameters(givenTexts);
  });
  connect(form2, &TForm2::dismissed, this, [this] {
    if (!waitingForDialog) return;
    waitingForDialog = false;
    runs->refuseParameters();
  });
  QSettings settings = settingsStore();
  for (QWidget* window :
       std::initializer_list<QWidget*>{form2, form3, form4, form5, systemWindow, editor})
    if (window)
      window->restoreGeometry(settings.value("geometry/" + window->objectName()).toByteArray());
  // The table list and the graph's theme as they were at the last start's end.
  if (form3 && settings.contains("plot/tableList")) {
    const QString list = settings.value("plot/tableList").toString();
    if (list.size() <= maxKeptListCharacters) form3->setListText(list);
  }
  if (form4) form4->setLightTheme(settings.value("options/lightBackground", false).toBool());
  // Only now: the restoring is no change to store.
  if (form3) connect(form3, &TForm3::listPlotted, this, [this] { saveSettings(); });
  if (form4) connect(form4, &TForm4::themeChanged, this, [this] { saveSettings(); });
}

void TForm1::setOpenDialog(std::unique_ptr<OpenDialog> dialog) {
  OpenDialog1 = std::move(dialog);
}

void TForm1::saveSettings() {
  QSettings settings = settingsStore();
  for (QWidget* window :
       std::initializer_list<QWidget*>{this, form2, form3, form4, form5, systemWindow, editor})
    if (window) settings.setValue("geometry/" + window->objectName(), window->saveGeometry());
  settings.setValue("lastFolder", lastFolder);
  settings.setValue("options/sparseSolver", SolveresparsoKLU1->isChecked());
  settings.setValue("options/rerunOnSave", Reanalisaraosalvar1->isChecked());
  settings.setValue("recentNetlists", recentNetlists);
  if (form3) {
    const QString list = form3->listText();
    if (list.size() <= maxKeptListCharacters)
      settings.setValue("plot/tableList", list);
    else
      settings.remove("plot/tableList");
  }
  if (form4) settings.setValue("options/lightBackground", form4->theme() == GraphTheme::light);
  // QSettings writes a whole new file and renames it over the old one; a failure leaves the old
  // one and is said once, not at every change after it.
  settings.sync();
  const bool saved = settings.status() == QSettings::NoError;
  if (!saved && settingsSaved)
    logLine(program.log, "Não foi possível gravar as configurações em %s",
            QFile::encodeName(settings.fileName()).constData());
  settingsSaved = saved;
}

void TForm1::Abrir1Click() {
  if (refuseDuringRun("Abrir", "Comando Abrir")) return;
  QString chosen = netlistName;
  // Until a netlist is opened the dialog starts where the last one was, in an earlier session.
  if (QFileInfo(chosen).isRelative() && !lastFolder.isEmpty() && QDir(lastFolder).exists())
    chosen = QDir(lastFolder).filePath(chosen);
  if (!OpenDialog1->execute(this, chosen)) return;
  if (!editor->settleUnsavedChanges()) return;
  openNetlist(chosen);
}

void TForm1::Novonetlist1Click() {
  editor->newNetlist();
}

void TForm1::Editarnetlist1Click() {
  editor->editNetlist(
      QFile::decodeName(netlistFileOf(QFile::encodeName(netlistName).constData()).c_str()));
}

void TForm1::runFromEditor(const QString& path) {
  if (refuseDuringRun("Salvar e analisar", "Comando Salvar e analisar")) return;
  openNetlist(path);
}

void TForm1::openNetlist(const QString& path) {
  takeNetlist(path);
  analyse();
}

void TForm1::Sair1Click() {
  if (!editor->settleUnsavedChanges()) return;
  endProgram();
}

void TForm1::Anlise1Click() {
  showWindow(form2);
}

void TForm1::Grfico1Click() {
  showWindow(form3);
}

void TForm1::Reanalisar1Click() {
  if (refuseDuringRun("Reanalisar", "Comando Reanalisar")) return;
  analyse();
}

void TForm1::Pontodeoperao1Click() {
  if (refuseDuringRun("Ponto de operação", "Comando Ponto de operação")) return;
  analyse(AnalysisChoice::operatingPoint);
}

void TForm1::Respostaemfrequncia1Click() {
  if (refuseDuringRun("Resposta em frequência", "Comando Resposta em frequência")) return;
  std::optional<FrequencySweep> sweep;
  // A netlist without .AC is given its sweep in the dialog.
  if (!hasFrequencySweep(QFile::encodeName(netlistName).constData())) {
    if (!frequencyDialog) frequencyDialog = new FrequencyDialog(this);
    sweep = frequencyDialog->ask();
    if (!sweep) return;
  }
  analyse(AnalysisChoice::frequencyResponse, sweep);
  frequencyCommand = runActive;
}

void TForm1::Interromper1Click() {
  if (!runActive) return;
  // In the wait for the dialog, as its closing: the run ends as it does without parameters.
  if (waitingForDialog) {
    form2->hide();
    return;
  }
  runs->interrupt();
}

void TForm1::Compararmtodos1Click() {
  compare(ComparisonKind::methods, "Comparar métodos", "Comando Comparar métodos");
}

void TForm1::Compararpassos1Click() {
  compare(ComparisonKind::steps, "Comparar passos", "Comando Comparar passos");
}

void TForm1::Mostrarsistema1Click() {
  systemWindow->showFor(lastRun);
  showWindow(systemWindow);
}

void TForm1::Instrues1Click() {
  showWindow(form5);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!editor->settleUnsavedChanges()) {
    event->ignore();
    return;
  }
  event->accept();
  endProgram();
}

void TForm1::endProgram() {
  runs->interrupt();
  runs->wait();
  saveSettings();
  exitProgram(0);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedNetlist(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QString path = droppedNetlist(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  if (refuseDuringRun("Arrastar arquivo", "Arquivo arrastado")) return;
  if (!editor->settleUnsavedChanges()) return;
  openNetlist(path);
}

void TForm1::takeNetlist(const QString& path) {
  netlistName = path;
  QFileInfo file(path);
  lastFolder = file.absolutePath();
  recentNetlists.removeAll(file.absoluteFilePath());
  recentNetlists.prepend(file.absoluteFilePath());
  while (recentNetlists.size() > recentCount) recentNetlists.removeLast();
  rebuildRecentMenu();
  if (form3) form3->setTableFolder(lastFolder);
  saveSettings();
  editor->followNetlist(path);
}

void TForm1::rebuildRecentMenu() {
  Abrirrecente1->clear();
  for (const QString& path : recentNetlists) {
    QAction* entry = Abrirrecente1->addAction(QDir::toNativeSeparators(path));
    connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
  }
  Abrirrecente1->setEnabled(!recentNetlists.isEmpty());
}

void TForm1::openRecent(const QString& path) {
  if (refuseDuringRun("Abrir recente", "Comando Abrir recente")) return;
  if (!QFileInfo(path).isFile()) {
    logLine(program.log, "Arquivo recente %s não existe mais; retirado da lista.",
            QFile::encodeName(QDir::toNativeSeparators(path)).constData());
    memoLog->flush();
    recentNetlists.removeAll(path);
    rebuildRecentMenu();
    saveSettings();
    return;
  }
  if (!editor->settleUnsavedChanges()) return;
  openNetlist(path);
}

RunOptions TForm1::nextRunOptions() const {
  RunOptions options;
  if (SolveresparsoKLU1->isChecked()) options.solver = Solver::sparse;
  options.holdAtPoint = holdAtPoint;
  return options;
}

void TForm1::showNetlistInTitle() {
  setWindowTitle(QString::fromUtf8("Tranzel — %1").arg(QFileInfo(netlistName).fileName()));
}

void TForm1::analyse(AnalysisChoice choice, std::optional<FrequencySweep> sweep) {
  RunOptions options = nextRunOptions();
  options.analysis = choice;
  options.frequencySweep = sweep;
  watchedStamp = modificationStamp(netlistName);
  rerunQueued = false;
  if (!runs->start(netlistName, options)) return;
  showNetlistInTitle();
  runSolver = options.solver;
  runSweep = sweep;
  frequencyCommand = false;
  comparing = false;
  setRunActive(true);
  watchNetlist();
}

void TForm1::compare(ComparisonKind kind, const char* command, const char* duringTheWait) {
  if (refuseDuringRun(command, duringTheWait)) return;
  ComparisonRequest request;
  request.kind = kind;
  // The variable compared and overlaid, chosen by its name among the netlist's, the first node
  // voltage no source fixes offered first. A netlist that cannot be read goes to the comparison,
  // which says why.
  ComparableVariables variables;
  if (comparableVariables(QFile::encodeName(netlistName).constData(), variables)) {
    QStringList names;
    for (const std::string& name : variables.names) names << QString::fromLocal8Bit(name.c_str());
    QInputDialog dialog(this);
    dialog.setObjectName("VariavelComparada");
    dialog.setWindowTitle(QString::fromUtf8(command));
    dialog.setLabelText(QString::fromUtf8("Variável comparada e sobreposta no gráfico:"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(names.value(variables.preferred));
    if (dialog.exec() != QDialog::Accepted) return;
    const int chosen = static_cast<int>(names.indexOf(dialog.textValue()));
    if (chosen < 0) return;
    request.column = chosen + 2;  // its table column
  }
  const RunOptions options = nextRunOptions();
  rerunQueued = false;
  if (!runs->startComparison(netlistName, request, options)) return;
  showNetlistInTitle();
  comparing = true;
  setRunActive(true);
}

void TForm1::takeAnalysesEnd(const QStringList& sweepTables, int inspected,
                             const QString& frequencyTable, int frequencyColumn) {
  inspectedAnalysis = static_cast<AnalysisChoice>(inspected);
  if (!form3) return;
  // The magnitude of the frequency response's first node that no source fixes, against f: the
  // table selection's Log X makes it a Bode plot.
  if (!frequencyTable.isEmpty() && (frequencyCommand || sweepTables.isEmpty())) {
    form3->plotInstead(
        {"* Nome do arquivo  Coluna X  Coluna Y",
         QString("%1 1 %2").arg(QFileInfo(frequencyTable).fileName()).arg(frequencyColumn)});
    return;
  }
  if (sweepTables.isEmpty()) return;
  // Each table beside the netlist, whose folder is the table selection's; the column that Coluna Y
  // names against the swept value.
  const QString column = form3->columnY().trimmed();
  QStringList lines({"* Nome do arquivo  Coluna X  Coluna Y"});
  for (const QString& table : sweepTables)
    lines << QString("%1 1 %2").arg(QFileInfo(table).fileName(), column.isEmpty() ? "2" : column);
  form3->plotInstead(lines);
}

void TForm1::showComparison(const QStringList& listLines) {
  if (!form3) return;
  form3->plotInstead(QStringList({"* Nome do arquivo  Coluna X  Coluna Y"}) + listLines);
}

void TForm1::releaseRun() {
  runs->release();
}

bool TForm1::refuseDuringRun(const char* command, const char* duringTheWait) {
  if (!runActive) return false;
  if (waitingForDialog) {
    logLine(program.log,
            "%s ignorado: uma análise está esperando os parâmetros do diálogo Análise.",
            duringTheWait);
  } else {
    logLine(program.log, "Comando %s ignorado: uma análise está em andamento.", command);
  }
  memoLog->flush();
  return true;
}

void TForm1::takeRunLines(const QStringList& lines) {
  // Gathered by the run's side already: shown at once.
  memoLog->appendLines(lines);
  memoLog->flush();
  editor->takeRunLines(lines);
}

void TForm1::showProgress(int point, int lastPoint, double time, qint64 elapsedMilliseconds) {
  if (!runActive) return;
  progressBar->setRange(0, std::max(1, lastPoint));
  progressBar->setValue(std::clamp(point, 0, std::max(1, lastPoint)));
  progressBar->setVisible(true);
  QString text = QString::fromUtf8("t=%1 s · decorrido %2")
                     .arg(QString::number(time, 'g', 6), clockText(elapsedMilliseconds));
  // The estimate needs a few points behind it to mean anything.
  if (point > 0 && lastPoint > 0 && elapsedMilliseconds >= 200) {
    qint64 left =
        static_cast<qint64>(static_cast<double>(elapsedMilliseconds) * (lastPoint - point) / point);
    text += QString::fromUtf8(" · restante %1").arg(clockText(left));
  }
  progressText->setText(text);
}

void TForm1::showAnalysisDialog() {
  memoLog->flush();
  waitingForDialog = true;
  showWindow(form2);
}

void TForm1::runEnded(bool success, bool, const QString& tablePath) {
  memoLog->flush();
  waitingForDialog = false;
  setRunActive(false);
  // The tables are the windows' again: what the system window repeats of a run that computed.
  if (!comparing && program.run.computedPoints > 0) {
    lastRun = inspectedRunOf(program.app.netlistPath, program.run, runSolver, inspectedAnalysis,
                             givenTexts);
    lastRun.frequencySweep = runSweep;
    Mostrarsistema1->setEnabled(true);
    // The table the run wrote is the one to plot next.
    if (form3) form3->tableWritten(tablePath);
  }
  // The graph follows the table it shows: the same list plotted again, the view kept.
  if (success && form3 && form3->showsTable(QFile::encodeName(tablePath).toStdString()))
    form3->replotKeepingView();
  memoLog->flush();
  editor->runEnded();
  emit runFinished(success);
  if (rerunQueued) analyse();
}

bool TForm1::plotting() const {
  return form3 && form3->plotting();
}

void TForm1::setRunActive(bool active) {
  runActive = active;
  Interromper1->setEnabled(active);
  if (!active) {
    progressBar->setVisible(false);
    progressBar->reset();
    progressText->clear();
  }
}

void TForm1::watchNetlist() {
  const QStringList watched = watcher->files() + watcher->directories();
  if (!watched.isEmpty()) watcher->removePaths(watched);
  if (!Reanalisaraosalvar1->isChecked()) return;
  QFileInfo file(netlistName);
  // The folder too: an editor that replaces the file leaves the watch on the old one behind.
  watcher->addPath(file.absolutePath());
  if (file.exists()) watcher->addPath(file.absoluteFilePath());
}

void TForm1::netlistMayHaveChanged() {
  settleTimer->start();
}

void TForm1::netlistSettled() {
  if (!Reanalisaraosalvar1->isChecked()) return;
  const qint64 stamp = modificationStamp(netlistName);
  // The folder changes for every file in it; only a new version of the netlist reruns.
  if (stamp < 0 || stamp == watchedStamp) return;
  // The replaced file is a new one to watch.
  watchNetlist();
  if (runActive) {
    rerunQueued = true;
    return;
  }
  analyse();
}
