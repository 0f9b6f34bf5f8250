// The analysis dialog Form2 and the run's wait for it: the dialog's initial state, what it
// offers to the run, the ways the wait ends, and whole runs of netlists without a command line,
// their run on its own thread waiting while the windows answer.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>

#include "app/program.h"
#include "app/qt/analysis_dialog.h"
#include "app/qt/main_window.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_windows.h"
#include "tests/ui/ui_test_support.h"

// Drives the analysis dialog with simulated clicks and keys and checks what the run takes from it.
// Each test gets a new program, windows and folder; the tests of whole runs first schedule an
// action for the moment the dialog appears, then start the run and wait for its end. What happened
// is judged by the log lines, the table file and the state left in the windows. The declaration
// here lets dialog texts be used as a column type in the test data.
Q_DECLARE_METATYPE(AnalysisDialogTexts)

namespace {

// A resistive divider without a command line: its run asks the dialog.
const char netlistWithoutCommand[] = "divisor\nV1 1 0 DC 3\nR1 1 2 1000\nR2 2 0 2000\n";

// Looks a control up by object name and type together. The result is null when either does not
// match, and most callers use it unchecked, so renaming a control in the form breaks these tests.
template <typename T>
T* control(QWidget& form, const char* name) {
  return form.findChild<T*>(name);
}

// The position in this list is used as the metodo value, so the order of the buttons matters; the
// log shows the method as that position plus one.
QList<QRadioButton*> metodoItems(TForm2& form2) {
  return control<QGroupBox>(form2, "RGmetodo")->findChildren<QRadioButton*>();
}

// Types the texts into the dialog as a user would and picks the method.
void fillIn(TForm2& form2, const AnalysisDialogTexts& texts) {
  const char* edits[] = {"Etempo", "Epasso", "Einterno"};
  const std::string* values[] = {&texts.tempo, &texts.passo, &texts.interno};
  for (int i = 0; i < 3; ++i) {
    auto* edit = control<QLineEdit>(form2, edits[i]);
    // The fields start with text in them, and typed keys would be inserted into it. Selecting and
    // deleting first also makes an empty text leave the field empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(*values[i]));
  }
  // On the item's round button: the rest of its row, beyond the caption, takes no clicks.
  QRadioButton* item = metodoItems(form2).at(texts.metodo);
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
  auto* start = control<QCheckBox>(form2, "CBpontodeoperacao");
  // A click flips the box, so it is clicked only when its state differs from the wanted one.
  if (start->isChecked() != texts.pontoDeOperacao)
    QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(6, start->height() / 2));
}

// A run of netlist started as Abrir starts it, to its end; true when it ended with success.
bool runThroughTheWindow(TForm1& form1, const QString& netlist) {
  // The spy is connected before the netlist is opened, so that an early end of the run is not
  // missed. Success needs the wait to end in time, exactly one signal, and true as its first
  // argument.
  QSignalSpy finished(&form1, &TForm1::runFinished);
  form1.openNetlist(netlist);
  return waitForRunEnd(form1) && finished.size() == 1 && finished.at(0).at(0).toBool();
}

// Calls action once the run has shown the dialog.
void whenDialogShown(TForm2& form2, std::function<void()> action, int attemptsLeft = 500) {
  // Looks every 5 ms and starts itself again until the dialog is visible, 501 looks or about 2.5 s
  // by default; after that it gives up without calling action. The action is copied into each
  // timer, but form2 and whatever the action captures by reference must live until it has run. The
  // tests ensure this by waiting for the run's end in the same function.
  QTimer::singleShot(5, [&form2, action, attemptsLeft] {
    if (form2.isVisible()) {
      action();
    } else if (attemptsLeft > 0) {
      whenDialogShown(form2, action, attemptsLeft - 1);
    }
  });
}

}  // namespace

class TestAnalysisDialog : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row, so no row sees texts typed
  // by another.
  void init() {
    // Done before the windows are made, so that settings kept by an earlier test cannot change
    // their initial state.
    forgetSettings();
    program = makeProgram();
    windows = std::make_unique<ProgramWindows>(*program);
    folderOfTest = std::make_unique<QTemporaryDir>();
    QVERIFY(folderOfTest->isValid());
    netlist = writeFile(folder().filePath("divisor.net"), netlistWithoutCommand);
  }
  void cleanup() {
    // The windows were built on the program, so they go first.
    windows.reset();
    program.reset();
    folderOfTest.reset();
  }

  // The expected width follows Aplicar: with the button at x = 208 the form is 309 wide, and with
  // it at 230 it would be 331.
  void dialogStartsHiddenWithItsCaptionPlaceAndSize() {
    TForm2& form2 = *windows->form2;
    QVERIFY(!form2.isVisible());
    QVERIFY(!form2.isModal());
    QCOMPARE(form2.windowTitle(), QString::fromUtf8("Análise"));
    QCOMPARE(form2.pos(), QPoint(569, 283));
    // 317 x 241 outside a frame of 8 x 34, wider only by what Aplicar had to move aside, and
    // taller by the row of "Partir do ponto de operação" below the form's controls.
    QCOMPARE(form2.size(), QSize(309 + control<QPushButton>(form2, "Button1")->x() - 208, 231));
    // A smaller place kept from an earlier start cannot hide the row.
    const QSize full = form2.size();
    form2.resize(309, 207);
    QCOMPARE(form2.size(), full);
  }

  void controlsStandWhereTheyBelongWithTheirContents_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Etempo") << "Etempo" << QRect(120, 8, 121, 21) << "100e-6";
    QTest::newRow("Epasso") << "Epasso" << QRect(120, 32, 121, 21) << "1e-7";
    QTest::newRow("Einterno") << "Einterno" << QRect(120, 56, 121, 21) << "1";
    // Labels size themselves to their text; only their corner is fixed.
    QTest::newRow("Label1") << "Label1" << QRect(16, 16, 0, 0) << "Tempo";
    QTest::newRow("Label2") << "Label2" << QRect(16, 40, 0, 0) << "Passo";
    QTest::newRow("Label3") << "Label3" << QRect(16, 64, 0, 0) << "Passos internos";
  }
  void controlsStandWhereTheyBelongWithTheirContents() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QWidget* widget = windows->form2->findChild<QWidget*>(name);
    QVERIFY(widget);
    // A zero width marks the rows of labels, whose size depends on the font.
    if (geometry.width() == 0) {
      QCOMPARE(widget->pos(), geometry.topLeft());
    } else {
      QCOMPARE(widget->geometry(), geometry);
    }
    QString shown;
    // At most one of the two casts succeeds. A widget that is neither an edit nor a label leaves
    // shown empty and so fails the comparison.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    QCOMPARE(shown, text);
  }

  // The method group and Aplicar keep their places, unless the platform's font needs a wider
  // group to show the captions: then the group widens and Aplicar moves aside.
  void methodGroupAndAplicarFitTheirCaptions() {
    TForm2& form2 = *windows->form2;
    auto* group = control<QGroupBox>(form2, "RGmetodo");
    auto* button = control<QPushButton>(form2, "Button1");
    QCOMPARE(group->title(), QString::fromUtf8("Método"));
    QCOMPARE(button->text(), QString("Aplicar"));
    QCOMPARE(group->pos(), QPoint(16, 88));
    QCOMPARE(group->height(), 105);
    QCOMPARE(button->size(), QSize(75, 25));
    QCOMPARE(button->y(), 168);
    int widest = 0;
    for (QRadioButton* item : metodoItems(form2)) {
      widest = std::max(widest, item->sizeHint().width());
      // An item narrower than its size hint would have its caption cut off.
      QVERIFY2(item->width() >= item->sizeHint().width(), qPrintable(item->text()));
      // Item geometry is relative to the group, so the group's rectangle is taken from its own
      // origin and not from its place in the form.
      QVERIFY(QRect(QPoint(0, 0), group->size()).contains(item->geometry()));
    }
    // The items need 12 pixels beyond the widest caption: a widest item of 149 still fits the
    // group's 161, and one of 150 does not. In the wider case exact numbers depend on the font, so
    // only the relations are checked: no overlap, and the button inside the form.
    if (widest + 12 <= 161) {
      QCOMPARE(group->width(), 161);
      QCOMPARE(button->x(), 208);
    } else {
      QVERIFY(button->x() >= 208);
      QVERIFY(!group->geometry().intersects(button->geometry()));
      QVERIFY(QRect(QPoint(0, 0), form2.size()).contains(button->geometry()));
    }
  }

  void methodGroupOffersFourItemsTheFirstSelected() {
    QList<QRadioButton*> items = metodoItems(*windows->form2);
    QStringList captions;
    for (QRadioButton* item : items) captions << item->text();
    // The order is part of the check, since the run receives the position of the item and not its
    // caption.
    QCOMPARE(captions, QStringList({"Backward Euler", "Forward Euler (indutores)",
                                    QString::fromUtf8("Trapézios"), "Gear"}));
    QVERIFY(items[0]->isChecked());
  }

  void tabOrderFollowsTheControls() {
    TForm2& form2 = *windows->form2;
    QStringList order;
    QWidget* widget = control<QLineEdit>(form2, "Etempo");
    // The focus chain is a ring, so the walk is bounded at 20 widgets in case six names are never
    // found.
    for (int i = 0; i < 20 && order.size() < 6; ++i, widget = widget->nextInFocusChain()) {
      // The chain also holds widgets that Tab does not stop at, such as labels.
      if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
      QString name = qobject_cast<QRadioButton*>(widget) ? "RGmetodo" : widget->objectName();
      // The radio buttons all go by the name of their group, and neighbours with the same name are
      // merged, so the four items count as one stop.
      if (order.isEmpty() || order.last() != name) order << name;
    }
    QCOMPARE(order, QStringList({"Etempo", "Epasso", "Einterno", "RGmetodo", "CBpontodeoperacao",
                                 "Button1"}));
  }

  // What the run reads: the texts as typed, unconverted, and the method's position.
  void runReadsTheTextsAsTyped_data() {
    QTest::addColumn<AnalysisDialogTexts>("typed");
    QTest::newRow("Trapézios") << AnalysisDialogTexts{"2e-3", "1e-5", "4", 2, false};
    // Neither the leading blank nor the trailing word may be lost here; conversion to numbers
    // comes later, in the run.
    QTest::newRow("not numbers") << AnalysisDialogTexts{"abc", " 1e-7", "10 passos", 3, false};
    QTest::newRow("from the operating point") << AnalysisDialogTexts{"1e-3", "1e-6", "1", 0, true};
  }
  void runReadsTheTextsAsTyped() {
    QFETCH(AnalysisDialogTexts, typed);
    // Checks the starting values before anything is typed, so that the comparisons after fillIn
    // show a real change.
    AnalysisDialogTexts start = windows->form2->texts();
    QCOMPARE(start.tempo, std::string("100e-6"));
    QCOMPARE(start.passo, std::string("1e-7"));
    QCOMPARE(start.interno, std::string("1"));
    QCOMPARE(start.metodo, 0);
    QCOMPARE(start.pontoDeOperacao, false);  // off until checked
    QCOMPARE(control<QCheckBox>(*windows->form2, "CBpontodeoperacao")->text(),
             QString::fromUtf8("Partir do ponto de operação"));
    fillIn(*windows->form2, typed);
    AnalysisDialogTexts read = windows->form2->texts();
    QCOMPARE(read.tempo, typed.tempo);
    QCOMPARE(read.passo, typed.passo);
    QCOMPARE(read.interno, typed.interno);
    QCOMPARE(read.metodo, typed.metodo);
    QCOMPARE(read.pontoDeOperacao, typed.pontoDeOperacao);
  }

  // The wait ends with Aplicar, or with the dialog hidden any other way, Interromper's among them:
  // without parameters the run ends as cancelled, the circuit read and no table written.
  void waitEndsWhenTheDialogIsDealtWith_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("applied");
    // The second column is both the expected success of the run and whether a table must exist:
    // applying is the one way here that yields either.
    QTest::newRow("Aplicar") << "aplicar" << true;
    QTest::newRow("close button") << "close" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("reject") << "reject" << false;
    QTest::newRow("Interromper") << "interromper" << false;
  }
  void waitEndsWhenTheDialogIsDealtWith() {
    QFETCH(QString, how);
    QFETCH(bool, applied);
    TForm2& form2 = *windows->form2;
    TForm1& form1 = *windows->form1;
    // Scheduled before the run starts, because the call that starts it returns only at its end.
    // The locals captured by reference are therefore still alive when the action runs.
    whenDialogShown(form2, [&] {
      if (how == "aplicar")
        QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
      if (how == "close") form2.close();
      if (how == "esc") QTest::keyClick(control<QLineEdit>(form2, "Etempo"), Qt::Key_Escape);
      if (how == "reject") form2.reject();
      if (how == "interromper") form1.findChild<QAction*>("Interromper1")->trigger();
    });
    QCOMPARE(runThroughTheWindow(form1, netlist), applied);
    QVERIFY(!form2.isVisible());
    QVERIFY(!form1.findChild<QAction*>("Interromper1")->isEnabled());
    // The circuit has been read by the time the dialog shows, but a cancelled run must stop before
    // it creates the table.
    QCOMPARE(QFile::exists(folder().filePath("divisor.tab")), applied);
    if (applied) return;
    QStringList lines = textLines(form1.log());
    // The cancellation must be the very last line, directly after the message that led to the
    // dialog.
    QCOMPARE(lines.mid(lines.size() - 2),
             QStringList({QString::fromUtf8("Linha de comando não encontrada"),
                          QString::fromUtf8("Análise cancelada: os parâmetros não foram dados")}));
    // The circuit stays as read.
    QCOMPARE(program->circuit.elementCount, 3);
  }

  // Whole runs through the dialog: the texts are converted by their longest numeric prefix.
  void runUsesTheAppliedValues_data() {
    QTest::addColumn<AnalysisDialogTexts>("typed");
    QTest::addColumn<QStringList>("expected");
    // The default texts ask for 1e-4 s in steps of 1e-7 s, which is 1000 rows with one internal
    // step each.
    QTest::newRow("values at start")
        << AnalysisDialogTexts{}
        << QStringList({QString::fromUtf8("Tempo=0.0001 s, passo=1e-07 s, passos internos=1, "
                                          "método=1"),
                        "Total de passos: 1000. Passos na tabela: 1000 "});
    // The internal steps read as 2, since the fraction is dropped. Ten rows of 2 steps make 20,
    // and position 2 is logged as method 3.
    QTest::newRow("Trapézios, 2.5 internal steps")
        << AnalysisDialogTexts{"1e-6", "1e-7", "2.5", 2}
        << QStringList({QString::fromUtf8("Tempo=1e-06 s, passo=1e-07 s, passos internos=2, "
                                          "método=3"),
                        "Total de passos: 20. Passos na tabela: 10 "});
    // Blanks before the number are skipped and the n after it scales it: 200n is 2e-7 s, which
    // gives 2 rows of 10 internal steps.
    QTest::newRow("10 passos, Gear")
        << AnalysisDialogTexts{"  200n segundos", "1e-7", "10 passos", 3}
        << QStringList({QString::fromUtf8("Tempo=2e-07 s, passo=1e-07 s, passos internos=10, "
                                          "método=4"),
                        "Total de passos: 20. Passos na tabela: 2 "});
    // A text with no number at its start converts to 0. The run echoes the values first and
    // refuses them afterwards, quoting the text as typed.
    QTest::newRow("abc is no time")
        << AnalysisDialogTexts{"abc", "1e-7", "1", 0}
        << QStringList(
               {QString::fromUtf8("Tempo=0 s, passo=1e-07 s, passos internos=1, "
                                  "método=1"),
                "Total de passos: 0. Passos na tabela: 0 ",
                QString::fromUtf8("Parâmetros inválidos"),
                QString::fromUtf8("Tempo final inválido: abc (deve ser um número positivo)")});
  }
  void runUsesTheAppliedValues() {
    QFETCH(AnalysisDialogTexts, typed);
    QFETCH(QStringList, expected);
    TForm2& form2 = *windows->form2;
    whenDialogShown(form2, [&] {
      fillIn(form2, typed);
      QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
    });
    bool success = runThroughTheWindow(*windows->form1, netlist);
    QStringList lines = textLines(windows->form1->log());
    int asked = lines.indexOf(QString::fromUtf8("Linha de comando não encontrada"));
    // indexOf gives -1 for a missing line, which would make the slice below start at the top of
    // the log.
    QVERIFY(asked > 0);
    // Compares a contiguous slice, so no other line may come between the dialog's message, the
    // confirmation and the expected lines.
    QCOMPARE(lines.mid(asked + 1, 1 + expected.size()),
             QStringList({QString::fromUtf8("Parâmetros de análise dados")}) + expected);
    // The rows carry no success column; a row expects failure exactly when its lines include the
    // one for invalid parameters.
    QCOMPARE(success, !expected.contains(QString::fromUtf8("Parâmetros inválidos")));
    QCOMPARE(QFile::exists(folder().filePath("divisor.tab")), success);
    QVERIFY(!form2.isVisible());
  }

  void secondRunOffersTheValuesAppliedTheFirstTime() {
    TForm2& form2 = *windows->form2;
    whenDialogShown(form2, [&] {
      fillIn(form2, AnalysisDialogTexts{"3e-7", "1e-7", "3", 1});
      QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
    });
    QVERIFY(runThroughTheWindow(*windows->form1, netlist));
    AnalysisDialogTexts offered;
    whenDialogShown(form2, [&] {
      // Read from the controls while the dialog is open for the second time, before anything is
      // typed. The method becomes -1 unless item 1 is still selected, so a lost choice fails the
      // comparison with 1.
      offered = AnalysisDialogTexts{control<QLineEdit>(form2, "Etempo")->text().toStdString(),
                                    control<QLineEdit>(form2, "Epasso")->text().toStdString(),
                                    control<QLineEdit>(form2, "Einterno")->text().toStdString(),
                                    metodoItems(form2).at(1)->isChecked() ? 1 : -1};
      QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
    });
    QVERIFY(runThroughTheWindow(*windows->form1, netlist));
    QCOMPARE(offered.tempo, std::string("3e-7"));
    QCOMPARE(offered.passo, std::string("1e-7"));
    QCOMPARE(offered.interno, std::string("3"));
    QCOMPARE(offered.metodo, 1);
    QString used = QString::fromUtf8("Tempo=3e-07 s, passo=1e-07 s, passos internos=3, método=2");
    // Two occurrences show that the second run used the same values and that the log still holds
    // the lines of the first.
    QCOMPARE(textLines(windows->form1->log()).count(used), 2);
  }

  // While a run waits, Abrir, Reanalisar and a dropped file start nothing; the run goes on.
  void commandsDuringTheWaitAreRefused() {
    TForm1& form1 = *windows->form1;
    auto dialog = std::make_unique<AnsweringOpenDialog>();
    // The reference is taken before ownership moves to the form, so that the count of times it was
    // shown can be read at the end.
    AnsweringOpenDialog& openDialog = *dialog;
    dialog->answer = netlist;
    form1.setOpenDialog(std::move(dialog));
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QString other = writeFile(folder().filePath("outro.net"), netlistWithoutCommand);

    // Tries all three ways of starting a run while one is waiting, then presses Aplicar, without
    // which the waiting run would not end.
    whenDialogShown(*windows->form2, [&] {
      form1.findChild<QAction*>("Abrir1")->trigger();
      form1.findChild<QAction*>("Reanalisar1")->trigger();
      dropFile(form1, other);
      QTest::mouseClick(control<QPushButton>(*windows->form2, "Button1"), Qt::LeftButton);
    });
    form1.findChild<QAction*>("Abrir1")->trigger();  // the run that waits
    QVERIFY(waitForRunEnd(form1));
    // The dialog was opened for the outer command only; the Abrir triggered during the wait must
    // be refused before it asks for a file.
    QCOMPARE(openDialog.shown, 1);
    QCOMPARE(form1.currentNetlistName(), netlist);
    QVERIFY(!program->app.runActive);
    QStringList lines = textLines(form1.log());
    const char* waiting = " ignorado: uma análise está esperando os parâmetros do diálogo Análise.";
    // Listed in the order the commands are tried above, which is the order their lines must have
    // in the log.
    QStringList refused = {QString::fromUtf8("Comando Abrir") + QString::fromUtf8(waiting),
                           QString::fromUtf8("Comando Reanalisar") + QString::fromUtf8(waiting),
                           QString::fromUtf8("Arquivo arrastado") + QString::fromUtf8(waiting)};
    int asked = lines.indexOf(QString::fromUtf8("Linha de comando não encontrada"));
    QVERIFY(asked > 0);
    // Four lines: the three refusals and then the confirmation, with nothing between them and the
    // dialog's message.
    QCOMPARE(lines.mid(asked + 1, 4),
             refused + QStringList({QString::fromUtf8("Parâmetros de análise dados")}));
    QCOMPARE(lines.filter(QString::fromUtf8("Lendo netlist")).size(), 1);
    QCOMPARE(lines.last(), QString::fromUtf8("Terminado com sucesso. Resultados salvos em %1.")
                               .arg(folder().filePath("divisor.tab")));
    // A table beside the dropped netlist would mean that it had been analysed after all, perhaps
    // once the first run was over.
    QVERIFY(!QFile::exists(folder().filePath("outro.tab")));
  }

 private:
  QTemporaryDir& folder() { return *folderOfTest; }
  std::unique_ptr<Program> program;
  // Declared after the program, so that even without cleanup the windows are destroyed before the
  // program they refer to.
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<QTemporaryDir> folderOfTest;  // a fresh one for every test
  QString netlist;
};

TRANZEL_UI_TEST_MAIN(TestAnalysisDialog)

#include "tst_analysis_dialog.moc"
