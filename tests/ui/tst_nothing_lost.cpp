// Nothing is lost in the windows when a command fails: the main window's log only ever grows,
// whatever the runs and Plotar report, and a Plotar that stops leaves the table list and the
// scale edits as the user left them.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/program.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_windows.h"
#include "plot/qt/table_selection_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// Gives the header line of a table with that many columns: fields(3) is "c1 c2 c3".
QString fields(int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << QString("c%1").arg(i);
  return names.join(' ');
}

}  // namespace

class TestNothingLost : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Program> program;
  // Built on a reference to *program, so it has to be destroyed before it; cleanup() keeps that
  // order.
  std::unique_ptr<ProgramWindows> windows;
  QTemporaryDir folder;
  std::unique_ptr<CurrentFolder> inFolder;

  QStringList logLines() {
    // Flushed before the text is read, so that lines the sink may still hold count as logged.
    windows->form1->logSink().flush();
    return textLines(windows->form1->log());
  }
  template <typename Control>
  Control* form3Control(const char* name) {
    Control* found = windows->form3->findChild<Control*>(name);
    // qFatal ends the test program, so callers use the pointer unchecked.
    if (!found) qFatal("no control %s", name);
    return found;
  }

 private slots:
  // Qt Test calls this before each test function and each data row, so every row starts with new
  // windows and an empty log history of its own. The folder is shared by them all: files written
  // by one row are still there for the next.
  void init() {
    QVERIFY(folder.isValid());
    inFolder = std::make_unique<CurrentFolder>(folder.path());
    forgetSettings();
    program = makeProgram();
    windows = std::make_unique<ProgramWindows>(*program);
  }
  void cleanup() {
    windows.reset();
    program.reset();
    inFolder.reset();
  }

  // Reanalisar on teste.net, rewritten before each run, then Plotar: every command only appends
  // to the log, its last line the message it ended with, or the line that explains it.
  void logOnlyGrowsThroughFailedAndSuccessfulCommands() {
    struct Step {
      const char* netlist;  // nullptr: no file
      const char* list;     // Plotar's list instead of a run
      const char* lastLine;
    };
    // The order matters. The third run saves teste.tab with 10 steps of 1e-7, hence 11 time
    // points, and the seventh step plots that table, which must have survived the two failed runs
    // between them.
    const Step steps[] = {
        {nullptr, nullptr, "Arquivo teste.net inexistente"},
        {"t\nR1 a 0 1\nW1 a 0 1\n", nullptr, "Linha 3 do netlist: W1 a 0 1"},
        {"t\nV1 a 0 DC 1\nR1 a 0 1\n.TRAN 1e-6 1e-7 BE\n", nullptr,
         "Terminado com sucesso. Resultados salvos em teste.tab."},
        {"t\nR1 a 0 1\n.TRAN 0 1e-7 BE\n", nullptr,
         "Tempo final inválido: 0 (deve ser um número positivo)"},
        {"t\nM1 d g 0 0 X\n", nullptr, "Linha 2 do netlist: M1 d g 0 0 X"},
        {nullptr, "nada.tab 1 2", "Arquivo 1 não encontrado: nada.tab"},
        {nullptr, "teste.tab 1 2", "A tabela 1, teste.tab, tem 11 linhas e 3 colunas"},
        {nullptr, "* só um comentário", "Nada a plotar"},
    };
    QStringList before = logLines();
    // The log already has lines before any command, and these too must stay first to the end.
    QCOMPARE(before.size(), 3);
    QAction* reanalisar = windows->form1->findChild<QAction*>("Reanalisar1");
    for (const Step& step : steps) {
      if (step.list) {
        form3Control<QPlainTextEdit>("Memo1")->setPlainText(utf8(step.list));
        QTest::mouseClick(form3Control<QPushButton>("Button2"), Qt::LeftButton);
        windows->form3->waitForPlotar();
      } else {
        // Without this the netlist of an earlier step would remain, and a null netlist would not
        // mean a missing file.
        QFile::remove("teste.net");
        if (step.netlist) writeFile("teste.net", step.netlist);
        reanalisar->trigger();
        QVERIFY(waitForRunEnd(*windows->form1));
      }
      const QStringList after = logLines();
      QVERIFY2(after.size() > before.size(), step.lastLine);
      // The old lines must be an exact prefix of the new ones, which catches a log cleared,
      // trimmed or rewritten even if it ends up longer.
      QCOMPARE(after.mid(0, before.size()), before);
      QCOMPARE(after.last(), utf8(step.lastLine));
      before = after;
    }
  }

  void failedPlotarLeavesTheListAndTheEditsAsTheyWere_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("lastLine");
    QString twentyOne;
    // Counts from 0 to 20, so 21 curves, one above the limit.
    for (int i = 0; i <= 20; ++i) twentyOne += "ok.tab 1 2\n";
    // The comment line is not counted: nada.tab is on the third line but is reported as table 2.
    QTest::newRow("table missing")
        << "* tabelas\nok.tab 1 2\nnada.tab 1 2" << utf8("Arquivo 2 não encontrado: nada.tab");
    QTest::newRow("1001 columns") << "ok.tab 1 2\nlargo.tab 1 2\n"
                                  << utf8("Mais de 1000 colunas?!");
    QTest::newRow("21 curves") << twentyOne << utf8("Excedido o número máximo de curvas: 20");
    QTest::newRow("column missing")
        << "ok.tab 1 5" << utf8("Coluna 5 não encontrada na linha 1 da tabela 1 ok.tab");
    QTest::newRow("nothing to plot") << "sem ponto 1 2\n\n* ação" << utf8("Nada a plotar");
  }
  void failedPlotarLeavesTheListAndTheEditsAsTheyWere() {
    QFETCH(QString, list);
    QFETCH(QString, lastLine);
    // One column above the limit of 1000; only the "1001 columns" row lists this table.
    writeFile("largo.tab", (fields(1001) + "\n1 2\n").toUtf8());
    writeFile("ok.tab", "t v\n0 1\n1 2\n");
    auto* memo = form3Control<QPlainTextEdit>("Memo1");
    memo->setPlainText(list);
    const char* editNames[] = {"Exmin", "Exmax", "Eymin", "Eymax"};
    // A number, a non-number, an empty text and an exponent: a Plotar that parsed the edits and
    // wrote them back, or cleared the invalid ones, would change at least one.
    const QString edits[] = {"-3", "abc", "", "1e9"};
    for (int i = 0; i < 4; ++i) form3Control<QLineEdit>(editNames[i])->setText(edits[i]);
    QTest::mouseClick(form3Control<QPushButton>("Button2"), Qt::LeftButton);
    // The log and the flag below are read only once Plotar has ended.
    windows->form3->waitForPlotar();
    QCOMPARE(logLines().last(), lastLine);
    QVERIFY(!program->plot.graphReady);
    QCOMPARE(memo->toPlainText(), list);
    for (int i = 0; i < 4; ++i) QCOMPARE(form3Control<QLineEdit>(editNames[i])->text(), edits[i]);
  }
};

TRANZEL_UI_TEST_MAIN(TestNothingLost)
#include "tst_nothing_lost.moc"
