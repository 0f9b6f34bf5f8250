// Qt's own texts in the program's Portuguese: with the desktop program's set-up, Qt's standard
// buttons, the file dialogs and the text areas' context menu speak Brazilian Portuguese, the two
// file dialogs are Qt's own with their titles.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/program.h"
#include "app/qt/application_setup.h"
#include "app/qt/open_dialog.h"
#include "plot/qt/table_selection_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// What a shown file dialog says: its title, whether it is Qt's own, its "Look in" label and the
// texts of its buttons.
struct DialogTexts {
  QString title;
  bool qtOwn = false;
  QString lookIn;
  QStringList buttons;
};

// Reads the texts of the file dialog that comes up next, then cancels it.
void readAndCancelNextFileDialog(DialogTexts& texts) {
  whenModalShown([&texts](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog) {
      texts.title = dialog->windowTitle();
      texts.qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
      if (auto* label = dialog->findChild<QLabel*>("lookInLabel")) texts.lookIn = label->text();
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        texts.buttons << button->text();
    }
    modal->close();
  });
}

}  // namespace

class TestPortuguese : public QObject {
  Q_OBJECT

 private slots:
  void standardButtonsArePortuguese_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << "Abrir";
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Salvar";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fechar";
  }
  void standardButtonsArePortuguese() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QDialogButtonBox box(static_cast<QDialogButtonBox::StandardButton>(button));
    QCOMPARE(box.button(static_cast<QDialogButtonBox::StandardButton>(button))->text(), text);
  }

  // The log's and the lists' right-click menu.
  void textAreaContextMenuIsPortuguese() {
    QPlainTextEdit memo;
    memo.setPlainText("texto");
    std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text().section('\t', 0, 0);
    QVERIFY2(texts.contains("&Copiar"), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("Selecionar tudo"), qPrintable(texts.join('|')));
  }

  void netlistDialogIsQtsOwnTitledAbrirNetlist() {
    DialogTexts texts;
    readAndCancelNextFileDialog(texts);
    FileOpenDialog openDialog1;
    QString name = "teste.net";
    QVERIFY(!openDialog1.execute(nullptr, name));
    QCOMPARE(texts.title, utf8("Abrir netlist"));
    QVERIFY(texts.qtOwn);
    QCOMPARE(texts.lookIn, utf8("Procurar em:"));
    QVERIFY2(texts.buttons.contains("&Abrir") && texts.buttons.contains("Cancelar"),
             qPrintable(texts.buttons.join('|')));
  }

  void tableDialogOfProcurarIsQtsOwnTitledAbrirTabela() {
    auto program = makeProgram();
    TForm3 form3(program->plot, program->log);
    form3.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    DialogTexts texts;
    readAndCancelNextFileDialog(texts);
    QTest::mouseClick(form3.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(texts.title, utf8("Abrir tabela"));
    QVERIFY(texts.qtOwn);
    QCOMPARE(texts.lookIn, utf8("Procurar em:"));
  }
};

int main(int argc, char** argv) {
  return runWindowTests<TestPortuguese>(argc, argv, [](int, char**) -> std::optional<int> {
    setUpApplication(*qApp);
    return std::nullopt;
  });
}

#include "tst_portuguese.moc"
