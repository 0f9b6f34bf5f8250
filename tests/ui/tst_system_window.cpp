// The system window: an RC's matrix at a chosen point (names as headers, zeros blank, the
// diagonal shaded, the solution beside it), an entry's contributions and its row's equation, the
// elements' companions, the iterations of a diode's point without a new run, a re-run that gives
// way to the next point asked for while the window stays responsive, a frequency response's
// complex system at the frequency typed, a netlist that cannot be read, and no table left beside
// the netlist. With TRANZEL_SCREENSHOTS naming a folder, the
// screenshots test saves the window there (tools/screenshots.sh runs it under a virtual X server).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "inspection/qt/system_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// With h = 1e-6 s and C = 1e-6 F, C1/h comes to exactly 1 S beside 1/R1 = 0.001 S, so the tests
// can tell each element's share of an entry from its digits. Changing a value here changes the
// strings compared below.
const char rc[] =
    "RC\n"
    "V1 a 0 DC 1\n"
    "R1 a b 1000\n"
    "C1 b 0 1e-6\n"
    ".TRAN 10e-6 1e-6 BE 1\n";

const char diode[] =
    "Diodo com resistor\n"
    "V1 a 0 SIN(0 5 1000 0 0 0 10)\n"
    "R1 a b 100\n"
    "D1 b 0\n"
    "C1 b 0 1e-7\n"
    ".TRAN 2e-3 1e-5 BE 1\n";

const char rcAc[] =
    "RC na frequência\n"
    "V1 a 0 AC 1\n"
    "R1 a b 1000\n"
    "C1 b 0 1e-6\n"
    ".AC DEC 10 1 1meg\n";

}  // namespace

// Each test gets a new window, while the folder lasts for the whole class. Tests write the same
// file names again, which is harmless because writeFile replaces the contents.
class TestSystemWindow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder;
  std::unique_ptr<SystemWindow> window;

  // Finds a child by its type and object name together. A missing or renamed control ends the
  // whole program with its name, so callers use the pointer without checking it.
  template <typename Control>
  Control* control(const char* name) {
    Control* found = window->findChild<Control*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
  }
  QTableWidget* table() { return control<QTableWidget>("matrixTable"); }
  QString cell(int row, int column) {
    QTableWidgetItem* item = table()->item(row, column);
    return item ? item->text() : "<none>";
  }
  QString header(int column) { return table()->horizontalHeaderItem(column)->text(); }

  QString netlist(const char* name, const char* text) {
    return writeFile(folder.filePath(name), text);
  }
  // Shows the netlist's run and waits for its first system.
  void open(const QString& path) {
    // The spy must be connected before the run starts. Its wait counts only signals that arrive
    // while it waits, so this helper relies on systemShown coming later from the event loop and
    // not from inside showFor.
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    window->showFor({path.toStdString(), {}, Solver::fast, 1});
    // On a timeout QVERIFY records the failure and returns from this helper only; the test that
    // called it may still run its next lines on a window without a system.
    QVERIFY(shown.wait(20000));
  }
  void showPoint(int point) {
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    window->showPoint(point);
    QVERIFY(shown.wait(20000));
  }

 private slots:
  void init() { window = std::make_unique<SystemWindow>(); }
  void cleanup() { window.reset(); }

  void showsTheMatrixOfThePointWithItsNames() {
    open(netlist("rc.net", rc));
    QCOMPARE(window->windowTitle(), utf8("Sistema de equações"));
    QCOMPARE(control<QLabel>("timeLabel")->text(), utf8("t = 0 s"));
    showPoint(2);
    QCOMPARE(control<QSpinBox>("pointBox")->value(), 2);
    // 10e-6 / 1e-6 = 10 steps, and the points count from 0, so the last one is 10.
    QCOMPARE(control<QSpinBox>("pointBox")->maximum(), 10);
    QCOMPARE(control<QLabel>("timeLabel")->text(), utf8("t = 2e-06 s"));
    QVERIFY(control<QLabel>("headingLabel")
                ->text()
                .startsWith(utf8(
                    "Sistema de equações do ponto 2 (t=2e-06 s), iteração 1 de 1; método BE")));

    QCOMPARE(table()->rowCount(), 3);
    // Three unknowns, v(a), v(b) and the current of V1, give three rows. The columns are the same
    // three plus the right-hand side and the solution.
    QCOMPARE(table()->columnCount(), 5);
    const QStringList headers{"a", "b", "jV1", utf8("lado direito"), utf8("solução")};
    for (int c = 0; c < 5; ++c) QCOMPARE(header(c), headers[c]);
    QCOMPARE(table()->verticalHeaderItem(2)->text(), QString("jV1"));
    // Row b: −1/R1, 1/R1 + C1/h, no current; C1/h·v′(b) on the right.
    QCOMPARE(cell(1, 0), QString("-0.001"));
    // 1/1000 + 1e-6/1e-6 = 0.001 + 1.
    QCOMPARE(cell(1, 1), QString("1.001"));
    QCOMPARE(cell(1, 2), QString());  // a zero is blank
    // Row jV1 is the source's own equation, v(a) = 1, so its right-hand side is the DC value.
    QCOMPARE(cell(2, 3), QString("1"));
    QCOMPARE(cell(0, 4), QString("1"));  // the solution: v(a) = 1
    const QColor diagonal = table()->item(1, 1)->background().color();
    // The shade itself is not fixed here: the diagonal cells must only share one colour that
    // differs from the colour off the diagonal.
    QVERIFY(table()->item(0, 0)->background().color() == diagonal);
    QVERIFY(table()->item(0, 1)->background().color() != diagonal);
    QVERIFY(!QFile::exists(folder.filePath("rc.tab")));  // the re-run wrote no table
  }

  void anEntryShowsItsContributionsAndItsRow() {
    open(netlist("rc.net", rc));
    showPoint(2);
    // The table counts from 0 and the texts from 1, so cell (1, 1) is described as G[2,2].
    table()->setCurrentCell(1, 1);
    // value() gives an empty string for a line that is not there, so a text that is too short
    // fails the comparison instead of reading past the end of the list.
    const QStringList entry = control<QPlainTextEdit>("entryText")->toPlainText().split('\n');
    QCOMPARE(entry.value(0), QString("G[2,2] = 1.001 = R1 0.001 + C1 1"));
    QCOMPARE(entry.value(1), QString("  R1: 0.001 = 1/R1"));
    QCOMPARE(entry.value(2), QString("  C1: 1 = C1/h"));
    const QStringList equation = control<QPlainTextEdit>("equationText")->toPlainText().split('\n');
    QCOMPARE(equation.value(0), utf8("nó b: (1/R1 + C1/h)·v(b) − (1/R1)·v(a) = J(C1)"));
    // Only the left-hand side is compared. The number after the equals sign is C1/h times the
    // voltage of the previous point, which is not written out here.
    QVERIFY(equation.value(1).startsWith(utf8("nó b: 1.001·v(b) − 0.001·v(a) = ")));

    auto* elements = control<QListWidget>("elementList");
    QCOMPARE(elements->count(), 3);
    // The list follows the netlist's order, V1, R1, C1, so index 2 is the capacitor.
    QVERIFY(elements->item(2)->text().startsWith(
        utf8("C1: capacitor, Backward Euler: G = C/h = 1 S; J = G·u = ")));
    // The elements that wrote the entry are the ones selected.
    QVERIFY(!elements->item(0)->isSelected());
    QVERIFY(elements->item(1)->isSelected() && elements->item(2)->isSelected());

    table()->setCurrentCell(2, 3);
    QCOMPARE(control<QPlainTextEdit>("entryText")->toPlainText().split('\n').value(0),
             QString("I[3] = 1 = V1 1"));
    QCOMPARE(control<QPlainTextEdit>("equationText")->toPlainText().split('\n').value(0),
             QString("ramo jV1: v(a) = V1"));
  }

  void theIterationsOfAPointNeedNoNewRun() {
    open(netlist("diodo.net", diode));
    auto* iteration = control<QSpinBox>("iterationBox");
    const int iterations = iteration->maximum();
    QVERIFY(iterations > 2);  // point 0 of a diode takes a few solves
    // The window opens on the last iteration, the one whose solution was accepted for the point.
    QCOMPARE(iteration->value(), iterations);
    // Chosen before the iteration changes, because the checks below need to see the selection
    // survive the refilling of the table.
    table()->setCurrentCell(1, 1);
    const QString last = cell(1, 1);
    // Created after open, so it counts only what the change of iteration causes; the zero at the
    // end of the test shows that no further system was announced.
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    // The spin box signals its change before setValue returns, so the table and the texts can be
    // checked at once, without waiting.
    iteration->setValue(1);
    QVERIFY(!window->rerunning());
    QVERIFY(
        control<QLabel>("headingLabel")
            ->text()
            .startsWith(
                utf8("Sistema de equações do ponto 0 (t=0 s), iteração 1 de %1").arg(iterations)));
    // The first iteration takes the diode at the 0.6 V estimate. The source is at 0 V at t = 0, so
    // the last one has moved away from it and the tangent in this entry differs.
    QVERIFY(cell(1, 1) != last);  // the diode was linearised elsewhere
    // The cell chosen stays chosen, and its row's equation names the diode's tangent.
    QVERIFY(control<QPlainTextEdit>("equationText")->toPlainText().contains("G(D1)"));
    QVERIFY(control<QListWidget>("elementList")
                ->item(2)
                ->text()
                .startsWith(utf8("D1: diodo linearizado em vd = 0.6 V (estimativa inicial)")));
    QCOMPARE(shown.count(), 0);
  }

  void aReRunGivesWayToTheNextPointAskedFor() {
    // A long run: the window must stay responsive while it goes on.
    const QString path = QString::fromUtf8(TRANZEL_SOURCE_DIR "/bench/circuits/rc_ladder_trap.net");
    open(path);
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    // Far enough along the run that it is still going when the next point is asked for; a circuit
    // that reached it sooner would fail the second check of rerunning below.
    window->showPoint(90000);
    QVERIFY(window->rerunning());
    QVERIFY(control<QProgressBar>("progressBar")->isVisibleTo(window.get()));
    // This check turns the event loop while it polls, so a value above 0 shows that progress
    // reaches the window during the run.
    QTRY_VERIFY_WITH_TIMEOUT(control<QProgressBar>("progressBar")->value() > 0, 20000);
    QVERIFY(window->rerunning());
    window->showPoint(3);
    QVERIFY(shown.wait(20000));
    // One signal for two requests: the run that gave way never announces a system of its own.
    QCOMPARE(shown.count(), 1);
    QVERIFY(!window->rerunning());
    QVERIFY(control<QLabel>("headingLabel")
                ->text()
                .startsWith(utf8("Sistema de equações do ponto 3 ")));
  }

  void closingTheWindowStopsAReRun() {
    open(QString::fromUtf8(TRANZEL_SOURCE_DIR "/bench/circuits/rc_ladder_trap.net"));
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    window->showPoint(90000);
    QVERIFY(window->rerunning());
    // close() only hides the window, which the test still owns, so its heading can be read
    // afterwards. The run ends a little later and announces itself through systemShown like any
    // other.
    window->close();
    QVERIFY(shown.wait(20000));
    QVERIFY(!window->rerunning());
    QVERIFY(control<QLabel>("headingLabel")
                ->text()
                .startsWith(utf8("Análise interrompida pelo usuário em t=")));
  }

  void aFrequencyResponseShowsItsComplexSystemAtTheFrequencyTyped() {
    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    InspectedRun run{netlist("rcac.net", rcAc).toStdString(), {}, Solver::fast, 1};
    // The analysis must be set before showFor, which is why this test fills an InspectedRun itself
    // instead of calling open.
    run.analysis = AnalysisChoice::frequencyResponse;
    window->showFor(run);
    QVERIFY(shown.wait(20000));
    // isVisible is false for every child of a hidden window, so the next check, on the frequency
    // field, is what shows that this box was hidden on its own.
    QVERIFY(!control<QSpinBox>("pointBox")->isVisible());
    QVERIFY(control<QLineEdit>("frequencyEdit")->isVisible());
    // No frequency has been typed yet: 1000 Hz is the window's own starting choice for this sweep
    // from 1 Hz to 1 MHz.
    QVERIFY(control<QLabel>("headingLabel")->text().contains(utf8("f = 1000 Hz")));
    // The real part is 1/R1 = 0.001 and the imaginary part 2π·1000·1e-6 = 0.00628319.
    QCOMPARE(cell(1, 1), utf8("0.001 + j0.00628319"));
    table()->setCurrentCell(1, 1);
    QCOMPARE(control<QPlainTextEdit>("entryText")->toPlainText(),
             utf8("Y[2,2] = 0.001 + j0.00628319 = R1 0.001 + C1 j0.00628319"));
    QVERIFY(control<QPlainTextEdit>("equationText")
                ->toPlainText()
                .startsWith(utf8("nó b: (1/R1 + jω·C1)·v(b) − (1/R1)·v(a) = 0")));
    // In magnitude and angle, without a new run.
    control<QComboBox>("formBox")->setCurrentIndex(1);
    // √(0.001² + 0.00628319²) ≈ 0.006362. No wait is needed, since the same system is only written
    // in another form.
    QVERIFY(cell(1, 1).startsWith(utf8("0.00636")));
    QVERIFY(cell(1, 1).contains(utf8("∠")));
    // Another frequency, typed with its suffix.
    QLineEdit* frequency = control<QLineEdit>("frequencyEdit");
    frequency->setText("10k");
    // setText does not emit editingFinished, so the test emits it in place of the Enter key.
    emit frequency->editingFinished();
    QVERIFY(shown.wait(20000));
    QVERIFY(control<QLabel>("headingLabel")->text().contains(utf8("f = 10000 Hz")));
    frequency->setText("zero");
    emit frequency->editingFinished();
    // Text that is not a frequency is refused inside the signal's handler, so the heading is read
    // without waiting for a run.
    QVERIFY(control<QLabel>("headingLabel")->text().startsWith(utf8("Frequência inválida: zero")));
  }

  void aNetlistThatCannotBeReadSaysWhy() {
    // No test writes this file. The helper still waits for systemShown, so the window must
    // announce a failed reading as well as a system.
    open(folder.filePath("nenhum.net"));
    QVERIFY(control<QLabel>("headingLabel")->text().startsWith(utf8("Arquivo ")));
    QCOMPARE(table()->rowCount(), 0);
  }

  void screenshots() {
    const QByteArray target = qgetenv("TRANZEL_SCREENSHOTS");
    if (target.isEmpty()) QSKIP("TRANZEL_SCREENSHOTS names no folder");
    window->resize(1180, 640);
    open(netlist("rc.net", rc));
    showPoint(2);
    table()->setCurrentCell(1, 1);
    // Turns the event loop so that pending layout and painting are done before the window is
    // grabbed.
    QTest::qWait(200);
    // save does not create folders: it returns false when the target is missing, and the test
    // fails here.
    QVERIFY(window->grab().save(QDir(target).filePath("system-rc.png")));

    open(netlist("diodo.net", diode));
    // Point 30 is t = 3e-4 s, where the source stands at 5·sin(0.6π) ≈ 4.76 V and drives the diode
    // forward.
    showPoint(30);
    control<QSpinBox>("iterationBox")->setValue(2);
    table()->setCurrentCell(1, 1);
    QTest::qWait(200);
    QVERIFY(window->grab().save(QDir(target).filePath("system-diode.png")));

    QSignalSpy shown(window.get(), &SystemWindow::systemShown);
    InspectedRun run{netlist("rcac.net", rcAc).toStdString(), {}, Solver::fast, 1};
    run.analysis = AnalysisChoice::frequencyResponse;
    window->showFor(run);
    QVERIFY(shown.wait(20000));
    table()->setCurrentCell(1, 1);
    QTest::qWait(200);
    QVERIFY(window->grab().save(QDir(target).filePath("system-ac.png")));
  }
};

TRANZEL_UI_TEST_MAIN(TestSystemWindow)
#include "tst_system_window.moc"
