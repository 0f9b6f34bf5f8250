// The netlist editor beside the main window: its colours as the reader reads each line (every
// letter's line form of the instructions among them), the line forms filled with Tab, F5's save
// and run, the marks a run leaves in the margin, the jump from a line of the log, the tooltip of a
// line, the questions before unsaved changes are lost, the file followed on disk, line ends and
// encodings kept, find and replace, and the completion of node names.
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/instructions_text.h"
#include "app/program.h"
#include "app/qt/memo_log_sink.h"
#include "app/qt/program_windows.h"
#include "editor/line_forms.h"
#include "editor/qt/find_bar.h"
#include "editor/qt/log_jumps.h"
#include "editor/qt/netlist_edit.h"
#include "editor/qt/netlist_editor_window.h"
#include "editor/qt/netlist_highlighter.h"
#include "editor/qt/save_dialog.h"
#include "tests/ui/ui_test_support.h"

namespace {

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

class AnsweringSaveDialog : public SaveDialog {
 public:
  bool execute(QWidget*, QString& fileName) override {
    ++shown;
    if (answer.isEmpty()) return false;
    fileName = answer;
    return true;
  }
  QString answer;
  int shown = 0;
};

QByteArray fileContents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// Answers the next message box with the button of that text.
void answerWith(const char* buttonText) {
  const QString wanted = QString::fromUtf8(buttonText);
  whenModalShown([wanted](QWidget* modal) {
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == wanted) {
        button->click();
        return;
      }
    }
    qWarning("no button %s", qPrintable(wanted));
  });
}

// The spans of a line as "text/kind" words ("R1/name a/node"), a text holding blanks of its own.
std::vector<std::pair<QString, SpanKind>> expectedSpans(const QString& spans) {
  static const std::pair<const char*, SpanKind> kinds[] = {
      {"title", SpanKind::title},       {"name", SpanKind::name},
      {"node", SpanKind::node},         {"number", SpanKind::number},
      {"word", SpanKind::word},         {"waveform", SpanKind::waveform},
      {"paren", SpanKind::parenthesis}, {"marker", SpanKind::marker},
      {"command", SpanKind::command},   {"comment", SpanKind::comment},
      {"unread", SpanKind::unread}};
  std::vector<std::pair<QString, SpanKind>> result;
  QString text;
  for (const QString& word : spans.split(' ')) {
    text += (text.isEmpty() ? "" : " ") + word;
    const qsizetype slash = text.lastIndexOf('/');
    for (const auto& [name, kind] : kinds) {
      if (slash >= 0 && text.mid(slash + 1) == name) {
        result.push_back({text.left(slash), kind});
        text.clear();
        break;
      }
    }
  }
  if (!text.isEmpty()) qFatal("no kind in %s", qPrintable(text));
  return result;
}

// A line form filled in: each placeholder by its value in order; an optional group whose values
// are all "-" is left out.
QString filled(const LineForm& form, const QStringList& values) {
  std::string text = form.text;
  std::vector<bool> dropped(form.groups.size(), true);
  for (size_t i = 0; i < form.placeholders.size(); ++i)
    if (form.placeholders[i].group >= 0 && values.value(static_cast<int>(i)) != "-")
      dropped[static_cast<size_t>(form.placeholders[i].group)] = false;
  // From the end, so that the offsets before stay.
  std::vector<std::pair<size_t, size_t>> cuts;
  for (size_t i = 0; i < form.placeholders.size(); ++i) {
    const Placeholder& p = form.placeholders[i];
    if (p.group >= 0 && dropped[static_cast<size_t>(p.group)]) continue;
    cuts.push_back({p.start, i});
  }
  for (size_t g = 0; g < form.groups.size(); ++g)
    if (dropped[g]) cuts.push_back({form.groups[g].start, form.placeholders.size() + g});
  std::sort(cuts.rbegin(), cuts.rend());
  for (const auto& [start, which] : cuts) {
    if (which < form.placeholders.size())
      text.replace(start, form.placeholders[which].length,
                   values.value(static_cast<int>(which)).toStdString());
    else
      text.erase(start, form.groups[which - form.placeholders.size()].length);
  }
  return QString::fromStdString(text);
}

}  // namespace

class TestNetlistEditor : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Program> program;
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<CurrentFolder> inFolder;
  AnsweringOpenDialog* openDialog = nullptr;
  AnsweringSaveDialog* saveDialog = nullptr;

  TForm1& form1() { return *windows->form1; }
  NetlistEditorWindow& editor() { return form1().netlistEditor(); }
  NetlistEdit& edit() { return editor().edit(); }
  QString path(const char* name) { return folder->filePath(name); }
  QStringList logLines() {
    form1().logSink().flush();
    return textLines(form1().log());
  }
  QAction* editorItem(const char* name) { return editor().findChild<QAction*>(name); }
  QAction* mainItem(const char* name) { return form1().findChild<QAction*>(name); }
  // The netlist written and open in the editor.
  void editFile(const char* name, const QByteArray& contents) {
    writeFile(path(name), contents);
    editor().editNetlist(path(name));
    QVERIFY(editor().isVisible());
    QCOMPARE(editor().netlistPath(), path(name));
  }
  void typeAtEndOfLine(int line, const QString& text) {
    edit().goToLine(line);
    QTextCursor cursor = edit().textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(text);
    edit().setTextCursor(cursor);
  }
  // The middle of the start of a line of a text area, in its viewport's coordinates.
  static QPoint pointOfLine(QPlainTextEdit& text, int block, int column = 0) {
    QTextCursor cursor(text.document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    return text.cursorRect(cursor).center() + QPoint(2, 0);
  }
  // The format the highlighter gave position column of a block.
  static QTextCharFormat formatAt(const QTextBlock& block, int column) {
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
      if (column >= range.start && column < range.start + range.length) return range.format;
    return QTextCharFormat();
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    forgetSettings();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    inFolder = std::make_unique<CurrentFolder>(folder->path());
    program = makeProgram();
    windows = std::make_unique<ProgramWindows>(*program);
    auto open = std::make_unique<AnsweringOpenDialog>();
    openDialog = open.get();
    form1().setOpenDialog(std::move(open));
    auto save = std::make_unique<AnsweringSaveDialog>();
    saveDialog = save.get();
    editor().setSaveDialog(std::move(save));
  }
  void cleanup() {
    // Nothing asks when the windows go.
    if (windows) editor().edit().document()->setModified(false);
    windows.reset();
    program.reset();
    inFolder.reset();
    folder.reset();
  }

  // Every letter's line form of the instructions, filled in, coloured field by field as the
  // reader reads it: the ranges of the block's formats, not pixels.
  void highlighterColoursEveryLineFormAsTheReaderReadsIt_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("spans");
    auto row = [](const char* start, QStringList values, const char* spans) {
      QTest::newRow(start) << QString(start) << values << utf8(spans);
    };
    row("R", {"1", "a", "b", "4.7k"}, "R1/name a/node b/node 4.7k/number");
    row("G", {"1", "a", "0", "b", "0", "1m"}, "G1/name a/node 0/node b/node 0/node 1m/number");
    row("E", {"1", "a", "0", "b", "0", "10"}, "E1/name a/node 0/node b/node 0/node 10/number");
    row("F", {"1", "a", "0", "b", "0", "2"}, "F1/name a/node 0/node b/node 0/node 2/number");
    row("H", {"1", "a", "0", "b", "0", "1k"}, "H1/name a/node 0/node b/node 0/node 1k/number");
    row("I", {"1", "a", "0", "DC 1m"}, "I1/name a/node 0/node D/waveform C/waveform 1m/number");
    row("V", {"1", "a", "0", "SIN (0 1 1k 0 0 0 10)"},
        "V1/name a/node 0/node S/waveform IN/waveform (/paren 0/number 1/number 1k/number "
        "0/number 0/number 0/number 10/number )/paren");
    row("C", {"1", "a", "0", "1u", "2"}, "C1/name a/node 0/node 1u/number IC=/marker 2/number");
    row("L", {"1", "a", "0", "1m", "-"}, "L1/name a/node 0/node 1m/number");
    row("D", {"1", "a", "0", "-", "-"}, "D1/name a/node 0/node");
    row("Q", {"1", "c", "b", "e", "NPN", "-", "-", "-", "-", "-", "-"},
        "Q1/name c/node b/node e/node NPN/word");
    row("O", {"1", "s", "0", "0", "e"}, "O1/name s/node 0/node 0/node e/node");
    row("M", {"1", "d", "g", "s", "0", "NMOS", "1u", "10u", "-", "-", "-"},
        "M1/name d/node g/node s/node 0/node NMOS/word L=/marker 1u/number W=/marker 10u/number");
    row("X", {"1", "a", "0", "1m", "0.5"}, "X1/name a/node 0/node 1m/number IC=/marker 0.5/number");
    row("K", {"1", "L1", "L2", "0.9"}, "K1/name L1/word L2/word 0.9/number");
    row("S", {"1", "a", "b", "c", "0", "1", "0", "2.5"},
        "S1/name a/node b/node c/node 0/node 1/number 0/number 2.5/number");
    row("N", {"1", "a", "0", "-1 -1m 0 0 1 1m 2 10m"},
        "N1/name a/node 0/node -1/number -1m/number 0/number 0/number 1/number 1m/number "
        "2/number 10m/number");
    row("B", {"1", "a", "0", "c", "0", "1e-7", "-"},
        "B1/name a/node 0/node c/node 0/node 1e-7/number");
    row("*", {" um comentário"}, "* um comentário/comment");
    row(".TRAN", {"1m", "1u", "TRAP", "10"},
        ".TRAN/command 1m/number 1u/number TRAP/word 10/number");
  }
  void highlighterColoursEveryLineFormAsTheReaderReadsIt() {
    QFETCH(QString, start);
    QFETCH(QStringList, values);
    QFETCH(QString, spans);
    const LineForms forms = lineFormsOf(instructionLines, instructionLineCount);
    const LineForm* form = nullptr;
    for (const LineForm& candidate : forms.lines)
      if (QString::fromStdString(candidate.text).startsWith(start)) form = &candidate;
    QVERIFY(form);
    // The couplings' inductors come first.
    const QString before = start == "K" ? "L1 a 0 1m\nL2 b 0 1m\n" : "";
    const QString line = filled(*form, values);
    edit().setPlainText("titulo\n" + before + line + "\n");
    const QTextBlock block = edit().document()->findBlockByNumber(before.count('\n') + 1);
    QCOMPARE(block.text(), line);
    const char letter = line[0].toUpper().toLatin1();
    // Each expected span in order along the line, and nothing coloured between them.
    int from = 0;
    std::vector<bool> covered(static_cast<size_t>(line.size()), false);
    for (const auto& [text, kind] : expectedSpans(spans)) {
      const QString expected = text;
      const int at = static_cast<int>(line.indexOf(text, from));
      QVERIFY2(at >= 0, qPrintable(expected));
      const QTextCharFormat wanted = NetlistHighlighter::formatOf(kind, letter);
      for (int i = at; i < at + text.size(); ++i) {
        const QTextCharFormat got = formatAt(block, i);
        QVERIFY2(got.foreground() == wanted.foreground() && got.fontWeight() == wanted.fontWeight(),
                 qPrintable(QString("%1 at %2").arg(expected).arg(i)));
        covered[static_cast<size_t>(i)] = true;
      }
      from = at + static_cast<int>(text.size());
    }
    for (int i = 0; i < line.size(); ++i)
      if (!covered[static_cast<size_t>(i)] && !line[i].isSpace())
        QVERIFY2(!formatAt(block, i).hasProperty(QTextFormat::ForegroundBrush),
                 qPrintable(QString("coloured at %1").arg(i)));
  }

  // A word the reader refuses is underlined in red as it is typed, a word it warns about in
  // amber; mended, the underline goes.
  void refusedAndWarnedWordsAreUnderlinedAsTyped() {
    edit().setPlainText("titulo\nC1 a 0 1F\nR1 a b 4k");
    QTest::keyClicks(&edit(), "7");  // the cursor stands at the start: "7titulo"
    edit().moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit(), "7");
    const QTextBlock resistor = edit().document()->findBlockByNumber(2);
    QCOMPARE(resistor.text(), QString("R1 a b 4k7"));
    QTextCharFormat word = formatAt(resistor, 8);
    QCOMPARE(word.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(word.underlineColor(), NetlistHighlighter::underlineOf(MessageKind::refusal));
    const QTextCharFormat femto = formatAt(edit().document()->findBlockByNumber(1), 7);
    QCOMPARE(femto.underlineColor(), NetlistHighlighter::underlineOf(MessageKind::warning));
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 2, 8)), utf8("Número mal escrito: 4k7"));
    QTest::keyClick(&edit(), Qt::Key_Backspace);
    QTest::keyClick(&edit(), Qt::Key_Backspace);
    QTest::keyClicks(&edit(), "7k");
    QCOMPARE(formatAt(edit().document()->findBlockByNumber(2), 8).underlineStyle(),
             QTextCharFormat::NoUnderline);
  }

  // A line changed below an inductor's: the coupling that names it is read again and coloured.
  void aChangeColoursTheLinesItChangesTheReadingOf() {
    edit().setPlainText("titulo\nL9 a 0 1m\nL2 b 0 1m\nK1 L1 L2 0.5\n");
    QTRY_COMPARE(formatAt(edit().document()->findBlockByNumber(3), 3).underlineColor(),
                 NetlistHighlighter::underlineOf(MessageKind::refusal));
    edit().goToLine(2);
    QTest::keyClick(&edit(), Qt::Key_Delete);
    QTest::keyClick(&edit(), Qt::Key_Delete);
    QTest::keyClicks(&edit(), "L1");
    QTRY_COMPARE(formatAt(edit().document()->findBlockByNumber(3), 3).underlineStyle(),
                 QTextCharFormat::NoUnderline);
  }

  // Inserir puts a form on a line of its own, its first placeholder selected; Tab goes to the
  // next, and an optional part left unfilled goes once Tab passes the last.
  void insertedFormsAreFilledWithTab() {
    edit().setPlainText("titulo\n");
    edit().moveCursor(QTextCursor::End);
    QAction* capacitor = editorItem("InserirC");
    QVERIFY(capacitor);
    capacitor->trigger();
    QCOMPARE(edit().textCursor().selectedText(), QString("<nome>"));
    for (const char* value : {"1", "a", "0", "1u"}) {
      QTest::keyClicks(&edit(), value);
      QTest::keyClick(&edit(), Qt::Key_Tab);
    }
    QCOMPARE(edit().textCursor().selectedText(), utf8("<tensão inicial>"));
    QTest::keyClick(&edit(), Qt::Key_Tab);
    QCOMPARE(edit().document()->findBlockByNumber(1).text(), QString("C1 a 0 1u"));
    // A source's type in place of its placeholder.
    editorItem("InserirV")->trigger();
    for (const char* value : {"1", "a", "0"}) {
      QTest::keyClicks(&edit(), value);
      QTest::keyClick(&edit(), Qt::Key_Tab);
    }
    QCOMPARE(edit().textCursor().selectedText(), utf8("<tipo de fonte>"));
    editorItem("InserirDC")->trigger();
    QCOMPARE(edit().textCursor().selectedText(), utf8("<valor>"));
    QTest::keyClicks(&edit(), "5");
    QTest::keyClick(&edit(), Qt::Key_Tab);
    QCOMPARE(edit().document()->findBlockByNumber(2).text(), QString("V1 a 0 DC 5"));
    QCOMPARE(edit().reading().lines[2].echo, std::string("V1 a 0 D (5 0 0 0 0 0 0 0)"));
  }

  // Salvar e analisar (F5, Ctrl+R) saves the netlist and the main window runs it.
  void f5SavesAndRuns() {
    editFile("rc.net", "RC\nV1 a 0 DC 1\nR1 a b 1k\nC1 b 0 1u\n.TRAN 1m 10u BE 1\n");
    QAction* run = editorItem("Salvareanalisar2");
    QCOMPARE(run->shortcuts(), QList<QKeySequence>({QKeySequence("F5"), QKeySequence("Ctrl+R")}));
    typeAtEndOfLine(3, "ohm");
    QVERIFY(editor().hasUnsavedChanges());
    const qsizetype before = logLines().size();
    editor().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor()));
    QTest::keyClick(&edit(), Qt::Key_F5);
    QVERIFY(!editor().hasUnsavedChanges());
    QCOMPARE(fileContents(path("rc.net")),
             QByteArray("RC\nV1 a 0 DC 1\nR1 a b 1kohm\nC1 b 0 1u\n.TRAN 1m 10u BE 1\n"));
    QVERIFY(waitForRunEnd(form1()));
    const QStringList after = logLines().mid(before);
    QVERIFY(after.contains("R1 a b 1000"));
    QCOMPARE(after.last(),
             utf8("Terminado com sucesso. Resultados salvos em %1.").arg(path("rc.tab")));
  }

  // A new netlist is named on its first save and becomes the current one.
  void aNewNetlistIsNamedOnItsFirstSave() {
    mainItem("Novonetlist1")->trigger();
    QVERIFY(editor().isVisible());
    QVERIFY(editor().netlistPath().isEmpty());
    saveDialog->answer = path("novo.net");
    editorItem("Salvareanalisar2")->trigger();
    QCOMPARE(saveDialog->shown, 1);
    QVERIFY(waitForRunEnd(form1()));
    QCOMPARE(form1().currentNetlistName(), path("novo.net"));
    QVERIFY(logLines().last().startsWith(utf8("Terminado com sucesso")));
    QCOMPARE(editor().windowTitle(), utf8("novo.net[*] — Editor de netlist"));
  }

  // After a run, the lines the log located are marked, errors and warnings apart, each with its
  // message; the cursor goes to the first error; the next run's marks replace them.
  void aRunMarksTheLinesItsLogLocated() {
    editFile("erros.net",
             "erros\nC1 a 0 1F\nR1 a b 4.7 k\nR2 b 0 4k7\nR3 b 0 1\n.TRAN 1e-6 1e-7 BE 1\n");
    editorItem("Salvareanalisar2")->trigger();
    QVERIFY(waitForRunEnd(form1()));
    QCOMPARE(edit().runMarksOf(2).size(), size_t(1));
    QCOMPARE(edit().runMarksOf(2)[0].kind, MarkKind::warning);
    QCOMPARE(edit().runMarksOf(3)[0].kind, MarkKind::warning);
    QCOMPARE(edit().runMarksOf(4)[0].kind, MarkKind::error);
    QCOMPARE(edit().runMarksOf(4)[0].message, std::string("Número mal escrito: 4k7"));
    QVERIFY(edit().runMarksOf(5).empty());
    QCOMPARE(edit().textCursor().blockNumber(), 3);
    const int y =
        edit().cursorRect(QTextCursor(edit().document()->findBlockByNumber(2))).center().y();
    QCOMPARE(edit().marginToolTipAt(y),
             utf8("Aviso: texto ignorado no fim da linha 3: k\no sufixo deve vir junto do "
                  "número: 4.7k"));
    // Mended: the marks go with the next run.
    edit().goToLine(4);
    QTextCursor cursor = edit().textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    cursor.insertText(".7k");
    editorItem("Salvareanalisar2")->trigger();
    QVERIFY(waitForRunEnd(form1()));
    QVERIFY(edit().runMarksOf(4).empty());
    QCOMPARE(edit().runMarksOf(2).size(), size_t(1));
  }

  // A click on a location line of the log, on the message before it or on an element's echo shows
  // its line in the editor, opening the editor when it is closed.
  void aClickOnTheLogJumpsToTheLine() {
    editFile("salto.net", "salto\nV1 a 0 DC 1\nR1 a b 1k\nR2 b 0 4k7\n");
    form1().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1()));
    editorItem("Salvareanalisar2")->trigger();
    QVERIFY(waitForRunEnd(form1()));
    editor().close();
    LogJumps* jumps = form1().findChild<LogJumps*>();
    QVERIFY(jumps);
    {
      QString netlist;
      int line = 0;
      QVERIFY(jumps->pointedAt(
          static_cast<int>(logLines().lastIndexOf(utf8("Linha 4 do netlist: R2 b 0 4k7"))), netlist,
          line));
      QCOMPARE(line, 4);
      QCOMPARE(netlist, path("salto.net"));
    }
    QVERIFY(!editor().isVisible());
    QPlainTextEdit& log = form1().log();
    const QStringList lines = logLines();
    auto click = [&](const QString& line) {
      const int block = static_cast<int>(lines.lastIndexOf(line));
      QVERIFY2(block >= 0, qPrintable(line));
      edit().goToLine(1);
      QTest::mouseClick(log.viewport(), Qt::LeftButton, Qt::NoModifier, pointOfLine(log, block));
    };
    click(utf8("Linha 4 do netlist: R2 b 0 4k7"));
    QVERIFY(editor().isVisible());
    QCOMPARE(edit().textCursor().blockNumber(), 3);
    click(utf8("Número mal escrito: 4k7"));
    QCOMPARE(edit().textCursor().blockNumber(), 3);
    click("R1 a b 1000");
    QCOMPARE(edit().textCursor().blockNumber(), 2);
    click("V1 a 0 D (1 0 0 0 0 0 0 0)");
    QCOMPARE(edit().textCursor().blockNumber(), 1);
    // A line that points at nothing leaves the cursor where it is.
    click(utf8("Lendo netlist %1:").arg(path("salto.net")));
    QCOMPARE(edit().textCursor().blockNumber(), 0);
  }

  // The tooltip over an element line tells how the reader read it; over a word it refuses, why.
  void theTooltipTellsHowTheLineWasRead() {
    edit().setPlainText(
        "titulo\nR1 in out 4k7\nR2 in out 4.7k\nV1 in 0 SIN (0 1\n  1k 0 0 0 10)\n"
        "* só um comentário\n");
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 2, 1)), utf8("Lido como: R2 in out 4700"));
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 1, 11)), utf8("Número mal escrito: 4k7"));
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 1, 1)), utf8("Número mal escrito: 4k7"));
    // A line that holds the rest of an element's fields tells of that element.
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 4, 3)),
             utf8("Lido como: V1 in 0 S (0 1 1000 0 0 0 10 0)"));
    QCOMPARE(edit().toolTipAt(pointOfLine(edit(), 5, 3)), QString());
  }

  // Unsaved changes ask before they are lost: Cancelar leaves everything as it was, Descartar
  // goes on without them, Salvar writes them first.
  void unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    for (const char* command : {"Fechar", "Abrir", "Abrir recente", "Novo netlist"})
      for (const char* answer : {"Cancelar", "Descartar", "Salvar"})
        QTest::newRow(qPrintable(QString("%1, %2").arg(command, answer)))
            << QString(command) << QString(answer);
  }
  void unsavedChangesAreAskedAbout() {
    QFETCH(QString, command);
    QFETCH(QString, answer);
    const QByteArray original = "um\nR1 a 0 1\n.TRAN 1e-6 1e-7 BE 1\n";
    writeFile(path("outro.net"), "outro\nR9 a 0 9\n.TRAN 1e-6 1e-7 BE 1\n");
    openDialog->answer = path("outro.net");
    mainItem("Abrir1")->trigger();  // in Abrir recente
    QVERIFY(waitForRunEnd(form1()));
    editFile("um.net", original);
    openDialog->answer = path("outro.net");
    typeAtEndOfLine(2, "0");
    QVERIFY(editor().hasUnsavedChanges());
    answerWith(answer.toUtf8().constData());
    if (command == "Fechar") {
      editorItem("Fechar2")->trigger();
    } else if (command == "Abrir") {
      mainItem("Abrir1")->trigger();
    } else if (command == "Abrir recente") {
      QAction* recent = nullptr;
      for (QAction* entry : form1().findChild<QMenu*>("Abrirrecente1")->actions())
        if (entry->text() == QDir::toNativeSeparators(path("outro.net"))) recent = entry;
      QVERIFY(recent);
      recent->trigger();
    } else {
      mainItem("Novonetlist1")->trigger();
    }
    QVERIFY(waitForRunEnd(form1()));
    const QByteArray onDisk = fileContents(path("um.net"));
    if (answer == "Cancelar") {
      QVERIFY(editor().hasUnsavedChanges());
      QCOMPARE(editor().netlistPath(), path("um.net"));
      QCOMPARE(edit().document()->findBlockByNumber(1).text(), QString("R1 a 0 10"));
      QCOMPARE(onDisk, original);
      QVERIFY(editor().isVisible());
      return;
    }
    QCOMPARE(onDisk,
             answer == "Salvar" ? QByteArray("um\nR1 a 0 10\n.TRAN 1e-6 1e-7 BE 1\n") : original);
    QVERIFY(!editor().hasUnsavedChanges());
    if (command == "Fechar") QVERIFY(!editor().isVisible());
    if (command == "Abrir" || command == "Abrir recente")
      QCOMPARE(editor().netlistPath(), path("outro.net"));
    if (command == "Novo netlist") QVERIFY(editor().netlistPath().isEmpty());
  }

  // Sair and the main window's closing ask too, in a child process, since going on ends it: it
  // ends with status 0 but after Cancelar.
  void endingTheProgramAsksAboutUnsavedChanges_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    for (const char* how : {"sair", "close"})
      for (const char* answer : {"Cancelar", "Descartar", "Salvar"})
        QTest::newRow(qPrintable(QString("%1, %2").arg(how, answer)))
            << QString(how) << QString(answer);
  }
  void endingTheProgramAsksAboutUnsavedChanges() {
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QProcess child;
    child.setWorkingDirectory(folder->path());
    child.start(QCoreApplication::applicationFilePath(), {"--end-with-changes", how, answer});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(output.contains("alterado\n"), output.constData());
    QCOMPARE(child.exitCode(), answer == "Cancelar" ? 3 : 0);
    QCOMPARE(fileContents(path("fim.net")),
             answer == "Salvar" ? QByteArray("fim\nR1 a 0 10\n") : QByteArray("fim\nR1 a 0 1\n"));
  }

  // A file changed on disk: followed at once when the editor has no changes of its own, asked
  // about when it has; the answer Manter is not asked again for the same version.
  void aFileChangedOnDiskIsFollowed() {
    editFile("disco.net", "disco\nR1 a 0 1\n");
    writeFile(path("disco.net"), "disco\nR1 a 0 2\n");
    QTRY_COMPARE(edit().document()->findBlockByNumber(1).text(), QString("R1 a 0 2"));
    QVERIFY(!editor().hasUnsavedChanges());
    QVERIFY(logLines().last().endsWith(utf8("mudou no disco e foi recarregado no editor")));
    typeAtEndOfLine(2, "0");
    answerWith("Manter");
    writeFile(path("disco.net"), "disco\nR1 a 0 3\n");
    QTest::qWait(800);
    QCOMPARE(edit().document()->findBlockByNumber(1).text(), QString("R1 a 0 20"));
    answerWith("Recarregar");
    writeFile(path("disco.net"), "disco\nR1 a 0 4\n");
    QTRY_COMPARE(edit().document()->findBlockByNumber(1).text(), QString("R1 a 0 4"));
    // The reload is a step that Ctrl+Z undoes.
    edit().undo();
    QCOMPARE(edit().document()->findBlockByNumber(1).text(), QString("R1 a 0 20"));
  }

  // Saved with the line ends the file had, and with its byte order mark; a file not in UTF-8 is
  // read whole and saved in UTF-8, which the log says.
  void lineEndsAndEncodingsAreKept() {
    editFile("crlf.net", "\xEF\xBB\xBFt\r\nR1 a 0 1\r\n");
    typeAtEndOfLine(2, "0");
    QVERIFY(editor().save());
    QCOMPARE(fileContents(path("crlf.net")), QByteArray("\xEF\xBB\xBFt\r\nR1 a 0 10\r\n"));
    editFile("latin1.net", "Resist\xEAncia\rR1 a 0 1\r");
    QVERIFY(logLines().contains(
        utf8("O netlist %1 não está em UTF-8: o editor o leu como Latin-1 e o salvará em UTF-8")
            .arg(path("latin1.net"))));
    QCOMPARE(edit().document()->firstBlock().text(), utf8("Resistência"));
    QVERIFY(editor().save());
    QCOMPARE(fileContents(path("latin1.net")), QByteArray("Resist\xC3\xAAncia\rR1 a 0 1\r"));
    // UTF-16, which a run refuses, with its byte order mark or without.
    const QByteArray utf16(
        "t\0\xEA\0\n\0R\0"
        "1\0 \0a\0 \0"
        "0\0 \0"
        "1\0\n\0",
        24);
    for (const char* name : {"bom16.net", "le16.net"}) {
      const QString file = path(name);
      editFile(name,
               (QString(name) == "bom16.net" ? QByteArray("\xFF\xFE") : QByteArray()) + utf16);
      QCOMPARE(edit().toPlainText(), utf8("tê\nR1 a 0 1\n"));
      QVERIFY(logLines().contains(
          utf8("O netlist %1 está em UTF-16: o editor o salvará em UTF-8").arg(file)));
      QVERIFY(editor().save());
      QCOMPARE(fileContents(file), QByteArray("t\xC3\xAA\nR1 a 0 1\n"));
    }
  }

  // With Reanalisar ao salvar checked, a save in the editor runs the netlist again.
  void reanalisarAoSalvarRunsAfterTheEditorsSave() {
    writeFile(path("salvar.net"), "salvar\nV1 a 0 DC 1\nR1 a 0 1\n.TRAN 1e-6 1e-7 BE 1\n");
    openDialog->answer = path("salvar.net");
    mainItem("Abrir1")->trigger();
    QVERIFY(waitForRunEnd(form1()));
    mainItem("Editarnetlist1")->trigger();
    QCOMPARE(editor().netlistPath(), path("salvar.net"));
    mainItem("Reanalisaraosalvar1")->setChecked(true);
    const qsizetype before = logLines().size();
    typeAtEndOfLine(3, "0");
    QVERIFY(editor().save());
    QTRY_VERIFY_WITH_TIMEOUT(logLines().mid(before).contains("R1 a 0 10"), 10000);
    QVERIFY(waitForRunEnd(form1()));
    mainItem("Reanalisaraosalvar1")->setChecked(false);
  }

  // Find goes round the end; Substituir tudo is one step that Ctrl+Z undoes.
  void findAndReplace() {
    editor().show();
    edit().setPlainText("t\nR1 a b 1\nR2 b c 1\nR3 c 0 1\n");
    editorItem("Substituir2")->trigger();
    FindBar& bar = editor().findBar();
    QVERIFY(bar.isVisible());
    bar.findLine().setText(" b");
    edit().goToLine(4);
    QVERIFY(bar.findNext());
    QCOMPARE(edit().textCursor().blockNumber(), 1);
    bar.findLine().setText("R");
    bar.replaceLine().setText("Rx");
    QCOMPARE(bar.replaceAll(), 3);
    QCOMPARE(edit().document()->findBlockByNumber(3).text(), QString("Rx3 c 0 1"));
    edit().undo();
    QCOMPARE(edit().toPlainText(), QString("t\nR1 a b 1\nR2 b c 1\nR3 c 0 1\n"));
  }

  // Ctrl+Space offers the node names the netlist uses that begin with the word typed.
  void nodeNamesAreCompleted() {
    edit().setPlainText("t\nR1 entrada saida 1k\nC1 saida 0 1u\nR2 sa");
    edit().moveCursor(QTextCursor::End);
    editorItem("Completarno2")->trigger();
    QCompleter* completer = edit().completer();
    QCOMPARE(completer->completionCount(), 1);
    QCOMPARE(completer->currentCompletion(), QString("saida"));
    // Enter takes the first name offered.
    QVERIFY(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(edit().document()->lastBlock().text(), QString("R2 saida"));
  }
};

// The child of the test of the program's end: fim.net changed in the editor, then the program
// ended the way asked, the question answered as asked. Returns only when the program did not end.
int endWithChanges(const char* how, const char* answer) {
  writeFile("fim.net", "fim\nR1 a 0 1\n");
  auto program = makeProgram();
  ProgramWindows windows(*program);
  TForm1& form1 = *windows.form1;
  form1.show();
  NetlistEditorWindow& editor = form1.netlistEditor();
  editor.editNetlist(QDir::current().filePath("fim.net"));
  QTextCursor cursor(editor.edit().document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText("0");
  // Buffered, as standard output into a pipe is: only a flushing exit delivers it.
  fputs("alterado\n", stdout);
  answerWith(answer);
  if (strcmp(how, "sair") == 0)
    form1.findChild<QAction*>("Sair1")->trigger();
  else
    form1.close();
  fflush(stdout);
  return 3;
}

int main(int argc, char** argv) {
  return runWindowTests<TestNetlistEditor>(
      argc, argv, [](int argc, char** argv) -> std::optional<int> {
        if (argc == 4 && strcmp(argv[1], "--end-with-changes") == 0)
          return endWithChanges(argv[2], argv[3]);
        return std::nullopt;
      });
}
#include "tst_netlist_editor.moc"
