// Form3, the table-selection window: its controls and their initial contents, Limpar,
// Procurar... with its file dialog, and Plotar with the log, the scale edits and the graph window.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <functional>
#include <memory>

#include "app/program.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/table_selection_window.h"
#include "tests/support/test_support.h"
#include "tests/ui/ui_test_support.h"

namespace {

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// Runs action on the file dialog of Procurar... once its modal loop is running.
void whenDialogShown(std::function<void(QFileDialog*)> action, int attemptsLeft = 200) {
  // The click that opens the dialog returns only after the dialog closes, so this must be called
  // before the click. The timer then fires inside the dialog's own loop. It tries every 10 ms, for
  // about 2 s, and then gives up without a word and without running action.
  QTimer::singleShot(10, [action, attemptsLeft] {
    // Another kind of modal widget does not count: the polling goes on until a file dialog is the
    // active one.
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      action(dialog);
    else if (attemptsLeft > 0)
      whenDialogShown(action, attemptsLeft - 1);
  });
}

}  // namespace

// Drives the real windows over a new Program for each test, with the log captured in a list. The
// current folder is moved to a temporary one for the whole class, so relative table names resolve
// there.
class TestTableSelection : public QObject {
  Q_OBJECT

 private:
  // Declared before the forms, which are built on its plot and log and so must be destroyed first.
  std::unique_ptr<Program> program;
  CapturedLog log;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<TForm4> form4;
  QTemporaryDir folder;
  QString previousFolder;

  template <typename Control>
  Control* control(const char* name) {
    Control* found = form3->findChild<Control*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
  }
  QPlainTextEdit* memo() { return control<QPlainTextEdit>("Memo1"); }
  QString edit(const char* name) { return control<QLineEdit>(name)->text(); }
  QStringList textLines() { return memo()->toPlainText().split('\n'); }
  // Presses the button and waits for the loading to end, so callers can check the log, the edits
  // and the graph straight away. The result is dropped; tests that need to know whether the plot
  // succeeded call waitForPlotar themselves.
  void plotar() {
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    form3->waitForPlotar();
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder.isValid());
    // The fixture tables, named relatively from the current folder as a user would.
    QDir fixtures(TRANZEL_SOURCE_DIR "/tests/fixtures/plot");
    // The tests work on copies because they also write tables of their own into this folder.
    // QFile::copy refuses to overwrite, which is fine as this runs once, on an empty folder.
    for (const QString& name : fixtures.entryList(QDir::Files))
      QVERIFY(QFile::copy(fixtures.filePath(name), folder.filePath(name)));
    // The current folder belongs to the whole process, so it is kept here and put back when the
    // class ends.
    previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
  }
  void cleanupTestCase() { QDir::setCurrent(previousFolder); }

  void init() {
    // Replacing the program is possible because cleanup has already destroyed the forms that used
    // the old one.
    program = makeProgram();
    // The captured log outlives each test, so lines of the previous one must go before the new
    // program writes to it.
    log.lines.clear();
    program->log.sink = &log;
    form3 = std::make_unique<TForm3>(program->plot, program->log);
    form4 = std::make_unique<TForm4>(program->plot, program->graph, form3.get());
    // The two windows refer to each other, so this half of the link can be made only once both
    // exist.
    form3->setGraphWindow(form4.get());
  }
  void cleanup() {
    // The graph window was given a pointer to form3, so it goes first.
    form4.reset();
    form3.reset();
  }

  void controlsAndInitialContents() {
    QCOMPARE(form3->objectName(), QString("Form3"));
    QCOMPARE(form3->windowTitle(), utf8("Seleção de tabelas"));
    QCOMPARE(form3->size(), QSize(639, 441));
    QCOMPARE(memo()->geometry(), QRect(8, 8, 409, 425));
    // The list does not start empty: this line beginning with a star is a comment, and a Plotar
    // takes no table from it.
    QCOMPARE(memo()->toPlainText(), utf8("* Nome do arquivo  Coluna X  Coluna Y"));
    QCOMPARE(memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    struct Button {
      const char* name;
      const char* text;
      QRect place;
    } buttons[] = {{"Button1", "Procurar...", {432, 8, 75, 25}},
                   {"Button3", "Limpar", {432, 64, 75, 25}},
                   {"Button2", "Plotar", {464, 320, 121, 25}}};
    for (const Button& b : buttons) {
      QCOMPARE(control<QPushButton>(b.name)->text(), utf8(b.text));
      QCOMPARE(control<QPushButton>(b.name)->geometry(), b.place);
    }
    // These starting texts matter beyond their looks: givenScales leaves Exmax and Eymin as they
    // are and expects 1 and -1 in the plot window.
    struct Edit {
      const char* name;
      const char* text;
      QRect place;
    } edits[] = {{"Ecolx", "1", {576, 8, 49, 21}},     {"Ecoly", "2", {576, 32, 49, 21}},
                 {"Exmin", "0", {480, 184, 121, 21}},  {"Exmax", "1", {480, 208, 121, 21}},
                 {"Eymin", "-1", {480, 232, 121, 21}}, {"Eymax", "1", {480, 256, 121, 21}}};
    for (const Edit& e : edits) {
      QCOMPARE(edit(e.name), utf8(e.text));
      QCOMPARE(control<QLineEdit>(e.name)->geometry(), e.place);
    }
    struct Label {
      const char* name;
      const char* text;
      QPoint place;
    } labels[] = {{"Coluna", "Coluna X", {528, 16}}, {"Label1", "Coluna Y", {528, 40}},
                  {"Label2", "Xmin", {448, 192}},    {"Label3", "Xmax", {448, 216}},
                  {"Label5", "Ymin", {448, 240}},    {"Label4", "Ymax", {448, 264}}};
    for (const Label& l : labels) {
      QCOMPARE(control<QLabel>(l.name)->text(), utf8(l.text));
      QCOMPARE(control<QLabel>(l.name)->pos(), l.place);
    }
    QCheckBox* cbAuto = control<QCheckBox>("CBauto");
    QCOMPARE(cbAuto->text(), utf8("Escalar cada curva separadamente"));
    // Check boxes grow to their caption when the font is wider than the one of their places.
    QCOMPARE(cbAuto->pos(), QPoint(432, 112));
    // The height is exact, while the widths are only lower bounds.
    QCOMPARE(cbAuto->height(), 17);
    QVERIFY(cbAuto->width() >= 193);
    QVERIFY(!cbAuto->isChecked());
    QCheckBox* cbEscalas = control<QCheckBox>("CBescalas");
    QCOMPARE(cbEscalas->text(), utf8("Usar estas escalas"));
    QCOMPARE(cbEscalas->pos(), QPoint(448, 160));
    QVERIFY(cbEscalas->width() >= 113);
    QVERIFY(!cbEscalas->isChecked());
    QCOMPARE(control<QFrame>("Bevel1")->geometry(), QRect(440, 152, 177, 137));

    // The dialog exists as a child of the form before it is ever shown, so its filter and suffix
    // can be read without opening it.
    auto* dialog = control<QFileDialog>("OpenDialog1");
    QCOMPARE(dialog->nameFilters(), QStringList{"Tabelas (*.tab)"});
    QCOMPARE(dialog->defaultSuffix(), QString("tab"));
  }

  void limparEmptiesTheList() {
    // Limpar takes the star line away as well, leaving no text at all.
    QTest::mouseClick(control<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(memo()->toPlainText(), QString());
    plotar();
    QCOMPARE(log.lines, std::vector<std::string>{"Nada a plotar"});
    // With nothing to plot the graph window is not even opened; the single log line is the whole
    // outcome.
    QVERIFY(!form4->isVisible());
  }

  void plotarLoadsShowsAndWritesTheBounds() {
    // Columns count from 1: of t, a, b and c, "1 3" takes t for x and b for y. The star line above
    // is not counted, so this is table 1.
    memo()->appendPlainText("rc.tab 1 3");
    plotar();
    const std::vector<std::string> expected = {"Tabela 1: Arquivo: rc.tab; Col1: 1; Col2: 3",
                                               "Lendo arquivo rc.tab",
                                               "Colunas: t a b c",
                                               "Tabela 1: t x b",
                                               "Linha 3 ignorada",
                                               "A tabela 1, rc.tab, tem 2 linhas e 1 colunas"};
    QCOMPARE(log.lines, expected);
    QVERIFY(program->plot.graphReady);
    QVERIFY(form4->isVisible());
    // After a Plotar without given scales the edits receive the bounds of the data, replacing the
    // starting 0, 1, -1 and 1.
    QCOMPARE(edit("Exmin"), QString("0"));
    QCOMPARE(edit("Exmax"), QString("1e-07"));
    QCOMPARE(edit("Eymin"), QString("0"));
    QCOMPARE(edit("Eymax"), QString("0.05"));
    // The graph shows the curve: white pixels inside the plot area.
    const QImage& image = form4->graphImage();
    int lit = 0;
    // Each white pixel of row 200 adds 1. The columns stay inside the plot area so that its
    // surroundings cannot count as the curve.
    for (int x = 80; x < 670; ++x) lit += image.pixel(x, 200) == 0xFFFFFFFFu;
    QVERIFY(lit > 0);

    // A Plotar that stops leaves the edits and turns the graph black.
    memo()->appendPlainText("nada.tab 1 2");
    plotar();
    QCOMPARE(log.lines.back(), utf8("Arquivo 2 não encontrado: nada.tab").toStdString());
    QVERIFY(!program->plot.graphReady);
    // Still the bound written by the successful Plotar before it.
    QCOMPARE(edit("Exmax"), QString("1e-07"));
    const QImage& black = form4->graphImage();
    QCOMPARE(black.pixel(75, 409), 0xFF000000u);
  }

  // Plotar loads off the window's thread: nothing is logged nor drawn until the loading ends,
  // and a Plotar pressed during a loading supersedes it, whose lines never show.
  void plotarLoadsOffTheWindowsThreadAndANewOneSupersedes() {
    // 100001 rows make the loading long enough to be still under way when the second Plotar is
    // pressed.
    QByteArray big = "t v\n";
    for (int i = 0; i < 100001; ++i)
      big += QByteArray::number(i) + ' ' + QByteArray::number(i % 9) + '\n';
    writeFile(folder.filePath("grande.tab"), big);
    // setPlainText replaces the whole list, the star line included, so the big table is the only
    // one.
    memo()->setPlainText("grande.tab 1 2");
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    // Looked at right after the click, before the test turns the event loop to wait for the
    // result.
    QVERIFY(form3->plotting());
    QVERIFY(log.lines.empty());
    QVERIFY(!program->plot.graphReady);
    // Another list before the first is drawn: only its curves and its lines come.
    memo()->setPlainText("rc.tab 1 3");
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    QTRY_VERIFY(!form3->plotting());
    // The first line in the log already belongs to the second list, so the loading that was
    // replaced left nothing before it either.
    QCOMPARE(log.lines.front(), std::string("Tabela 1: Arquivo: rc.tab; Col1: 1; Col2: 3"));
    QCOMPARE(
        std::count(log.lines.begin(), log.lines.end(), std::string("Lendo arquivo grande.tab")), 0);
    // Curves are numbered from 1. Two points are the rows of rc.tab; the big table would have
    // given 100001.
    QCOMPARE(program->plot.curves[1].pointCount, 2);
    QVERIFY(form4->isVisible());
  }

  void givenScales() {
    memo()->setPlainText("rc.tab 1 3");
    // With this box checked the limits come from the edits and not from the data.
    control<QCheckBox>("CBescalas")->setChecked(true);
    control<QLineEdit>("Exmin")->setText("abc");
    control<QLineEdit>("Eymax")->setText("2");
    plotar();
    const PlotWindow& w = program->plot.plotWindow;
    QCOMPARE(w.xMin, 0.0);  // not a number: the data minimum
    // Exmax was not touched, so this is its starting text. The data maximum of the same column
    // would be 1e-07.
    QCOMPARE(w.xMax, 1.0);
    QCOMPARE(w.yMin, -1.0);
    QCOMPARE(w.yMax, 2.0);
    // With given scales the edits are not written back, so even the text that is no number stays
    // as typed.
    QCOMPARE(edit("Exmin"), QString("abc"));
  }

  void procurarAppendsTheChosenFile() {
    control<QLineEdit>("Ecolx")->setText("3");
    // The column fields are copied into the list as text: "x" arrives there unchanged, without
    // being checked as a number.
    control<QLineEdit>("Ecoly")->setText("x");
    const QString chosen = QDir(folder.path()).absoluteFilePath("rc.tab");
    QString offered;
    // Capturing locals by reference holds because the click below does not return until the dialog
    // has closed.
    whenDialogShown([&](QFileDialog* dialog) {
      offered = dialog->selectedFiles().value(0);
      // fileNameEdit is the name box inside Qt's own file dialog, so this needs the dialog drawn
      // by Qt and not one of the platform's.
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);  // typed by the user
      // Queued, so the dialog closes from its own loop after this action has returned.
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    // Read before the name was typed: the dialog offers teste.tab by itself.
    QCOMPARE(QFileInfo(offered).fileName(), QString("teste.tab"));
    QCOMPARE(memo()->toPlainText(),
             utf8("* Nome do arquivo  Coluna X  Coluna Y\n") + chosen + " 3 x");
    // Browsing must not move the process's current folder, or the relative names already in the
    // list would point elsewhere.
    QCOMPARE(QDir::currentPath(), folder.path());

    // A name typed without a suffix gets the default one.
    whenDialogShown([&](QFileDialog* dialog) {
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("constant");
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(textLines().last(), QDir(folder.path()).absoluteFilePath("constant.tab") + " 3 x");

    whenDialogShown([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    // Cancelling adds nothing: the star line and the two chosen files remain.
    QCOMPARE(textLines().size(), 3);
  }

  void tableFolderForRelativeNamesAndProcurar() {
    QTemporaryDir other;
    QVERIFY(other.isValid());
    writeFile(other.filePath("so_ali.tab"), "t v\n0 1\n2 3\n");
    QCOMPARE(form3->tableFolder(), QString());
    form3->setTableFolder(other.path());
    QCOMPARE(form3->tableFolder(), other.path());
    // One relative name, which exists only in the other folder, and one absolute name, which must
    // not be affected by the table folder.
    memo()->setPlainText("so_ali.tab 1 2\n" + QDir(folder.path()).absoluteFilePath("rc.tab") +
                         " 1 3");
    plotar();
    QVERIFY(program->plot.graphReady);
    QCOMPARE(program->plot.curves[1].pointCount, 2);
    QCOMPARE(program->plot.curves[2].pointCount, 2);
    QCOMPARE(QDir::currentPath(), folder.path());
    // The graph window knows a table by the full path it was loaded from, so the bare name as
    // written in the list does not match.
    QVERIFY(form4->showsTable(QFile::encodeName(other.filePath("so_ali.tab")).toStdString()));
    QVERIFY(!form4->showsTable("so_ali.tab"));

    // Procurar... opens in the table folder, offering teste.tab there.
    QString offered;
    whenDialogShown([&](QFileDialog* dialog) {
      offered = dialog->selectedFiles().value(0);
      dialog->reject();
    });
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(offered, QDir(other.path()).absoluteFilePath("teste.tab"));
    QCOMPARE(QDir::currentPath(), folder.path());

    // Back to none: the current folder again.
    form3->setTableFolder(QString());
    plotar();
    QVERIFY(!program->plot.graphReady);
    QCOMPARE(log.lines.back(), utf8("Arquivo 1 não encontrado: so_ali.tab").toStdString());
  }

  void replotKeepingTheView() {
    writeFile(folder.filePath("corrida.tab"), "t v\n0 0\n1 1\n");
    memo()->setPlainText("corrida.tab 1 2");
    plotar();
    QVERIFY(form4->isVisible());
    // The window must be on screen before keys are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(form4.get()));
    form4->graphImage();
    // This key zooms in on x: the window 0 to 1 becomes 0 to 0.5.
    QTest::keyClick(form4.get(), 'a');
    // A reference into the program's plot, so the later checks see each new window without
    // fetching it again.
    const PlotWindow& w = program->plot.plotWindow;
    QCOMPARE(w.xMax, 0.5);

    // The run went on: more rows, and the zoomed window stays; Home shows them all.
    writeFile(folder.filePath("corrida.tab"), "t v\n0 0\n1 1\n2 0\n");
    // Only starts the loading; the new rows are in place once waitForPlotar has returned true.
    form3->replotKeepingView();
    QVERIFY(form3->waitForPlotar());
    QCOMPARE(program->plot.curves[1].pointCount, 3);
    QCOMPARE(w.xMin, 0.0);
    QCOMPARE(w.xMax, 0.5);
    // The edits follow the data, now up to 2, even while the view stays at 0.5.
    QCOMPARE(edit("Exmax"), QString("2"));
    QTest::keyClick(form4.get(), Qt::Key_Home);
    QCOMPARE(w.xMax, 2.0);
    // Home pushes nothing: Backspace returns to the view before the last change, the one the
    // first Plotar chose.
    QTest::keyClick(form4.get(), Qt::Key_Backspace);
    // The first Plotar saw data up to 1, so the view returned to ends at 1 and not at the present
    // maximum of 2.
    QCOMPARE(w.xMax, 1.0);

    // New data wholly outside the window: Plotar's view.
    writeFile(folder.filePath("corrida.tab"), "t v\n5 0\n6 1\n");
    form3->replotKeepingView();
    QVERIFY(form3->waitForPlotar());
    QCOMPARE(w.xMin, 5.0);
    QCOMPARE(w.xMax, 6.0);

    // A closed graph window stays closed; a Plotar that stops turns the graph black.
    form4->close();
    // The data are still loaded with the window closed: waitForPlotar returns true, and only the
    // showing is left out.
    form3->replotKeepingView();
    QVERIFY(form3->waitForPlotar());
    QVERIFY(!form4->isVisible());
    memo()->setPlainText("nada.tab 1 2");
    form3->replotKeepingView();
    // False tells that the loading ended without a graph, here because the file does not exist.
    QVERIFY(!form3->waitForPlotar());
    QVERIFY(!program->plot.graphReady);
  }
};

TRANZEL_UI_TEST_MAIN(TestTableSelection)

#include "tst_table_selection.moc"
