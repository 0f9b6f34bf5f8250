// Form1: the log, the menu and its commands, the drop of a netlist file.
#include "app/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "app/analysis.h"
#include "app/build_info.h"
#include "app/program.h"
#include "app/qt/analysis_dialog.h"
#include "app/qt/instructions_window.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_exit.h"
#include "base/log.h"
#include "base/qt/window_frame.h"
#include "plot/qt/table_selection_window.h"

namespace {

constexpr int outerWidth = 696;
constexpr int outerHeight = 628;

QAction* makeItem(QMenu* menu, const char* name, const char* caption, const char* shortcut) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(name);
  if (shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  return item;
}

QMenu* makeMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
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

}  // namespace

TForm1::TForm1(Program& program, QWidget* parent)
    : QMainWindow(parent), program(program), OpenDialog1(std::make_unique<FileOpenDialog>()) {
  setObjectName("Form1");
  setWindowTitle("Tranzel");
  setAcceptDrops(true);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
  Arquivo1 = makeMenu(MainMenu1, "Arquivo1", "Arquivo");
  Abrir1 = makeItem(Arquivo1, "Abrir1", "Abrir", "Ctrl+O");
  Sair1 = makeItem(Arquivo1, "Sair1", "Sair", "Ctrl+Q");
  Opes1 = makeMenu(MainMenu1, "Opes1", "Opções");
  Anlise1 = makeItem(Opes1, "Anlise1", "Análise", nullptr);
  Anlise1->setEnabled(false);  // the dialog is shown only when a run asks for parameters
  Grfico1 = makeItem(Opes1, "Grfico1", "Gráfico", "Ctrl+G");
  Reanalisar1 = makeItem(Opes1, "Reanalisar1", "Reanalisar", "F5");
  Opes1->addSeparator();
  // Read by each run as it starts; off at every start of the program.
  SolveresparsoKLU1 = makeItem(Opes1, "SolveresparsoKLU1", "Solver esparso (KLU)", nullptr);
  SolveresparsoKLU1->setCheckable(true);
  Ajuda1 = makeMenu(MainMenu1, "Ajuda1", "Ajuda");
  Instrues1 = makeItem(Ajuda1, "Instrues1", "Instruções", "F1");
  connect(Abrir1, &QAction::triggered, this, &TForm1::Abrir1Click);
  connect(Sair1, &QAction::triggered, this, &TForm1::Sair1Click);
  connect(Anlise1, &QAction::triggered, this, &TForm1::Anlise1Click);
  connect(Grfico1, &QAction::triggered, this, &TForm1::Grfico1Click);
  connect(Reanalisar1, &QAction::triggered, this, &TForm1::Reanalisar1Click);
  connect(Instrues1, &QAction::triggered, this, &TForm1::Instrues1Click);

  // The outer size holds the menu bar and the client area below it.
  resize(clientSizeFor(outerWidth, outerHeight));
  // Centred on the screen; on a screen smaller than the window its caption stays on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.x() + std::max(0, (area.width() - outerWidth) / 2),
         area.y() + std::max(0, (area.height() - outerHeight) / 2));
  }
}

TForm1::~TForm1() = default;

void TForm1::setWindows(TForm2* analysisDialog, TForm3* tableSelection, TForm5* instructions) {
  form2 = analysisDialog;
  form3 = tableSelection;
  form5 = instructions;
}

void TForm1::setOpenDialog(std::unique_ptr<OpenDialog> dialog) {
  OpenDialog1 = std::move(dialog);
}

void TForm1::Abrir1Click() {
  if (refuseDuringRun("Comando Abrir")) return;
  QString chosen = netlistName;
  if (!OpenDialog1->execute(this, chosen)) return;
  netlistName = chosen;
  analyse();
}

void TForm1::Sair1Click() {
  exitProgram(0);
}

void TForm1::Anlise1Click() {
  showWindow(form2);
}

void TForm1::Grfico1Click() {
  showWindow(form3);
}

void TForm1::Reanalisar1Click() {
  if (refuseDuringRun("Comando Reanalisar")) return;
  analyse();
}

void TForm1::Instrues1Click() {
  showWindow(form5);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  exitProgram(0);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedNetlist(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QString path = droppedNetlist(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  if (refuseDuringRun("Arquivo arrastado")) return;
  netlistName = path;
  analyse();
}

void TForm1::analyse() {
  RunOptions options;
  if (SolveresparsoKLU1->isChecked()) options.solver = Solver::sparse;
  runAnalysis(program, QFile::encodeName(netlistName).constData(), options);
  memoLog->flush();
}

bool TForm1::refuseDuringRun(const char* command) {
  if (!program.app.runActive) return false;
  logLine(program.log, "%s ignorado: uma análise está esperando os parâmetros do diálogo Análise.",
          command);
  memoLog->flush();
  return true;
}
