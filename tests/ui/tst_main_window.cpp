// The main window: start-up, the initial state of Form1 and its menu, the menu commands and their
// shortcuts, a dropped netlist, the log, and the program's exit (in a child process, since it
// ends the process).
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/build_info.h"
#include "app/program.h"
#include "app/qt/analysis_dialog.h"
#include "app/qt/instructions_window.h"
#include "app/qt/main_window.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_windows.h"
#include "base/log.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/table_selection_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

// A netlist without a command line: its run waits for the analysis dialog.
const char netlistWithoutCommand[] = "sem comando\nV1 1 0 DC 1\nR1 1 0 1000\n";
// The first line is the title. A 1 V source feeds 1000 ohms from node 1 to ground for 1e-6 s in
// steps of 1e-7 s, a run of ten steps. Tests below count on its figures: 1 node, 2 elements and 2
// variables, namely the voltage of node 1 and the current of V1, which modified nodal analysis
// adds.
const char netlistWithCommand[] = "com comando\nV1 1 0 DC 1\nR1 1 0 1000\n.TRAN 1e-6 1e-7 BE 1\n";

// Looks up by object name, at any depth below the window, so captions may change freely. An
// unknown name gives null, and most tests call trigger() on the result straight away: an action
// renamed in the window has to be renamed here too.
QAction* item(TForm1& form1, const char* name) {
  return form1.findChild<QAction*>(name);
}

}  // namespace

// Each test, and each row of a data-driven one, gets a program, its windows and an empty folder of
// its own, as Qt Test calls init() before it and cleanup() after it. A typical test triggers an
// action, waits with waitForRunEnd() and reads the log. The log goes on growing across the runs of
// one test, so line counts are totals since init().
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // The file dialog keeps its last folder in the user's settings; tests keep theirs apart.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    forgetSettings();
    program = makeProgram();
    windows = std::make_unique<ProgramWindows>(*program);
    auto dialog = std::make_unique<AnsweringOpenDialog>();
    // The pointer has to be taken before the move, which leaves dialog null. From then on Form1
    // owns the dialog, and openDialog borrows it to set the answer and to read what was asked; it
    // must not be used once windows is reset.
    openDialog = dialog.get();
    windows->form1->setOpenDialog(std::move(dialog));
    folderOfTest = std::make_unique<QTemporaryDir>();
    QVERIFY(folderOfTest->isValid());
  }
  // Goes against the order of the dependencies: the windows were built on *program and must be
  // destroyed before it. The folder comes last, because its destructor deletes the files on disk.
  void cleanup() {
    windows.reset();
    program.reset();
    folderOfTest.reset();
  }

  void startUpCreatesTheFiveWindowsInOrderAllHidden() {
    QCOMPARE(windows->creationOrder(), QStringList({"Form1", "Form2", "Form3", "Form4", "Form5"}));
    QVERIFY(windows->form3 && windows->form4);
    for (QWidget* window : std::initializer_list<QWidget*>{
             windows->form1.get(), windows->form2.get(), windows->form3.get(), windows->form4.get(),
             windows->form5.get()}) {
      QVERIFY2(window->isWindow() && !window->isVisible(), qPrintable(window->objectName()));
    }
    QCOMPARE(program->log.sink != nullptr, true);
  }

  void mainWindowStartsWithTitleVersionAndAnEmptyLine() {
    TForm1& form1 = *windows->form1;
    QCOMPARE(form1.windowTitle(), QString("Tranzel"));
    auto* memo = form1.findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(memo);
    QCOMPARE(form1.centralWidget(), memo);
    // The program's to write; the user's to select and copy.
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QStringList lines = textLines(*memo);
    // These 3 lines are the base other tests count from: a log of 5 lines means that two were
    // added, and index 3 is the first line after start-up. QCOMPARE leaves the test on failure, so
    // the indices used below exist.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             QString::fromUtf8(
                 "Tranzel - Programa demonstrativo de análise nodal modificada no tempo."));
    QVERIFY2(lines[1].startsWith(QString::fromUtf8("Versão ")), qPrintable(lines[1]));
    QVERIFY2(lines[1].contains(programVersion), qPrintable(lines[1]));
    QVERIFY2(lines[1].contains(buildDate), qPrintable(lines[1]));
    QVERIFY2(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}$").match(buildDate).hasMatch(), buildDate);
    QCOMPARE(lines[2], QString());
  }

  void mainWindowSizeLeavesTheFrameOutside() {
    TForm1& form1 = *windows->form1;
    // The window is centred by its outer size in the area the desktop leaves free, which need not
    // start at 0. A free area of 1920 x 1080 at (0, 0) gives x = (1920 - 696) / 2 = 612 and y =
    // (1080 - 628) / 2 = 226. On a smaller screen max() stops the offset from going negative, so
    // the top left corner stays in view.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(form1.pos().x(), screen.x() + std::max(0, (screen.width() - 696) / 2));
    QCOMPARE(form1.pos().y(), screen.y() + std::max(0, (screen.height() - 628) / 2));
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // 696 x 628 outside a frame of 8 x 34: menu bar, log and status bar share 688 x 594.
    QCOMPARE(form1.size(), QSize(688, 594));
    QVERIFY(form1.statusBar()->isVisible());
    QCOMPARE(form1.menuBar()->height() + form1.log().height() + form1.statusBar()->height(), 594);
    QCOMPARE(form1.log().width(), 688);
  }

  void menuHasItsItemsCaptionsAndEnabledStates_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shortcut");
    // The item's object name doubles as the row's tag, so a failure names the item and one row can
    // be run alone. The enabled states are those before any run, with Anlise1, Interromper1 and
    // Mostrarsistema1 off.
    auto row = [](const char* menu, const char* menuCaption, const char* item, const char* caption,
                  bool enabled, const char* shortcut) {
      QTest::newRow(item) << QString(menu) << QString::fromUtf8(menuCaption) << QString(item)
                          << QString::fromUtf8(caption) << enabled << QString(shortcut);
    };
    row("Arquivo1", "Arquivo", "Novonetlist1", "Novo netlist", true, "Ctrl+N");
    row("Arquivo1", "Arquivo", "Abrir1", "Abrir", true, "Ctrl+O");
    row("Arquivo1", "Arquivo", "Editarnetlist1", "Editar netlist", true, "Ctrl+E");
    row("Arquivo1", "Arquivo", "Sair1", "Sair", true, "Ctrl+Q");
    row("Opes1", "Opções", "Anlise1", "Análise", false, "");
    row("Opes1", "Opções", "Grfico1", "Gráfico", true, "Ctrl+G");
    row("Opes1", "Opções", "Reanalisar1", "Reanalisar", true, "F5");
    row("Opes1", "Opções", "Pontodeoperao1", "Ponto de operação", true, "");
    row("Opes1", "Opções", "Respostaemfrequncia1", "Resposta em frequência", true, "");
    row("Opes1", "Opções", "Interromper1", "Interromper análise", false, "Esc");
    row("Opes1", "Opções", "Compararmtodos1", "Comparar métodos", true, "");
    row("Opes1", "Opções", "Compararpassos1", "Comparar passos", true, "");
    row("Opes1", "Opções", "Mostrarsistema1", "Mostrar sistema...", false, "");
    row("Opes1", "Opções", "SolveresparsoKLU1", "Solver esparso (KLU)", true, "");
    row("Opes1", "Opções", "Reanalisaraosalvar1", "Reanalisar ao salvar", true, "");
    row("Ajuda1", "Ajuda", "Instrues1", "Instruções", true, "F1");
  }
  void menuHasItsItemsCaptionsAndEnabledStates() {
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(QString, shortcut);
    auto* bar = windows->form1->findChild<QMenuBar*>("MainMenu1");
    QVERIFY(bar);
    auto* theMenu = bar->findChild<QMenu*>(menu);
    QVERIFY(theMenu);
    QCOMPARE(theMenu->title(), menuCaption);
    // The item is sought among the actions of its own menu and not with findChild() from the
    // window, so an item standing in the wrong menu is not found. A row without a shortcut gives
    // an empty QKeySequence, equal to that of an action that has none.
    QAction* action = nullptr;
    for (QAction* candidate : theMenu->actions())
      if (candidate->objectName() == item) action = candidate;
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
  }

  void menusStandInTheirOrder() {
    QStringList titles;
    for (QAction* action : windows->form1->menuBar()->actions()) titles << action->text();
    QCOMPARE(titles, QStringList({"Arquivo", QString::fromUtf8("Opções"), "Ajuda"}));
    QStringList items;
    for (QAction* action : windows->form1->findChild<QMenu*>("Opes1")->actions())
      items << action->objectName();
    // The comparisons and the options stand apart from the commands, below separators.
    QCOMPARE(items, QStringList({"Anlise1", "Grfico1", "Reanalisar1", "Pontodeoperao1",
                                 "Respostaemfrequncia1", "Interromper1", "", "Compararmtodos1",
                                 "Compararpassos1", "Mostrarsistema1", "", "SolveresparsoKLU1",
                                 "Reanalisaraosalvar1"}));
    items.clear();
    // A submenu is listed in its parent as an action, but the name compared is that of its QMenu,
    // hence the two cases. Abrirrecente1, which has no row in the table above, is checked this
    // way.
    for (QAction* action : windows->form1->findChild<QMenu*>("Arquivo1")->actions())
      items << (action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(items,
             QStringList({"Novonetlist1", "Abrir1", "Abrirrecente1", "Editarnetlist1", "Sair1"}));
  }

  // Off at start, the runs solve with the exact solver; checked, the next runs use the sparse
  // one, and their logs say so right after the parameters; unchecked again, they do not.
  void sparseSolverItemChoosesTheSolverOfTheNextRuns() {
    QAction* sparse = item(*windows->form1, "SolveresparsoKLU1");
    QVERIFY(sparse);
    QVERIFY(sparse->isCheckable());
    QVERIFY(!sparse->isChecked());
    const QString solverLine = "Solver: esparso (KLU)";
    const QString parameters =
        QString::fromUtf8("Tempo=1e-06 s, passo=1e-07 s, passos internos=1, método=1");
    openDialog->answer = writeFile(folder().filePath("circuito.net"), netlistWithCommand);
    item(*windows->form1, "Abrir1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    QStringList lines = textLines(windows->form1->log());
    QVERIFY(lines.contains(parameters));
    QVERIFY(!lines.contains(solverLine));

    sparse->trigger();
    QVERIFY(sparse->isChecked());
    item(*windows->form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    lines = textLines(windows->form1->log());
    // The log now holds both runs; as the first had no solver line, a count of 1 puts it in the
    // second. lastIndexOf() finds the second run's parameters. Were they missing altogether, it
    // would return -1 and the comparison would fall on the title at index 0 and fail.
    QCOMPARE(lines.count(solverLine), 1);
    QCOMPARE(lines[lines.lastIndexOf(parameters) + 1], solverLine);
    QVERIFY(lines.last().startsWith("Terminado com sucesso."));

    sparse->trigger();
    item(*windows->form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    lines = textLines(windows->form1->log());
    // Still 1 for the solver line but 3 for the parameters: the third run took place and did not
    // name the sparse solver. Without the second count, a run that never started would pass too.
    QCOMPARE(lines.count(solverLine), 1);
    QCOMPARE(lines.count(parameters), 3);
  }

  void reanalisarOnAMissingNetlistLogsTwoLines() {
    // The name at start is teste.net, without a folder, so it is looked up in the current one.
    // Moving to the test's empty folder makes sure that no such file is found, wherever the tests
    // were started.
    CurrentFolder here(folder().path());
    item(*windows->form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    QStringList lines = textLines(windows->form1->log());
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.mid(3), QStringList({"", "Arquivo teste.net inexistente"}));
  }

  void cancelledAbrirRunsNothingAndKeepsTheName() {
    CurrentFolder here(folder().path());
    // No answer was set, which the dialog treats as Cancel. Reanalisar, going on to teste.net
    // afterwards, shows that the old name is still the one the commands use.
    item(*windows->form1, "Abrir1")->trigger();
    QCOMPARE(openDialog->shown, 1);
    QCOMPARE(openDialog->offered, QString("teste.net"));
    QCOMPARE(textLines(windows->form1->log()).size(), 3);
    QCOMPARE(windows->form1->currentNetlistName(), QString("teste.net"));
    item(*windows->form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    QCOMPARE(textLines(windows->form1->log()).last(), QString("Arquivo teste.net inexistente"));
  }

  void abrirAnalysesTheChosenFileAndReanalisarRereadsIt() {
    QString path = writeFile(folder().filePath("circuito.net"), netlistWithCommand);
    openDialog->answer = path;
    item(*windows->form1, "Abrir1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    QCOMPARE(windows->form1->currentNetlistName(), path);
    QString reading = QString::fromUtf8("Lendo netlist %1:").arg(path);
    QStringList lines = textLines(windows->form1->log());
    QVERIFY(lines.contains(reading));
    QVERIFY(lines.contains(QString::fromUtf8("O circuito tem 1 nós, 2 variáveis e 2 elementos")));
    QCOMPARE(lines.last(), QString::fromUtf8("Terminado com sucesso. Resultados salvos em %1.")
                               .arg(folder().filePath("circuito.tab")));

    // An edit made outside the program is read by the next Reanalisar.
    writeFile(path, QByteArray(netlistWithCommand) + "R2 1 0 2000\n");
    item(*windows->form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(*windows->form1));
    lines = textLines(windows->form1->log());
    QCOMPARE(lines.count(reading), 2);
    QVERIFY(lines.contains(QString::fromUtf8("O circuito tem 1 nós, 2 variáveis e 3 elementos")));
    QCOMPARE(openDialog->shown, 1);
  }

  // The file dialog itself, driven as a user would: typed names get the suffix, the result is a
  // full path, Cancel keeps the name, and the current folder stays where it was.
  void fileOpenDialogConfirmsFullPathsWithTheDefaultSuffix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name without suffix") << "circuito" << true << "circuito.net";
    QTest::newRow("name with suffix") << "circuito.net" << true << "circuito.net";
    QTest::newRow("cancel") << "circuito" << false << "teste.net";
  }
  void fileOpenDialogConfirmsFullPathsWithTheDefaultSuffix() {
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, expected);
    writeFile(folder().filePath("circuito.net"), "titulo\n");
    CurrentFolder here(folder().path());
    QStringList filters;
    QString suffix, offered;
    // execute() does not return until the dialog closes, so what plays the user is set up before
    // the call and runs during it. What it sees goes into the captured locals, to be checked
    // afterwards. A modal window of another kind is closed, as execute() would otherwise go on
    // waiting.
    whenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) {
        modal->close();
        return;
      }
      filters = dialog->nameFilters();
      suffix = dialog->defaultSuffix();
      auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (nameEdit) {
        offered = nameEdit->text();
        nameEdit->setText(typed);
      }
      QDialog* asDialog = dialog;  // accept() is public only as QDialog's
      if (confirm) {
        asDialog->accept();
      } else {
        asDialog->reject();
      }
    });
    QString name = "teste.net";
    FileOpenDialog openDialog1;
    QCOMPARE(openDialog1.execute(windows->form1.get(), name), confirm);
    QCOMPARE(filters, QStringList({"netlists (*.net)"}));
    QCOMPARE(suffix, QString("net"));
    QCOMPARE(offered, QString("teste.net"));
    // Typed with or without the suffix, the name must come back as circuito.net in the test's
    // folder. After Cancel it is still the bare teste.net, so both sides are made absolute before
    // comparing. That would also hide a relative name after a confirmation, which is why the next
    // check asks for an absolute one.
    QString expectedName = confirm ? QDir(folder().path()).absoluteFilePath(expected) : expected;
    QCOMPARE(QFileInfo(name).absoluteFilePath(), QFileInfo(expectedName).absoluteFilePath());
    QVERIFY(QFileInfo(name).isAbsolute() || !confirm);
    QCOMPARE(QDir::currentPath(), QDir(folder().path()).absolutePath());
  }

  void graficoAndInstrucoesShowTheirWindows() {
    item(*windows->form1, "Grfico1")->trigger();
    QVERIFY(windows->form3->isVisible());
    item(*windows->form1, "Instrues1")->trigger();
    item(*windows->form1, "Instrues1")->trigger();
    QVERIFY(windows->form5->isVisible());
    QVERIFY(!windows->form2->isVisible());
    // Análise is disabled: triggering it does nothing.
    item(*windows->form1, "Anlise1")->trigger();
    QVERIFY(!windows->form2->isVisible());
  }

  void shortcutsRunTheirCommands_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("F5 Reanalisar") << QKeySequence(Qt::Key_F5) << "log";
    QTest::newRow("Ctrl+O Abrir") << QKeySequence(Qt::CTRL | Qt::Key_O) << "open dialog";
    QTest::newRow("F1 Instruções") << QKeySequence(Qt::Key_F1) << "Form5";
    QTest::newRow("Ctrl+G Gráfico") << QKeySequence(Qt::CTRL | Qt::Key_G) << "Form3";
  }
  void shortcutsRunTheirCommands() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);
    CurrentFolder here(folder().path());
    TForm1& form1 = *windows->form1;
    form1.show();
    form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QTest::keySequence(&form1, keys);
    // Of the four rows F5 alone starts a run; for the others there is nothing to wait for and the
    // call must still succeed. F5 finds no teste.net in the empty folder and logs two lines, 3 + 2
    // = 5.
    QVERIFY(waitForRunEnd(form1));
    if (effect == "log") QCOMPARE(textLines(form1.log()).size(), 5);
    if (effect == "open dialog") QCOMPARE(openDialog->shown, 1);
    if (effect == "Form5") QVERIFY(windows->form5->isVisible());
    if (effect == "Form3") QVERIFY(windows->form3->isVisible());
  }

  void droppedNetlistIsOpenedAndAnalysed_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow(".net") << "arrastado.net" << true;
    QTest::newRow(".NET") << "ARRASTADO.NET" << true;
    QTest::newRow("other suffix") << "tabela.tab" << false;
  }
  void droppedNetlistIsOpenedAndAnalysed() {
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    // The file holds a valid netlist in each row, tabela.tab included, so its refusal comes from
    // the suffix; the .NET row shows that upper case is accepted.
    QString path = writeFile(folder().filePath(file), netlistWithCommand);
    TForm1& form1 = *windows->form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // Over the log, which must let the drop through to the main window.
    QCOMPARE(dropFile(form1, path), accepted);
    QVERIFY(waitForRunEnd(form1));
    QStringList lines = textLines(form1.log());
    if (!accepted) {
      QCOMPARE(lines.size(), 3);
      QCOMPARE(form1.currentNetlistName(), QString("teste.net"));
      return;
    }
    QCOMPARE(form1.currentNetlistName(), path);
    QVERIFY(lines.contains(QString::fromUtf8("Lendo netlist %1:").arg(path)));
    QVERIFY2(lines.last().startsWith("Terminado com sucesso."), qPrintable(lines.last()));
  }

  void logKeepsEveryLineAndFollowsTheEnd() {
    TForm1& form1 = *windows->form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // Stays below the log's limit, so no line is dropped. The start-up lines have indices 0 to 2,
    // so "linha i" stands at 2 + i: the last numbered one at 30002 and the message after it at
    // 30003.
    constexpr int count = 30000;
    for (int i = 1; i <= count; ++i) logLine(program->log, "linha %d", i);
    logLine(program->log, "Transistor invalido\n");
    // Lines logged outside a command reach the log as soon as events are processed.
    QTRY_COMPARE(textLines(form1.log()).size(), 3 + count + 1);
    QStringList lines = textLines(form1.log());
    QCOMPARE(lines[3], QString("linha 1"));
    QCOMPARE(lines[3 + count - 1], QString("linha 30000"));
    // The line feed that ends a message does not show as a line of its own.
    QCOMPARE(lines.last(), QString("Transistor invalido"));
    QScrollBar* bar = form1.log().verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
  }

  void logHoldsTheLastLinesAndSaysSoOnce() {
    TForm1& form1 = *windows->form1;
    // Far beyond what any run logs: the oldest lines go, the newest stay, and the log says so.
    constexpr int count = maxLogLines + 5000;
    for (int i = 1; i <= count; ++i) logLine(program->log, "linha %d", i);
    // Waiting for a full log before writing "depois" lets the notice come first. "depois" then
    // meets a full log and must not bring a second notice. Counted from the end, "depois" is first
    // and the last numbered line third, which leaves one place between them for the notice.
    QTRY_COMPARE(form1.log().blockCount(), maxLogLines);
    logLine(program->log, "depois");
    QTRY_COMPARE(textLines(form1.log()).last(), QString("depois"));
    const QStringList lines = textLines(form1.log());
    QCOMPARE(lines.size(), maxLogLines);
    QCOMPARE(lines.count(QString::fromUtf8("O registro passou de 100000 linhas: as mais antigas "
                                           "deixam de ser mostradas")),
             1);
    QCOMPARE(lines[lines.size() - 3], QString("linha %1").arg(count));
  }

  // The program's exit, in a child process: the status, and what was written before it.
  void exitEndsTheProgramWithStatusZeroAlsoDuringTheWait_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Sair") << "sair";
    QTest::newRow("Ctrl+Q") << "ctrl-q";
    QTest::newRow("closing Form1") << "close";
  }
  void exitEndsTheProgramWithStatusZeroAlsoDuringTheWait() {
    QFETCH(QString, how);
    // The child is this same executable: main() sees the extra arguments and runs exitDuringWait()
    // in place of the tests. It works in the test's folder because it writes teste.net under that
    // bare name. The checks tell a crash, lost output and a wrong status apart.
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setWorkingDirectory(folder().path());
    child.start(QCoreApplication::applicationFilePath(), {"--exit-during-wait", how});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QByteArray output = child.readAllStandardOutput();
    QVERIFY2(output.contains("esperando o diálogo\n"), output.constData());
    QCOMPARE(child.exitCode(), 0);
  }

 private:
  QTemporaryDir& folder() { return *folderOfTest; }
  std::unique_ptr<Program> program;
  std::unique_ptr<ProgramWindows> windows;
  AnsweringOpenDialog* openDialog = nullptr;
  std::unique_ptr<QTemporaryDir> folderOfTest;  // a fresh one for every test

 public:
  // The child of the exit test: a run waits for the analysis dialog while the main window ends
  // the program the way asked. Returns only when the program did not end.
  static int exitDuringWait(const char* how) {
    // Written under the name Form1 starts with, so Reanalisar finds it without a file dialog. As
    // it has no .TRAN line, the run opens Form2 and waits, which is the state the exit has to cope
    // with.
    writeFile("teste.net", netlistWithoutCommand);
    auto program = makeProgram();
    ProgramWindows windows(*program);
    TForm1& form1 = *windows.form1;
    form1.show();
    if (!QTest::qWaitForWindowActive(&form1)) return 10;
    item(form1, "Reanalisar1")->trigger();
    if (!QTest::qWaitFor([&] { return windows.form2->isVisible(); }, 60000)) return 11;
    // Buffered, as standard output into a pipe is: only a flushing exit delivers it.
    fputs("esperando o diálogo\n", stdout);
    if (strcmp(how, "sair") == 0) {
      item(form1, "Sair1")->trigger();
    } else if (strcmp(how, "ctrl-q") == 0) {
      // The dialog took the focus: the user comes back to the main window first.
      form1.activateWindow();
      if (!QTest::qWaitForWindowActive(&form1)) return 13;
      QTest::keySequence(&form1, QKeySequence(Qt::CTRL | Qt::Key_Q));
    } else {
      form1.close();
    }
    // Reached when the program outlived the request: each way of leaving has to end the process
    // inside the call above. The codes 10, 11 and 13 name the wait that failed, and none equals
    // the 0 the test expects.
    return 12;
  }
};

// The function passed in decides between two uses of the executable: a value is the child's exit
// code, nullopt goes on to the tests. It wants exactly 3 arguments and the marker, so Qt Test's
// own options are left alone. The child builds windows, so a QApplication must exist by the time
// it is called.
int main(int argc, char** argv) {
  return runWindowTests<TestMainWindow>(
      argc, argv, [](int argc, char** argv) -> std::optional<int> {
        if (argc == 3 && strcmp(argv[1], "--exit-during-wait") == 0)
          return TestMainWindow::exitDuringWait(argv[2]);
        return std::nullopt;
      });
}

#include "tst_main_window.moc"
