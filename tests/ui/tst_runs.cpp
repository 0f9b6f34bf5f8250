// Runs in progress as the windows see them: the log and the status bar while a run is held at a
// time point of the test's choosing, Interromper and the table it leaves, the commands refused
// meanwhile, the program's exit during a run, the rerun of a watched netlist, and the recent
// netlists and options kept from one start to the next.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "app/program.h"
#include "app/qt/main_window.h"
#include "app/qt/program_windows.h"
#include "inspection/qt/system_window.h"
#include "plot/graph_theme.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/table_selection_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

// An RC step of 1000 points.
const char longNetlist[] = "carga\nV1 1 0 DC 1\nR1 1 2 1000\nC1 2 0 1e-9\n.TRAN 1e-4 1e-7 BE 1\n";
const char shortNetlist[] = "curto\nV1 1 0 DC 1\nR1 1 0 1000\n.TRAN 1e-6 1e-7 BE 1\n";

QAction* item(TForm1& form1, const char* name) {
  return form1.findChild<QAction*>(name);
}

// The point a held run has reached, from its status bar.
int progressShown(TForm1& form1) {
  auto* bar = form1.statusBar()->findChild<QProgressBar*>("progressBar");
  return bar && !bar->isHidden() ? bar->value() : -1;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file as editors save: a new file written beside it, renamed over it.
void saveAsAnEditorDoes(const QString& path, const QByteArray& contents) {
  writeFile(path + ".tmp", contents);
  QFile::remove(path);
  QFile::rename(path + ".tmp", path);
}

}  // namespace

class TestRuns : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    forgetSettings();
    folderOfTest = std::make_unique<QTemporaryDir>();
    QVERIFY(folderOfTest->isValid());
    makeWindows();
  }
  void cleanup() {
    windows.reset();
    program.reset();
    folderOfTest.reset();
  }

  // Held at point 500: the log already shows the run's first lines, the status bar its progress,
  // Abrir is refused and Plotar reads the rows so far; Esc ends the run at the next point with the
  // table's rows so far, whole.
  void heldRunShowsItsProgressAndInterromperEndsIt() {
    TForm1& form1 = *windows->form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    const QString netlist = writeFile(folder().filePath("carga.net"), longNetlist);
    form1.holdRunsAt(500);
    form1.openNetlist(netlist);
    QVERIFY(form1.runInProgress());
    QVERIFY(item(form1, "Interromper1")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return progressShown(form1) == 500; }, 60000));
    auto* text = form1.statusBar()->findChild<QLabel*>("progressText");
    QVERIFY2(text->text().contains("decorrido"), qPrintable(text->text()));
    QStringList lines = textLines(form1.log());
    QVERIFY(lines.contains(QString::fromUtf8("Lendo netlist %1:").arg(netlist)));
    QVERIFY(lines.filter("Terminado").isEmpty());

    item(form1, "Abrir1")->trigger();
    QCOMPARE(textLines(form1.log()).last(),
             QString::fromUtf8("Comando Abrir ignorado: uma análise está em andamento."));
    QCOMPARE(openDialog->shown, 0);
    // The plotter works meanwhile, and reads the rows written so far.
    windows->form3->findChild<QPlainTextEdit*>("Memo1")->setPlainText("carga.tab 1 3");
    QTest::mouseClick(windows->form3->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    windows->form3->waitForPlotar();
    QTRY_COMPARE(textLines(form1.log()).last(),
                 QString::fromUtf8("A tabela 1, carga.tab, tem 501 linhas e 4 colunas"));

    QSignalSpy finished(&form1, &TForm1::runFinished);
    form1.activateWindow();  // back from the graph
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QTest::keyClick(&form1, Qt::Key_Escape);
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    lines = textLines(form1.log());
    QVERIFY2(lines.last().startsWith(QString::fromUtf8("Análise interrompida pelo usuário em t=")),
             qPrintable(lines.last()));
    QVERIFY(lines.filter("Terminado").isEmpty());
    QVERIFY(!item(form1, "Interromper1")->isEnabled());
    QCOMPARE(progressShown(form1), -1);
    QVERIFY(text->text().isEmpty());

    // Every row whole, the last one at the time the log gives.
    const QByteArray table = readAll(folder().filePath("carga.tab"));
    QVERIFY(table.endsWith('\n'));
    const QList<QByteArray> rows = table.trimmed().split('\n');
    QVERIFY2(rows.size() > 400 && rows.size() < 1000, QByteArray::number(rows.size()));
    const double lastTime = rows.last().simplified().split(' ').first().toDouble();
    QCOMPARE(QString::number(lastTime, 'g', 6), lines.last().mid(lines.last().indexOf("t=") + 2));
  }

  // Sair and the window's closing during a run: the run stops, the program ends with status 0.
  void exitDuringARunEndsWithStatusZero_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Sair") << "sair";
    QTest::newRow("closing Form1") << "close";
  }
  void exitDuringARunEndsWithStatusZero() {
    QFETCH(QString, how);
    QProcess child;
    child.setWorkingDirectory(folder().path());
    child.start(QCoreApplication::applicationFilePath(), {"--exit-during-run", how});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.readAllStandardOutput().contains("em andamento\n"),
             child.readAllStandardError().constData());
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(readAll(folder().filePath("teste.tab")).endsWith('\n'));
  }

  // With Reanalisar ao salvar, an editor's save reruns the netlist; a save during a run queues
  // one rerun, after it.
  void savedNetlistRunsAgain() {
    TForm1& form1 = *windows->form1;
    item(form1, "Reanalisaraosalvar1")->setChecked(true);
    const QString netlist = writeFile(folder().filePath("curto.net"), shortNetlist);
    QSignalSpy finished(&form1, &TForm1::runFinished);
    form1.openNetlist(netlist);
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(finished.size(), 1);

    // A modification time of its own: file systems keep some of them to the second.
    QTest::qWait(1100);
    saveAsAnEditorDoes(netlist, QByteArray(shortNetlist) + "R2 1 0 2000\n");
    QVERIFY(QTest::qWaitFor([&] { return finished.size() == 2; }, 60000));
    QVERIFY(textLines(form1.log())
                .contains(QString::fromUtf8("O circuito tem 1 nós, 2 variáveis e 3 elementos")));

    form1.holdRunsAt(5);
    form1.findChild<QAction*>("Reanalisar1")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return progressShown(form1) == 5; }, 60000));
    QTest::qWait(1100);
    saveAsAnEditorDoes(netlist, QByteArray(shortNetlist) + "R2 1 0 2000\nR3 1 0 3000\n");
    QTest::qWait(1000);  // well past the settling
    QCOMPARE(finished.size(), 2);
    form1.holdRunsAt(-1);
    form1.releaseRun();
    QVERIFY(QTest::qWaitFor([&] { return finished.size() == 4; }, 60000));
    QVERIFY(waitForRunEnd(form1));
    QVERIFY(textLines(form1.log())
                .contains(QString::fromUtf8("O circuito tem 1 nós, 2 variáveis e 4 elementos")));
    QTest::qWait(500);
    QCOMPARE(finished.size(), 4);
  }

  // After Abrir of a netlist in another folder, the table list's relative names are that
  // folder's; the current folder stays where it was.
  void relativeTableNamesFollowTheNetlistsFolder() {
    TForm1& form1 = *windows->form1;
    QTemporaryDir elsewhere;
    CurrentFolder here(elsewhere.path());
    openDialog->answer = writeFile(folder().filePath("curto.net"), shortNetlist);
    item(form1, "Abrir1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(QDir(windows->form3->tableFolder()), QDir(folder().path()));
    windows->form3->findChild<QPlainTextEdit*>("Memo1")->setPlainText("curto.tab 1 2");
    QTest::mouseClick(windows->form3->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    windows->form3->waitForPlotar();
    QTRY_COMPARE(textLines(form1.log()).last(),
                 QString::fromUtf8("A tabela 1, curto.tab, tem 11 linhas e 3 colunas"));
    QCOMPARE(QDir::currentPath(), QDir(elsewhere.path()).absolutePath());
  }

  // A run that ends with success while the graph shows its table plots it again, the zoomed view
  // kept; the graph of another table is left alone.
  void successfulRunReplotsKeepingTheView() {
    TForm1& form1 = *windows->form1;
    const QString netlist = writeFile(folder().filePath("carga.net"), longNetlist);
    runAndPlot(netlist, "carga.tab 1 3");
    QTRY_VERIFY(textLines(form1.log()).last().startsWith(QString::fromUtf8("A tabela 1")));
    QVERIFY(windows->form4->isVisible());
    QTest::keyClicks(windows->form4.get(), "a");  // half the X range
    const PlotWindow zoomed = program->plot.plotWindow;
    QCOMPARE(program->plot.curves[1].pointCount, 1001);
    const double before = program->plot.curves[1].y[3];

    // Half the resistance: the capacitor charges twice as fast.
    writeFile(netlist, QByteArray(longNetlist).replace("R1 1 2 1000", "R1 1 2 500"));
    item(form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    const QStringList lines = textLines(form1.log());
    QVERIFY(lines.last().startsWith(QString::fromUtf8("A tabela 1, carga.tab, tem 1001 linhas")));
    QVERIFY(program->plot.curves[1].y[3] > before);
    QCOMPARE(program->plot.plotWindow.xMin, zoomed.xMin);
    QCOMPARE(program->plot.plotWindow.xMax, zoomed.xMax);

    writeFile(folder().filePath("outro.net"), shortNetlist);
    form1.openNetlist(folder().filePath("outro.net"));
    QVERIFY(waitForRunEnd(form1));
    QVERIFY(textLines(form1.log()).last().startsWith("Terminado com sucesso."));
  }

  // A view the user did not choose follows the data: after a rerun of a longer run, and at the end
  // of a run plotted while it was running; Home returns to the whole of the new data.
  void anUntouchedViewFollowsTheData() {
    TForm1& form1 = *windows->form1;
    const QString netlist = writeFile(folder().filePath("carga.net"), longNetlist);
    runAndPlot(netlist, "carga.tab 1 3");
    QVERIFY(windows->form4->isVisible());
    QCOMPARE(program->plot.plotWindow.xMax, 1e-4);

    // .TRAN 1e-4 made 2e-4: the graph shows the whole of the new run.
    writeFile(netlist, QByteArray(longNetlist).replace(".TRAN 1e-4", ".TRAN 2e-4"));
    item(form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    QTRY_COMPARE(program->plot.curves[1].pointCount, 2001);
    QCOMPARE(program->plot.plotWindow.xMax, 2e-4);

    // Plotted while running, at point 500: the end of the run shows all 2001 rows.
    form1.holdRunsAt(500);
    item(form1, "Reanalisar1")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return progressShown(form1) == 500; }, 60000));
    QTest::mouseClick(windows->form3->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    windows->form3->waitForPlotar();
    QTRY_COMPARE(program->plot.curves[1].pointCount, 501);
    QVERIFY(program->plot.plotWindow.xMax < 1e-4);
    form1.holdRunsAt(-1);
    form1.releaseRun();
    QVERIFY(waitForRunEnd(form1));
    QTRY_COMPARE(program->plot.curves[1].pointCount, 2001);
    QCOMPARE(program->plot.plotWindow.xMax, 2e-4);

    // A zoom is the user's: kept by the next rerun, while Home goes to the whole of the data.
    QTest::keyClick(windows->form4.get(), 'a');
    item(form1, "Reanalisar1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(program->plot.plotWindow.xMax, 1e-4);
    QTest::keyClick(windows->form4.get(), Qt::Key_Home);
    QCOMPARE(program->plot.plotWindow.xMax, 2e-4);
  }

  // The windows follow the work: the title names the netlist, the table a run wrote is the one
  // Abrir tabela suggests and an empty list gets it, the save dialogs open in the netlist's
  // folder, and the list and the light theme are there again at the next start.
  void theWindowsFollowTheWork() {
    TForm1& form1 = *windows->form1;
    QCOMPARE(form1.windowTitle(), QString("Tranzel"));
    auto* list = windows->form3->findChild<QPlainTextEdit*>("Memo1");
    const QString heading = list->toPlainText();
    const QString netlist = writeFile(folder().filePath("aula3.rc.net"), shortNetlist);
    form1.openNetlist(netlist);
    QCOMPARE(form1.windowTitle(), QString::fromUtf8("Tranzel — aula3.rc.net"));
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(list->toPlainText(), heading + "\naula3.rc.tab 1 2");
    auto* open = windows->form3->findChild<QFileDialog*>("OpenDialog1");
    QCOMPARE(QDir(open->directory()), QDir(folder().path()));
    QCOMPARE(QFileInfo(open->selectedFiles().value(0)).fileName(), QString("aula3.rc.tab"));
    for (const char* name : {"SaveDialog1", "SaveDialog2"})
      QCOMPARE(QDir(windows->form4->findChild<QFileDialog*>(name)->directory()),
               QDir(folder().path()));

    // A list that names a table is left as it is; another run's table is suggested.
    writeFile(folder().filePath("aula3.rlc.net"), shortNetlist);
    form1.openNetlist(folder().filePath("aula3.rlc.net"));
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(list->toPlainText(), heading + "\naula3.rc.tab 1 2");
    QCOMPARE(QFileInfo(open->selectedFiles().value(0)).fileName(), QString("aula3.rlc.tab"));
    QVERIFY(QFile::exists(folder().filePath("aula3.rc.tab")));

    windows->form4->setLightTheme(true);
    list->setPlainText("aula3.rlc.tab 1 3");
    QTest::mouseClick(windows->form3->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    windows->form3->waitForPlotar();
    makeWindows();
    QCOMPARE(windows->form3->findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
             QString("aula3.rlc.tab 1 3"));
    QCOMPARE(windows->form4->theme(), GraphTheme::light);
    QVERIFY(windows->form4->findChild<QAction*>("Fundoclaro1")->isChecked());

    // A list of megabytes, a table pasted in by mistake, is not kept.
    list = windows->form3->findChild<QPlainTextEdit*>("Memo1");
    list->setPlainText(QString("0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9\n").repeated(30000));
    windows->form1->saveSettings();
    makeWindows();
    QCOMPARE(windows->form3->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), heading);
  }

  // Every warning of the reading once, with its place; the others of its kind counted after the
  // reading.
  void readingWarningsOnce() {
    TForm1& form1 = *windows->form1;
    QByteArray chain = "cadeia de capacitores\nV1 1 0 DC 1\nR1 1 2 1k\n";
    for (int i = 1; i <= 86; ++i) chain += "C" + QByteArray::number(i) + " 2 0 10f\n";
    chain += ".TRAN 1e-9 1e-10 BE 1\n";
    form1.openNetlist(writeFile(folder().filePath("cadeia.net"), chain));
    QVERIFY(waitForRunEnd(form1));
    const QStringList lines = textLines(form1.log());
    QCOMPARE(lines.filter(QString::fromUtf8("Aviso: 10f lido como 1e-14 (F é femto)")).size(), 1);
    QCOMPARE(lines.filter("Linha 4 do netlist: C1 2 0 10f").size(), 1);
    const int counted = static_cast<int>(
        lines.indexOf(QString::fromUtf8("Aviso: mais 85 números com F lidos como femto")));
    QVERIFY(counted > 0);
    QCOMPARE(lines.at(counted + 1), QString::fromUtf8("Variáveis: "));
    QVERIFY(lines.last().startsWith("Terminado com sucesso."));
  }

  // Comparar métodos puts one line per method in place of the list, in one edit that Ctrl+Z
  // undoes, and plots them.
  void comparisonReplacesTheListAndPlotsIt() {
    TForm1& form1 = *windows->form1;
    QFile::copy(TRANZEL_SOURCE_DIR "/examples/lc_tank.net", folder().filePath("lc.net"));
    auto* list = windows->form3->findChild<QPlainTextEdit*>("Memo1");
    form1.openNetlist(folder().filePath("lc.net"));
    QVERIFY(waitForRunEnd(form1));
    const QString before = list->toPlainText();  // the run's table, in the list that named none
    QSignalSpy finished(&form1, &TForm1::runFinished);
    // The variable asked for by name: the netlist's, the node voltage a offered first.
    QStringList offered;
    whenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QInputDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->objectName(), QString("VariavelComparada"));
      offered = dialog->comboBoxItems();
      QCOMPARE(dialog->textValue(), QString("a"));
      dialog->setTextValue("jL1");
      dialog->accept();
    });
    item(form1, "Compararmtodos1")->trigger();
    QCOMPARE(offered, QStringList({"a", "jL1"}));
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.at(0).at(0).toBool());
    QCOMPARE(list->toPlainText(), QString("* Nome do arquivo  Coluna X  Coluna Y\n"
                                          "lc_BE.tab 1 3\nlc_FE.tab 1 3\nlc_TRAP.tab 1 3\n"
                                          "lc_GEAR.tab 1 3\nlc_ref.tab 1 3"));
    QVERIFY(windows->form4->isVisible());
    QTRY_VERIFY(
        textLines(form1.log())
            .contains(QString::fromUtf8("A tabela 5, lc_ref.tab, tem 201 linhas e 3 colunas")));
    list->undo();
    QCOMPARE(list->toPlainText(), before);

    // Cancelled, the comparison is not made.
    whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    item(form1, "Compararpassos1")->trigger();
    QVERIFY(!form1.runInProgress());
    QCOMPARE(finished.size(), 1);
  }

  // Mostrar sistema... waits for a run that computed points, then shows that run's system.
  void mostrarSistemaShowsTheLastRunsSystem() {
    TForm1& form1 = *windows->form1;
    QAction* mostrar = item(form1, "Mostrarsistema1");
    QVERIFY(!mostrar->isEnabled());
    form1.openNetlist(folder().filePath("nada.net"));
    QVERIFY(waitForRunEnd(form1));
    QVERIFY(!mostrar->isEnabled());
    form1.openNetlist(writeFile(folder().filePath("carga.net"), longNetlist));
    QVERIFY(waitForRunEnd(form1));
    QVERIFY(mostrar->isEnabled());
    auto* system = form1.findChild<SystemWindow*>("SystemWindow");
    QVERIFY(system);
    QSignalSpy shown(system, &SystemWindow::systemShown);
    mostrar->trigger();
    QVERIFY(system->isVisible());
    QVERIFY(shown.wait(60000));
    auto* matrix = system->findChild<QTableWidget*>("matrixTable");
    QStringList names;
    for (int row = 0; row < matrix->rowCount(); ++row)
      names << matrix->verticalHeaderItem(row)->text();
    QVERIFY2(names.size() >= 3, qPrintable(names.join(",")));
  }

  // Ponto de operação runs the operating point of the netlist whatever its lines say: the log
  // shows it, <nome>_op.tab holds it, and Mostrar sistema shows its last Newton system.
  void pontoDeOperacaoRunsTheOperatingPointAlone() {
    TForm1& form1 = *windows->form1;
    const QString netlist = writeFile(folder().filePath("diodo.net"),
                                      "diodo\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\nC1 a 0 1u\n"
                                      ".TRAN 1e-4 1e-7 BE 1\n");
    form1.openNetlist(netlist);
    QVERIFY(waitForRunEnd(form1));
    QFile::remove(folder().filePath("diodo.tab"));
    QSignalSpy finished(&form1, &TForm1::runFinished);
    item(form1, "Pontodeoperao1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.at(0).at(0).toBool());
    const QStringList lines = textLines(form1.log());
    QVERIFY(lines.contains(QString::fromUtf8("v(a) = 636.8 mV")));
    QCOMPARE(lines.last(), QString::fromUtf8("Terminado com sucesso. Resultados salvos em %1.")
                               .arg(folder().filePath("diodo_op.tab")));
    QVERIFY(!QFile::exists(folder().filePath("diodo.tab")));

    auto* system = form1.findChild<SystemWindow*>("SystemWindow");
    QSignalSpy shown(system, &SystemWindow::systemShown);
    item(form1, "Mostrarsistema1")->trigger();
    QVERIFY(shown.wait(60000));
    const QString heading = system->findChild<QLabel*>("headingLabel")->text();
    QVERIFY2(heading.startsWith(QString::fromUtf8("Sistema de equações do ponto de operação")),
             qPrintable(heading));
    auto* elements = system->findChild<QListWidget*>("elementList");
    QCOMPARE(elements->item(3)->text(),
             QString::fromUtf8("C1: capacitor aberto no ponto de operação: nada estampado"));
    QCOMPARE(system->findChild<QSpinBox*>("pointBox")->maximum(), 0);
  }

  // Resposta em frequência: the netlist's .AC, or a sweep asked for in the dialog when it has none;
  // then the magnitude of the first node no source fixes, plotted against f on a logarithmic X
  // axis; Mostrar sistema shows the complex system at a frequency.
  void respostaEmFrequenciaPlotsTheBodeCurve() {
    TForm1& form1 = *windows->form1;
    auto* list = windows->form3->findChild<QPlainTextEdit*>("Memo1");
    const QString netlist = writeFile(folder().filePath("rc.net"),
                                      "rc\nV1 in 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n"
                                      ".TRAN 1e-4 1e-7 BE 1\n");
    form1.openNetlist(netlist);
    QVERIFY(waitForRunEnd(form1));
    // No .AC: the dialog, whose sweep is checked as the line's would be.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->findChild<QLineEdit*>("points")->setText("10");
      dialog->findChild<QLineEdit*>("start")->setText("0");
      dialog->findChild<QPushButton*>("calculate")->click();
      QCOMPARE(
          dialog->findChild<QLabel*>("problem")->text(),
          QString::fromUtf8("Varredura .AC com frequência inicial 0: ela deve ser maior que 0"));
      QVERIFY(dialog->isVisible());
      dialog->findChild<QLineEdit*>("start")->setText("10");
      dialog->findChild<QLineEdit*>("end")->setText("100k");
      dialog->findChild<QPushButton*>("calculate")->click();
    });
    item(form1, "Respostaemfrequncia1")->trigger();
    QVERIFY(waitForRunEnd(form1));
    QVERIFY(textLines(form1.log())
                .contains(QString::fromUtf8("Terminado com sucesso. Resultados salvos em %1.")
                              .arg(folder().filePath("rc_ac.tab"))));
    QCOMPARE(list->toPlainText(), QString("* Nome do arquivo  Coluna X  Coluna Y\nrc_ac.tab 1 4"));
    QVERIFY(windows->form3->waitForPlotar());
    QVERIFY(windows->form4->isVisible());
    QCOMPARE(program->plot.xMapping, AxisMapping::logarithmic);
    QCOMPARE(program->plot.curves[1].pointCount, 41);

    auto* system = form1.findChild<SystemWindow*>("SystemWindow");
    QSignalSpy shown(system, &SystemWindow::systemShown);
    item(form1, "Mostrarsistema1")->trigger();
    QVERIFY(shown.wait(60000));
    QVERIFY(system->findChild<QLabel*>("headingLabel")
                ->text()
                .startsWith(QString::fromUtf8("Sistema de equações da resposta em frequência")));
  }

  // After a sweep of two sources the list holds one table per outer value, column Y against the
  // swept value, in one edit that Ctrl+Z undoes, and they are plotted.
  void sweepReplacesTheListAndPlotsIt() {
    TForm1& form1 = *windows->form1;
    windows->form3->findChild<QLineEdit*>("Ecoly")->setText("4");
    auto* list = windows->form3->findChild<QPlainTextEdit*>("Memo1");
    const QString before = list->toPlainText();
    form1.openNetlist(writeFile(folder().filePath("saida.net"),
                                "saida\nM1 d g 0 0 NMOS\nVds d 0 DC 0\nVgs g 0 DC 0\n"
                                ".DC Vds 0 5 0.1 Vgs 2 4 1\n"));
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(list->toPlainText(), QString("* Nome do arquivo  Coluna X  Coluna Y\n"
                                          "saida_dc_1.tab 1 4\nsaida_dc_2.tab 1 4\n"
                                          "saida_dc_3.tab 1 4"));
    QVERIFY(windows->form4->isVisible());
    QTRY_VERIFY(
        textLines(form1.log())
            .contains(QString::fromUtf8("A tabela 3, saida_dc_3.tab, tem 51 linhas e 6 colunas")));
    list->undo();
    QCOMPARE(list->toPlainText(), before);
  }

  // Abrir recente lists the opened netlists, most recent first; one gone is dropped with a line.
  // The list and the options are there again at the next start.
  void recentNetlistsAndOptionsAreKept() {
    const QString first = writeFile(folder().filePath("um.net"), shortNetlist);
    const QString second = writeFile(folder().filePath("dois.net"), shortNetlist);
    for (const QString& netlist : {first, second, first}) {
      windows->form1->openNetlist(netlist);
      QVERIFY(waitForRunEnd(*windows->form1));
    }
    item(*windows->form1, "SolveresparsoKLU1")->setChecked(true);
    windows->form1->saveSettings();
    makeWindows();
    TForm1& form1 = *windows->form1;
    QVERIFY(item(form1, "SolveresparsoKLU1")->isChecked());
    QVERIFY(!item(form1, "Reanalisaraosalvar1")->isChecked());
    auto* recent = form1.findChild<QMenu*>("Abrirrecente1");
    QStringList entries;
    for (QAction* entry : recent->actions()) entries << entry->text();
    QCOMPARE(entries,
             QStringList({QDir::toNativeSeparators(first), QDir::toNativeSeparators(second)}));

    QFile::remove(second);
    recent->actions().at(1)->trigger();
    QCOMPARE(textLines(form1.log()).last(),
             QString::fromUtf8("Arquivo recente %1 não existe mais; retirado da lista.")
                 .arg(QDir::toNativeSeparators(second)));
    QCOMPARE(recent->actions().size(), 1);
    QVERIFY(!form1.runInProgress());

    recent->actions().at(0)->trigger();
    QVERIFY(waitForRunEnd(form1));
    QCOMPARE(form1.currentNetlistName(), first);
    QVERIFY(textLines(form1.log()).last().startsWith("Terminado com sucesso."));
  }

 private:
  // Opens and analyses the netlist, then plots the list.
  void runAndPlot(const QString& netlist, const QString& list) {
    windows->form1->openNetlist(netlist);
    QVERIFY(waitForRunEnd(*windows->form1));
    windows->form3->findChild<QPlainTextEdit*>("Memo1")->setPlainText(list);
    QTest::mouseClick(windows->form3->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    windows->form3->waitForPlotar();
  }
  void makeWindows() {
    windows.reset();
    program = makeProgram();
    windows = std::make_unique<ProgramWindows>(*program);
    auto dialog = std::make_unique<AnsweringOpenDialog>();
    openDialog = dialog.get();
    windows->form1->setOpenDialog(std::move(dialog));
  }
  QTemporaryDir& folder() { return *folderOfTest; }
  std::unique_ptr<Program> program;
  std::unique_ptr<ProgramWindows> windows;
  AnsweringOpenDialog* openDialog = nullptr;
  std::unique_ptr<QTemporaryDir> folderOfTest;

 public:
  // The child of the exit test: a run held at a point while the main window ends the program.
  // Returns only when the program did not end.
  static int exitDuringRun(const char* how) {
    writeFile("teste.net", longNetlist);
    auto program = makeProgram();
    ProgramWindows windows(*program);
    TForm1& form1 = *windows.form1;
    form1.show();
    if (!QTest::qWaitForWindowActive(&form1)) return 10;
    form1.holdRunsAt(300);
    item(form1, "Reanalisar1")->trigger();
    if (!QTest::qWaitFor([&] { return progressShown(form1) == 300; }, 60000)) return 11;
    fputs("em andamento\n", stdout);
    if (strcmp(how, "sair") == 0) {
      item(form1, "Sair1")->trigger();
    } else {
      form1.close();
    }
    return 12;
  }
};

int main(int argc, char** argv) {
  return runWindowTests<TestRuns>(argc, argv, [](int argc, char** argv) -> std::optional<int> {
    if (argc == 3 && strcmp(argv[1], "--exit-during-run") == 0)
      return TestRuns::exitDuringRun(argv[2]);
    return std::nullopt;
  });
}

#include "tst_runs.moc"
