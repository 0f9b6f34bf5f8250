// The editor window: its menus, the netlist's file read and written, the questions before a change
// is lost, the watch over the file, and the run's marks.
#include "editor/qt/netlist_editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "base/file_replace.h"
#include "base/log.h"
#include "base/regular_file.h"
#include "base/utf8.h"
#include "circuit/line_spans.h"
#include "editor/netlist_template.h"
#include "editor/qt/find_bar.h"
#include "editor/qt/netlist_edit.h"
#include "editor/qt/save_dialog.h"
#include "editor/run_marks.h"

namespace {

// As a run refuses a netlist beyond it: no netlist comes near.
constexpr size_t maxEditedBytes = 8u << 20;
// Editors save by writing a new file and renaming it over the old one, often in several steps.
constexpr int settleMilliseconds = 300;

// The menu owns the action it returns. The caption goes through UTF-8 because some of them hold
// accented letters, as in "nó", and the object name is what code looking for the item can use
// whatever the caption says.
QAction* makeItem(QMenu* menu, const char* name, const char* caption,
                  QList<QKeySequence> shortcuts = {}) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(name);
  item->setShortcuts(shortcuts);
  return item;
}

// Gives the path as bytes for the %s of logLine. The array is a temporary, so its constData() is
// good only within the statement that calls this; don't keep the pointer.
QByteArray nameOf(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path));
}

}  // namespace

// The order of the steps matters: buildMenus reads forms and connects to text and finder, and
// startFromTemplate calls watchFile, which uses watcher, so all of these must exist before those
// calls.
NetlistEditorWindow::NetlistEditorWindow(Log& log, const char* const* instructionLines,
                                         int lineCount, QWidget* parent)
    : QMainWindow(parent), log(log), saveDialog(std::make_unique<FileSaveDialog>()) {
  setObjectName("EditorNetlist");
  forms = lineFormsOf(instructionLines, lineCount);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  text = new NetlistEdit(central);
  finder = new FindBar(*text, central);
  layout->addWidget(text, 1);
  layout->addWidget(finder);
  setCentralWidget(central);

  position = new QLabel(this);
  position->setObjectName("posicaoCursor");
  statusBar()->setObjectName("StatusBarEditor");
  statusBar()->addPermanentWidget(position);
  connect(text, &QPlainTextEdit::cursorPositionChanged, this, &NetlistEditorWindow::showPosition);
  // The document's modified flag drives the window's, so typing, undoing back to the saved text
  // and saving all update the mark in the title without further calls.
  connect(text->document(), &QTextDocument::modificationChanged, this,
          &NetlistEditorWindow::setWindowModified);

  buildMenus();

  watcher = new QFileSystemWatcher(this);
  settleTimer = new QTimer(this);
  settleTimer->setSingleShot(true);
  settleTimer->setInterval(settleMilliseconds);
  connect(watcher, &QFileSystemWatcher::fileChanged, this,
          &NetlistEditorWindow::fileMayHaveChanged);
  connect(watcher, &QFileSystemWatcher::directoryChanged, this,
          &NetlistEditorWindow::fileMayHaveChanged);
  connect(settleTimer, &QTimer::timeout, this, &NetlistEditorWindow::fileSettled);

  resize(640, 600);
  startFromTemplate(QString());
  showTitle();
  showPosition();
}

// Defined here and not in the header, where SaveDialog is only declared: the unique_ptr needs the
// complete type to delete it.
NetlistEditorWindow::~NetlistEditorWindow() = default;

void NetlistEditorWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QString::fromUtf8("Arquivo"));
  file->setObjectName("ArquivoEditor");
  QAction* fresh = makeItem(file, "Novonetlist2", "Novo netlist", {QKeySequence("Ctrl+N")});
  QAction* saveItem = makeItem(file, "Salvar2", "Salvar", {QKeySequence("Ctrl+S")});
  QAction* saveAsItem =
      makeItem(file, "Salvarcomo2", "Salvar como...", {QKeySequence("Ctrl+Shift+S")});
  file->addSeparator();
  QAction* run = makeItem(file, "Salvareanalisar2", "Salvar e analisar",
                          {QKeySequence("F5"), QKeySequence("Ctrl+R")});
  file->addSeparator();
  QAction* close = makeItem(file, "Fechar2", "Fechar", {QKeySequence("Ctrl+W")});
  connect(fresh, &QAction::triggered, this, &NetlistEditorWindow::newNetlist);
  connect(saveItem, &QAction::triggered, this, &NetlistEditorWindow::save);
  connect(saveAsItem, &QAction::triggered, this, &NetlistEditorWindow::saveAs);
  connect(run, &QAction::triggered, this, &NetlistEditorWindow::saveAndRun);
  connect(close, &QAction::triggered, this, &QWidget::close);

  QMenu* editMenu = menuBar()->addMenu(QString::fromUtf8("Editar"));
  editMenu->setObjectName("EditarEditor");
  QAction* undo = makeItem(editMenu, "Desfazer2", "Desfazer", {QKeySequence::Undo});
  QAction* redo = makeItem(editMenu, "Refazer2", "Refazer", {QKeySequence::Redo});
  editMenu->addSeparator();
  QAction* cut = makeItem(editMenu, "Recortar2", "Recortar", {QKeySequence::Cut});
  QAction* copy = makeItem(editMenu, "Copiar2", "Copiar", {QKeySequence::Copy});
  QAction* paste = makeItem(editMenu, "Colar2", "Colar", {QKeySequence::Paste});
  editMenu->addSeparator();
  QAction* find = makeItem(editMenu, "Localizar2", "Localizar...", {QKeySequence("Ctrl+F")});
  QAction* replace = makeItem(editMenu, "Substituir2", "Substituir...", {QKeySequence("Ctrl+H")});
  QAction* goTo =
      makeItem(editMenu, "Irparalinha2", "Ir para a linha...", {QKeySequence("Ctrl+L")});
  QAction* complete =
      makeItem(editMenu, "Completarno2", "Completar nome de nó", {QKeySequence("Ctrl+Space")});
  // The two signals connected below come only when availability changes, so the items must start
  // disabled to agree with a text that has no history yet.
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(text, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
  connect(text, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
  connect(undo, &QAction::triggered, text, &QPlainTextEdit::undo);
  connect(redo, &QAction::triggered, text, &QPlainTextEdit::redo);
  connect(cut, &QAction::triggered, text, &QPlainTextEdit::cut);
  connect(copy, &QAction::triggered, text, &QPlainTextEdit::copy);
  connect(paste, &QAction::triggered, text, &QPlainTextEdit::paste);
  connect(find, &QAction::triggered, this, [this] { finder->showFind(false); });
  connect(replace, &QAction::triggered, this, [this] { finder->showFind(true); });
  connect(goTo, &QAction::triggered, this, &NetlistEditorWindow::goToLineAsked);
  connect(complete, &QAction::triggered, text, &NetlistEdit::completeNode);

  // One entry per line form of the instructions, its letter (or mark) beside it.
  QMenu* insert = menuBar()->addMenu(QString::fromUtf8("Inserir"));
  insert->setObjectName("InserirEditor");
  for (const LineForm& form : forms.lines) {
    const QString formText = QString::fromStdString(form.text);
    // The mark is the whole first word for a command and the first character otherwise: a form
    // ".tran 1m 10m" gives ".tran", and "R1 a b 1k" gives "R". It also ends the item's object
    // name.
    const QString mark = formText.startsWith(".") ? formText.section(' ', 0, 0) : formText.left(1);
    // A lone & in a menu caption would become a mnemonic underline, so it is doubled. What follows
    // the tab is drawn in the shortcut column, but binds no key.
    QAction* item =
        insert->addAction(QString::fromStdString(form.label).replace('&', "&&") + '\t' + mark);
    item->setObjectName("Inserir" + mark);
    item->setToolTip(formText);
    // The form is captured by copy, since the lambda runs long after the loop's reference is gone.
    connect(item, &QAction::triggered, this, [this, form] {
      text->insertForm(form);
      text->setFocus();
    });
  }
  insert->addSeparator();
  QMenu* types = insert->addMenu(QString::fromUtf8("Tipo de fonte"));
  types->setObjectName("TipodefonteEditor");
  for (const LineForm& form : forms.waveforms) {
    const QString formText = QString::fromStdString(form.text);
    // Cuts at the first space or parenthesis, whichever comes first: both "PULSE(0 5)" and "PULSE
    // (0 5)" give "PULSE".
    const QString type = formText.section(QRegularExpression("[ (]"), 0, 0);
    QAction* item = types->addAction(type);
    item->setObjectName("Inserir" + type);
    item->setToolTip(formText);
    connect(item, &QAction::triggered, this, [this, form] {
      text->insertForm(form, true);
      text->setFocus();
    });
  }
}

void NetlistEditorWindow::setSaveDialog(std::unique_ptr<SaveDialog> dialog) {
  saveDialog = std::move(dialog);
}

// An empty path matches nothing, not even another empty one, so a new netlist is never taken for a
// file. Absolute paths are compared first, which also works for a file not yet written. Canonical
// paths, which see through links, are compared only when both files exist: Qt gives an empty one
// for a missing file, and two missing files would look the same.
bool NetlistEditorWindow::sameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo first(a), second(b);
  if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
  return first.exists() && second.exists() &&
         first.canonicalFilePath() == second.canonicalFilePath();
}

// This is the document's own flag, so undoing back to the last saved state makes it false again.
bool NetlistEditorWindow::hasUnsavedChanges() const {
  return text->document()->isModified();
}

// Qt puts the asterisk in place of [*] when the window is modified. The flag is set again here
// because the document signals only a change of it, and the title can change without one.
void NetlistEditorWindow::showTitle() {
  const QString name = untitled ? QString::fromUtf8("Sem nome") : QFileInfo(filePath).fileName();
  setWindowTitle(QString::fromUtf8("%1[*] — Editor de netlist").arg(name));
  setWindowModified(hasUnsavedChanges());
}

// Qt counts blocks and positions from 0 and the user from 1. The column counts UTF-16 units, so a
// tab is one column however wide it is drawn.
void NetlistEditorWindow::showPosition() {
  const QTextCursor cursor = text->textCursor();
  position->setText(QString::fromUtf8("Linha %1, coluna %2")
                        .arg(cursor.blockNumber() + 1)
                        .arg(cursor.positionInBlock() + 1));
}

// Returns false for every outcome but a complete read. The background readers, fileSettled and
// readingOf, pass logFailure as false so that a file missing for a moment puts nothing in the log.
// The size is logged in MB by the shift: 8388608 >> 20 is 8.
bool NetlistEditorWindow::readFile(const QString& path, std::string& bytes, bool logFailure) const {
  switch (readRegularFile(QFile::encodeName(path).constData(), bytes, maxEditedBytes)) {
    case FileRead::read:
      return true;
    case FileRead::tooLarge:
      if (logFailure)
        logLine(log, "O netlist %s tem mais de %zu MB: não foi aberto no editor",
                nameOf(path).constData(), maxEditedBytes >> 20);
      return false;
    case FileRead::notOpened:
    case FileRead::failed:
      if (logFailure)
        logLine(log, "O netlist %s não pôde ser lido para o editor", nameOf(path).constData());
      return false;
  }
  return false;
}

// Tries UTF-16, then UTF-8, then Latin-1, which accepts any bytes, so there is always a text to
// return. bom is true only for a UTF-8 mark, which writeTo puts back; a UTF-16 file is therefore
// saved without one.
QString NetlistEditorWindow::decoded(const std::string& bytes, Encoding& encoding,
                                     bool& bom) const {
  bom = false;
  const QByteArray raw = QByteArray::fromStdString(bytes);
  if (looksLikeUtf16(bytes)) {
    encoding = Encoding::utf16;
    // The byte order mark says which; without one, a NUL after the first character is
    // little-endian.
    QStringConverter::Encoding order = QStringConverter::Utf16BE;
    // With a mark, Utf16 lets the decoder choose the order from it. Without one, the bytes 52 00
    // are "R" in little-endian, while 00 52 keeps the big-endian default.
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF"))
      order = QStringConverter::Utf16;
    else if (raw.size() > 1 && raw[1] == '\0')
      order = QStringConverter::Utf16LE;
    QStringDecoder decoder(order);
    return decoder.decode(raw);
  }
  QByteArrayView body(raw);
  if (body.startsWith(QByteArrayView(utf8ByteOrderMark.data(), 3))) {
    bom = true;
    body = body.sliced(3);
  }
  QStringDecoder decoder(QStringConverter::Utf8);
  const QString text = decoder.decode(body);
  // One invalid sequence rejects the whole UTF-8 reading: a lone byte E9 before a space is an
  // error here, and becomes "é" in the Latin-1 reading below.
  if (!decoder.hasError()) {
    encoding = Encoding::utf8;
    return text;
  }
  // Each byte one character: nothing of the file is lost.
  encoding = Encoding::latin1;
  // The fallback decodes from raw, mark included, so those three bytes are now characters of the
  // text; leaving bom true would have writeTo put another mark before them.
  bom = false;
  return QString::fromLatin1(raw);
}

// The file is read before anything is changed, so a failure leaves the editor's text, path and
// watch as they were. On success the text is replaced without a question and its undo history is
// lost: callers settle unsaved changes first.
bool NetlistEditorWindow::load(const QString& path) {
  std::string bytes;
  if (!readFile(path, bytes, true)) return false;
  Encoding encoding = Encoding::utf8;
  QString content = decoded(bytes, encoding, byteOrderMark);
  // The line end must be taken before the next line turns them all into LF; writeTo uses it to
  // give the file back its own.
  lineEnd = lineEndOf(content.toStdString());
  content = QString::fromStdString(withLfEnds(content.toStdString()));
  text->setPlainText(content);
  text->document()->setModified(false);
  filePath = path;
  untitled = false;
  diskBytes = bytes;
  if (encoding == Encoding::utf16)
    logLine(log, "O netlist %s está em UTF-16: o editor o salvará em UTF-8",
            nameOf(path).constData());
  else if (encoding == Encoding::latin1)
    logLine(log, "O netlist %s não está em UTF-8: o editor o leu como Latin-1 e o salvará em UTF-8",
            nameOf(path).constData());
  watchFile();
  showTitle();
  return true;
}

void NetlistEditorWindow::startFromTemplate(const QString& path) {
  text->setPlainText(QString::fromUtf8(netlistTemplate));
  filePath = path;
  untitled = path.isEmpty();
  lineEnd = LineEnd::lf;
  byteOrderMark = false;
  // With nothing known of the disk, a file that later appears under this path with any content
  // counts as changed in fileSettled.
  diskBytes.clear();
  // A named file not yet written has its text to save; the template of Novo netlist loses
  // nothing if left.
  text->document()->setModified(!untitled);
  watchFile();
  showTitle();
}

// A visible window that already has this netlist is only brought forward. A hidden one is read
// again from disk unless it holds unsaved changes, which are kept. For another netlist those
// changes are settled first, and a cancel or a failed load returns before the window is shown.
void NetlistEditorWindow::editNetlist(const QString& path) {
  if (!(sameFile(path, filePath) && isVisible())) {
    if (!sameFile(path, filePath) || !hasUnsavedChanges()) {
      if (!settleUnsavedChanges()) return;
      if (QFileInfo::exists(path)) {
        if (!load(path)) return;
      } else {
        startFromTemplate(path);
      }
    }
  }
  show();
  raise();
  activateWindow();
  text->setFocus();
}

void NetlistEditorWindow::newNetlist() {
  if (!settleUnsavedChanges()) return;
  startFromTemplate(QString());
  show();
  raise();
  activateWindow();
  text->goToLine(3);
}

// Every path that would replace the text or close the window should pass here and stop on false.
// Escape counts as Cancelar, and Salvar returns what save does, so leaving the file dialog of an
// unnamed netlist also stops the command.
bool NetlistEditorWindow::settleUnsavedChanges() {
  if (!hasUnsavedChanges()) return true;
  QMessageBox question(this);
  question.setObjectName("PerguntaSalvar");
  question.setWindowTitle(QString::fromUtf8("Editor de netlist"));
  question.setIcon(QMessageBox::Warning);
  const QString name = untitled ? QString::fromUtf8("novo") : QFileInfo(filePath).fileName();
  question.setText(QString::fromUtf8("O netlist %1 tem alterações não salvas.").arg(name));
  question.setInformativeText(QString::fromUtf8("Salvar as alterações antes de continuar?"));
  QPushButton* saveButton =
      question.addButton(QString::fromUtf8("Salvar"), QMessageBox::AcceptRole);
  QPushButton* discard =
      question.addButton(QString::fromUtf8("Descartar"), QMessageBox::DestructiveRole);
  QPushButton* cancel = question.addButton(QString::fromUtf8("Cancelar"), QMessageBox::RejectRole);
  question.setDefaultButton(saveButton);
  question.setEscapeButton(cancel);
  question.exec();
  if (question.clickedButton() == saveButton) return save();
  if (question.clickedButton() == discard) {
    revert();
    return true;
  }
  return false;
}

// Falls back to the template when there is no file or it can't be read. startFromTemplate marks a
// named netlist as modified, so the flag is cleared after it; otherwise the text just discarded
// would be asked about again.
void NetlistEditorWindow::revert() {
  if (!untitled && QFileInfo::exists(filePath) && load(filePath)) return;
  startFromTemplate(untitled ? QString() : filePath);
  text->document()->setModified(false);
  showTitle();
}

// Asks nothing, and load discards the current text, so the caller must have called
// settleUnsavedChanges before. A hidden editor is left alone, since editNetlist will load the
// right file when it is opened.
void NetlistEditorWindow::followNetlist(const QString& path) {
  if (!isVisible() || sameFile(path, filePath)) return;
  if (QFileInfo::exists(path)) load(path);
}

// The signal goes out only after the load succeeded, so the rest of the program never moves to a
// netlist that the editor could not open. Within the same netlist nothing is read again, and
// unsaved changes stay.
bool NetlistEditorWindow::jumpTo(const QString& path, int line) {
  if (!sameFile(path, filePath)) {
    if (!settleUnsavedChanges()) return false;
    if (!load(path)) return false;
    emit netlistChosen(path);
  }
  show();
  raise();
  activateWindow();
  text->goToLine(line);
  return true;
}

// Rebuilds the file's bytes from the text, whose lines end in LF, by restoring the line ends and
// the UTF-8 mark noted when it was read. On failure neither the path nor the modified flag
// changes, so the text still counts as unsaved.
bool NetlistEditorWindow::writeTo(const QString& path) {
  std::string bytes = withLineEnds(text->utf8Text(), lineEnd);
  if (byteOrderMark) bytes.insert(0, utf8ByteOrderMark);
  std::string reason;
  if (!replaceFile(QFile::encodeName(path).toStdString(), bytes, reason)) {
    logLine(log, "Não foi possível salvar o netlist %s: %s", nameOf(path).constData(),
            reason.c_str());
    statusBar()->showMessage(
        QString::fromUtf8("Não foi salvo: %1").arg(QString::fromStdString(reason)));
    return false;
  }
  // The watcher also reports the editor's own write; with these bytes kept, fileSettled finds the
  // disk equal and does nothing.
  diskBytes = bytes;
  // Must be worked out before filePath and untitled are overwritten. Salvar como onto the same
  // file is no change of netlist and emits nothing.
  const bool renamed = !sameFile(path, filePath) || untitled;
  filePath = path;
  untitled = false;
  text->document()->setModified(false);
  watchFile();
  showTitle();
  statusBar()->showMessage(QString::fromUtf8("Salvo em %1").arg(QDir::toNativeSeparators(path)),
                           5000);
  if (renamed) emit netlistChosen(path);
  return true;
}

bool NetlistEditorWindow::save() {
  if (untitled) return saveAs();
  return writeTo(filePath);
}

// The dialog starts from name, which is novo.net in the current folder for a new netlist, and the
// same variable is then the path written.
bool NetlistEditorWindow::saveAs() {
  QString name = untitled ? QDir::current().filePath(QString::fromUtf8("novo.net")) : filePath;
  if (!saveDialog->execute(this, name)) return false;
  return writeTo(name);
}

// Writes only when the disk may not hold the text: unsaved changes, no name yet, or a file deleted
// meanwhile. The run reads the file, so a cancelled or failed save must stop it.
void NetlistEditorWindow::saveAndRun() {
  if ((hasUnsavedChanges() || untitled || !QFileInfo::exists(filePath)) && !save()) return;
  emit runRequested(filePath);
}

// WA_Moved is set once a window has been given a position, by the user or by move(), so the
// placement below happens at most once.
void NetlistEditorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (testAttribute(Qt::WA_Moved) || !parentWidget()) return;
  const QRect main = parentWidget()->frameGeometry();
  const QScreen* screen = parentWidget()->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  const int width = frameGeometry().width();
  // On the side with more room; against the screen's edge when it does not fit beside.
  int x = 0;
  // On a screen from 0 to 1919 with the main window from 100 to 899, the right has more room, and
  // x is min(907, 1279) = 907 for a width of 640. With the main window ending at 1499, x is
  // min(1507, 1279) = 1279, and the two overlap.
  if (area.right() - main.right() >= main.left() - area.left())
    x = std::min(main.right() + 8, area.right() - width);
  else
    x = std::max(main.left() - width - 8, area.left());
  move(std::max(x, area.left()), main.top());
}

// Ignoring the event keeps the window open with its text. After Descartar the text has already
// been taken back, so the next close asks nothing.
void NetlistEditorWindow::closeEvent(QCloseEvent* event) {
  if (!settleUnsavedChanges()) {
    event->ignore();
    return;
  }
  event->accept();
}

void NetlistEditorWindow::goToLineAsked() {
  bool given = false;
  const int line =
      QInputDialog::getInt(this, QString::fromUtf8("Ir para a linha"),
                           QString::fromUtf8("Linha (1 a %1):").arg(text->blockCount()),
                           text->textCursor().blockNumber() + 1, 1, text->blockCount(), 1, &given);
  if (given) text->goToLine(line);
}

// For the editor's own netlist this is the live text, unsaved changes included. A file that can't
// be read gives the reading of an empty netlist, not an error.
NetlistReading NetlistEditorWindow::readingOf(const QString& path) const {
  if (sameFile(path, filePath)) return text->reading();
  std::string bytes;
  if (!readFile(path, bytes, false)) return readNetlistLines("");
  return readNetlistLines(bytes);
}

// The watch over the file.

void NetlistEditorWindow::watchFile() {
  const QStringList watched = watcher->files() + watcher->directories();
  // Qt warns when removePaths is given an empty list.
  if (!watched.isEmpty()) watcher->removePaths(watched);
  if (untitled || filePath.isEmpty()) return;
  const QFileInfo file(filePath);
  // The folder too: an editor that replaces the file leaves the watch on the old one behind.
  if (QFileInfo(file.absolutePath()).isDir()) watcher->addPath(file.absolutePath());
  if (file.exists()) watcher->addPath(file.absoluteFilePath());
}

void NetlistEditorWindow::fileMayHaveChanged() {
  // Starting a running timer begins its wait again, so a burst becomes one check: signals at 0,
  // 100 and 250 ms lead to one fileSettled at 550 ms.
  settleTimer->start();
}

// Goes through a cursor because setPlainText would clear the undo history. The line number is
// taken first, as the insertion moves the cursor; if the new text has fewer lines, the block is
// invalid and the cursor stays where the replacement left it.
void NetlistEditorWindow::replaceText(const QString& content) {
  const int line = text->textCursor().blockNumber();
  QTextCursor all(text->document());
  all.select(QTextCursor::Document);
  all.insertText(content);
  text->document()->setModified(false);
  QTextBlock block = text->document()->findBlockByNumber(line);
  if (block.isValid()) text->setTextCursor(QTextCursor(block));
}

void NetlistEditorWindow::fileSettled() {
  if (untitled || askingAboutDisk) return;
  std::string bytes;
  // The folder's watch also fires for other files, and a replacement may leave the file missing
  // for a moment. Comparing the bytes drops those signals, and a failed read simply waits for the
  // next one.
  if (!readFile(filePath, bytes, false) || bytes == diskBytes) return;
  // The watch follows a file that was replaced.
  watchFile();
  if (hasUnsavedChanges()) {
    // exec() runs its own event loop, in which the timer can fire again; the flag keeps a second
    // question from opening over this one.
    askingAboutDisk = true;
    QMessageBox question(this);
    question.setObjectName("PerguntaRecarregar");
    question.setWindowTitle(QString::fromUtf8("Editor de netlist"));
    question.setIcon(QMessageBox::Question);
    question.setText(QString::fromUtf8("O arquivo %1 mudou no disco, e o editor tem alterações "
                                       "não salvas.")
                         .arg(QFileInfo(filePath).fileName()));
    question.setInformativeText(QString::fromUtf8(
        "Recarregar o arquivo (as alterações do editor se perdem) ou manter o texto do editor?"));
    QPushButton* reload =
        question.addButton(QString::fromUtf8("Recarregar"), QMessageBox::DestructiveRole);
    QPushButton* keep = question.addButton(QString::fromUtf8("Manter"), QMessageBox::RejectRole);
    question.setDefaultButton(keep);
    question.exec();
    askingAboutDisk = false;
    if (question.clickedButton() != reload) {
      diskBytes = bytes;  // this version is not asked about again
      return;
    }
  } else {
    logLine(log, "O netlist %s mudou no disco e foi recarregado no editor",
            nameOf(filePath).constData());
  }
  Encoding encoding = Encoding::utf8;
  QString content = decoded(bytes, encoding, byteOrderMark);
  lineEnd = lineEndOf(content.toStdString());
  replaceText(QString::fromStdString(withLfEnds(content.toStdString())));
  diskBytes = bytes;
  showTitle();
}

// The run's marks.

void NetlistEditorWindow::takeRunLines(const QStringList& lines) {
  // Lines may come in several batches, so collecting carries over from one call to the next. A
  // line that names a netlist starts a new run: old marks are cleared if it is the editor's, and
  // otherwise the lines that follow are ignored.
  for (const QString& line : lines) {
    const std::string text8 = line.toStdString();
    const std::string netlist = netlistOfRun(text8);
    if (!netlist.empty()) {
      collecting = !untitled && sameFile(QFile::decodeName(netlist.c_str()), filePath);
      runLines.clear();
      if (collecting) text->setRunMarks({});
    }
    if (collecting) runLines.push_back(text8);
  }
}

void NetlistEditorWindow::runEnded() {
  if (!collecting) return;
  collecting = false;
  const std::vector<RunMark> marks = runMarks(runLines);
  runLines.clear();
  text->setRunMarks(marks);
  int errors = 0, warnings = 0, firstError = 0;
  for (const RunMark& mark : marks) {
    if (mark.kind == MarkKind::error) {
      ++errors;
      if (firstError == 0) firstError = mark.line;
    } else {
      ++warnings;
    }
  }
  if (firstError > 0) {
    text->goToLine(firstError);
    statusBar()->showMessage(QString::fromUtf8("A análise parou na linha %1").arg(firstError));
  } else if (warnings > 0) {
    statusBar()->showMessage(warnings == 1
                                 ? QString::fromUtf8("A análise deu 1 aviso")
                                 : QString::fromUtf8("A análise deu %1 avisos").arg(warnings));
  } else {
    statusBar()->clearMessage();
  }
}
