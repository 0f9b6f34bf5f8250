// The editor's text area: its margin, its reading and colours, its tooltips, the filling of line
// forms and the completion of node names.
#include "editor/qt/netlist_edit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "editor/line_ends.h"
#include "editor/qt/netlist_highlighter.h"

namespace {

// Keeps a text and the reader's reading of it in step, and draws the tooltips, the recolouring and
// the completion from that reading. A change of the text reaches reread through contentsChange, at
// once or, for a large text, by a timer, so the reading can lag behind the text and its lines are
// looked up with a bounds check. Run marks take another way: they sit in the text's blocks, where
// the margin finds them. A line form has a state of its own, begun by insertForm, moved on by Tab
// and ended by finishForm.
constexpr int markWidth = 12;  // the margin's room for a run's mark, left of the number
// A text read at every key takes a few milliseconds up to the 2000 elements a run accepts; one of
// a hundred thousand lines takes a sixth of a second, and is read again once the typing pauses.
constexpr int largeText = 256 * 1024;
constexpr int pauseMilliseconds = 300;

// The run's marks of a block, kept with it: they follow the line through the edits around it.
class MarksOfBlock : public QTextBlockUserData {
 public:
  std::vector<RunMark> marks;
};

// Null for a block without data, since dynamic_cast of null is null; callers take that as no
// marks.
const MarksOfBlock* marksOf(const QTextBlock& block) {
  return dynamic_cast<const MarksOfBlock*>(block.userData());
}

// Holds no data of its own: painting and tooltips go to the edit, which knows where its blocks
// lie. The margin and the viewport share the same top, so a height in one is valid in the other.
class Margin : public QWidget {
 public:
  explicit Margin(NetlistEdit* edit) : QWidget(edit), edit(edit) {
    setObjectName("margemLinhas");
    setMouseTracking(true);
  }
  QSize sizeHint() const override { return QSize(edit->marginWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { edit->paintMargin(event); }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const QString text = edit->marginToolTipAt(help->pos().y());
      if (text.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), text, this);
      return true;
    }
    return QWidget::event(event);
  }

 private:
  NetlistEdit* edit;
};

// Leaving < and > out of the middle keeps each match to one pair: "<a> <b>" gives two
// placeholders, not one.
const QRegularExpression placeholderPattern("<[^<>]*>");

QString markText(const std::vector<RunMark>& marks) {
  QStringList texts;
  for (const RunMark& mark : marks) texts << QString::fromStdString(mark.message);
  return texts.join('\n');
}

}  // namespace

NetlistEdit::NetlistEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("textoNetlist");
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // A netlist's fields are parted by blanks; a tab stop of four keeps typed tabs narrow.
  setTabStopDistance(4 * fontMetrics().horizontalAdvance(' '));
  // The reading is made anew before the highlighter colours the changed lines: connected first.
  rereadTimer = new QTimer(this);
  rereadTimer->setSingleShot(true);
  rereadTimer->setInterval(pauseMilliseconds);
  connect(rereadTimer, &QTimer::timeout, this, &NetlistEdit::reread);
  // start() on a running timer begins the wait anew, so a large text is read only after a full
  // pause without changes.
  connect(document(), &QTextDocument::contentsChange, this, [this] {
    if (document()->characterCount() > largeText)
      rereadTimer->start();
    else
      reread();
  });
  highlighter = new NetlistHighlighter(document(), lines);
  lines = readNetlistLines("");

  margin = new Margin(this);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMarginWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this, &NetlistEdit::updateMargin);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &NetlistEdit::cursorMoved);
  updateMarginWidth();
  shadeCurrentLine();

  nodeModel = new QStringListModel(this);
  nodeCompleter = new QCompleter(nodeModel, this);
  nodeCompleter->setObjectName("completarNo");
  // The edit has no completer support of its own: completeNode opens the popup and takeCompletion
  // puts the chosen name in the text.
  nodeCompleter->setWidget(this);
  nodeCompleter->setCompletionMode(QCompleter::PopupCompletion);
  nodeCompleter->setCaseSensitivity(Qt::CaseSensitive);  // node names are
  connect(nodeCompleter, qOverload<const QString&>(&QCompleter::activated), this,
          &NetlistEdit::takeCompletion);
}

std::string NetlistEdit::utf8Text() const {
  // Raw: non-breaking spaces stay as typed; paragraphs are parted by U+2029.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, '\n');
  text.replace(QChar::LineSeparator, '\n');
  return text.toStdString();
}

void NetlistEdit::reread() {
  // A wait left from when the text was still large would only repeat this reading.
  rereadTimer->stop();
  lines = readNetlistLines(utf8Text());
  // The lines the change did not touch whose reading it changed (an inductor renamed above a
  // coupling, a value that a line below took) are coloured again once the highlighter is done.
  QTimer::singleShot(0, this, &NetlistEdit::recolourChangedLines);
  emit readingChanged();
}

void NetlistEdit::recolourChangedLines() {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const size_t number = static_cast<size_t>(block.blockNumber());
    if (number >= lines.lines.size()) break;
    // The block's state holds the signature it was last coloured with; an equal one means its
    // colours still stand, which spares most of the work on a long text.
    if (block.userState() != NetlistHighlighter::signatureOf(lines.lines[number]))
      highlighter->rehighlightBlock(block);
  }
}

void NetlistEdit::setRunMarks(const std::vector<RunMark>& marks) {
  // Setting null deletes the old marks, as a block owns its user data.
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    if (marksOf(block)) block.setUserData(nullptr);
  for (const RunMark& mark : marks) {
    QTextBlock block = document()->findBlockByNumber(mark.line - 1);
    if (!block.isValid()) continue;
    auto* kept = dynamic_cast<MarksOfBlock*>(block.userData());
    // The first mark of a line makes the holder and later ones join it, so a line with several
    // marks keeps them all in the order given.
    if (!kept) {
      kept = new MarksOfBlock;
      block.setUserData(kept);
    }
    kept->marks.push_back(mark);
  }
  margin->update();
}

std::vector<RunMark> NetlistEdit::runMarksOf(int line) const {
  const MarksOfBlock* kept = marksOf(document()->findBlockByNumber(line - 1));
  return kept ? kept->marks : std::vector<RunMark>{};
}

// Messages are placed by UTF-8 bytes, the cursor by UTF-16 units. In "tensão 5" the 5 is at
// position 7 but at byte 8, because ã takes two bytes.
size_t NetlistEdit::byteColumn(const QString& text, int position) {
  return static_cast<size_t>(text.left(position).toUtf8().size());
}

QString NetlistEdit::toolTipAt(const QPoint& point) const {
  const QTextCursor cursor = cursorForPosition(point);
  const QTextBlock block = cursor.block();
  // Below the last line there is nothing to tell.
  if (!block.isValid() ||
      point.y() > blockBoundingGeometry(block).translated(contentOffset()).bottom())
    return QString();
  const size_t number = static_cast<size_t>(block.blockNumber());
  if (number >= lines.lines.size()) return QString();
  const LineReading& line = lines.lines[number];
  const size_t column = byteColumn(block.text(), cursor.positionInBlock());
  // Over a word a message is about: the message.
  QStringList about;
  // The range is half open: start 3 and end 5 cover columns 3 and 4. Notes are passed over here,
  // so that they do not hide the echo told further down.
  for (const LineMessage& message : line.messages)
    if (message.kind != MessageKind::note && column >= message.start && column < message.end)
      about << QString::fromStdString(message.text);
  if (!about.isEmpty()) return about.join('\n');
  // Elsewhere on an element's lines: how it was read, and what the reader said of it.
  if (line.elementLine <= 0 || static_cast<size_t>(line.elementLine) > lines.lines.size())
    return QString();
  const LineReading& element = lines.lines[static_cast<size_t>(line.elementLine - 1)];
  QStringList told;
  if (!element.echo.empty())
    told << QString::fromUtf8("Lido como: %1").arg(QString::fromStdString(element.echo));
  for (const LineMessage& message : element.messages) told << QString::fromStdString(message.text);
  // On the element's own line both names refer to the same reading, whose messages would be told
  // twice.
  if (&element != &line)
    for (const LineMessage& message : line.messages) told << QString::fromStdString(message.text);
  return told.join('\n');
}

// Walks down from the first visible block, as the height is relative to the view, and stops at the
// first block that begins below it.
QString NetlistEdit::marginToolTipAt(int y) const {
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    if (box.top() > y) break;
    if (y <= box.bottom()) {
      const MarksOfBlock* kept = marksOf(block);
      return kept ? markText(kept->marks) : QString();
    }
  }
  return QString();
}

// Out-of-range lines are brought to the nearest end: 0 or less goes to the first line, a number
// past the text to the last.
void NetlistEdit::goToLine(int line) {
  QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) block = document()->lastBlock();
  QTextCursor cursor(block);
  setTextCursor(cursor);
  centerCursor();
  setFocus();
}

void NetlistEdit::insertForm(const LineForm& form, bool inPlace) {
  const QString text = QString::fromStdString(form.text);
  QTextCursor cursor = textCursor();
  if (inPlace) {
    // A source type where the cursor stands, in place of what is selected (<tipo de fonte>).
    const int start = cursor.selectionStart();
    cursor.insertText(text);
    // Within a form already being filled, the source type joins it and the form's optional groups
    // stay known; otherwise a form without groups starts here.
    if (!formActive) {
      formLine = QTextCursor(cursor.block());
      formGroups.clear();
      formActive = true;
    }
    // insertText left the cursor behind the new text; going back to its start lets the search find
    // the placeholders inside it.
    cursor.setPosition(start);
    setTextCursor(cursor);
    if (!selectPlaceholder(true)) finishForm();
    return;
  }
  // There is room for one form only, so the former one is tidied before its line and groups are
  // overwritten.
  if (formActive) finishForm();
  // One edit block makes the new line and its text a single undo step.
  cursor.beginEditBlock();
  cursor.clearSelection();
  if (!cursor.block().text().trimmed().isEmpty()) {
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
  } else {
    // Selects any blanks on the line, so that the form replaces them.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  }
  cursor.insertText(text);
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::StartOfBlock);
  formLine = cursor;
  formGroups.clear();
  // The groups are kept as text, not positions, because filling the placeholders shifts what
  // follows. They are cut from the std::string, as their offsets count in its units, before the
  // conversion to QString.
  for (const OptionalGroup& group : form.groups)
    formGroups.push_back(QString::fromStdString(form.text.substr(group.start, group.length)));
  // The form's line must be set by now: setTextCursor runs cursorMoved, which ends an active form
  // whose line is not the cursor's.
  formActive = true;
  setTextCursor(cursor);
  if (!selectPlaceholder(true)) finishForm();
}

// Searches only the cursor's block, from the selection's edge, so the placeholder now selected is
// not found again. Forward takes the first match; backward keeps overwriting found until matches
// pass the edge. In "R1 <a> <b> <c>" with <c> selected at 11, backward sees <a> end at 6 and <b>
// at 10, and settles on <b> at 7.
bool NetlistEdit::selectPlaceholder(bool forward) {
  QTextCursor cursor = textCursor();
  const QTextBlock block = cursor.block();
  const QString text = block.text();
  const int from = forward ? cursor.selectionEnd() - block.position()
                           : cursor.selectionStart() - block.position();
  int found = -1, length = 0;
  for (auto it = placeholderPattern.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const int start = static_cast<int>(match.capturedStart());
    if (forward && start >= from) {
      found = start;
      length = static_cast<int>(match.capturedLength());
      break;
    }
    if (!forward && start + match.capturedLength() <= from) {
      found = start;
      length = static_cast<int>(match.capturedLength());
    }
  }
  if (found < 0) return false;
  cursor.setPosition(block.position() + found);
  // The anchor stays at the placeholder's start, so the next key typed replaces all of it.
  cursor.setPosition(block.position() + found + length, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  return true;
}

void NetlistEdit::finishForm() {
  if (!formActive || finishing) return;
  // Rewriting the line below can move the cursor and call cursorMoved; both flags keep that from
  // ending the form a second time.
  finishing = true;
  formActive = false;
  QTextBlock block = document()->findBlock(formLine.position());
  QString text = block.text();
  QString kept = text;
  // An optional group still as inserted was not wanted.
  for (const QString& group : formGroups) {
    // Only an exact match goes: a group " IC=<v>" is removed untouched, but stays once it reads "
    // IC=5".
    const qsizetype at = kept.indexOf(group);
    if (at >= 0) kept.remove(at, group.size());
  }
  // With nothing removed the line is left alone, so no empty step enters the undo history.
  if (kept != text && block.isValid()) {
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(kept);
  }
  finishing = false;
}

// Blocks are compared, not positions, so moving within the form's line keeps the form alive.
void NetlistEdit::cursorMoved() {
  shadeCurrentLine();
  if (formActive && !finishing &&
      textCursor().block() != document()->findBlock(formLine.position()))
    finishForm();
}

void NetlistEdit::completeNode() {
  QTextCursor cursor = textCursor();
  const QString before = cursor.block().text().left(cursor.positionInBlock());
  // The word runs back to the nearest blank: with "R1 ent" before the cursor, start is 3 and the
  // prefix "ent". After a blank the prefix is empty and every node is offered.
  qsizetype start = before.size();
  while (start > 0 && !before[start - 1].isSpace()) --start;
  const QString prefix = before.mid(start);
  QStringList names;
  for (const std::string& name : lines.nodeNames) {
    const QString node = QString::fromStdString(name);
    // The reading covers the word being typed too, so that word may be listed as a node; offering
    // it would complete nothing.
    if (node != prefix) names << node;
  }
  names.sort();
  nodeModel->setStringList(names);
  nodeCompleter->setCompletionPrefix(prefix);
  if (nodeCompleter->completionCount() == 0) return;
  // The first name chosen: Enter takes it.
  nodeCompleter->popup()->setCurrentIndex(nodeCompleter->completionModel()->index(0, 0));
  // Under the word's start; the rectangle is the edit's, the cursor's the view's, right of the
  // margin.
  QTextCursor wordStart = cursor;
  wordStart.setPosition(cursor.block().position() + static_cast<int>(start));
  QRect where = cursorRect(wordStart).translated(viewport()->pos());
  where.setWidth(nodeCompleter->popup()->sizeHintForColumn(0) +
                 nodeCompleter->popup()->verticalScrollBar()->sizeHint().width() + 8);
  nodeCompleter->complete(where);
}

// Replaces the typed prefix rather than adding the missing tail: for "ent" and "entrada", three
// characters to the left are selected and the whole name is written over them.
void NetlistEdit::takeCompletion(const QString& name) {
  QTextCursor cursor = textCursor();
  const qsizetype typed = nodeCompleter->completionPrefix().size();
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(typed));
  cursor.insertText(name);
  setTextCursor(cursor);
}

void NetlistEdit::keyPressEvent(QKeyEvent* event) {
  // Tested before the form's keys, so that Tab in an open popup does not move to another
  // placeholder.
  if (nodeCompleter->popup()->isVisible()) {
    switch (event->key()) {
      case Qt::Key_Enter:
      case Qt::Key_Return:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        event->ignore();  // the popup takes them
        return;
      default:
        break;
    }
  }
  if (formActive && event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
    if (!selectPlaceholder(true)) {
      finishForm();
      // Fetched after finishForm, which may have rewritten the line.
      QTextCursor cursor = textCursor();
      cursor.clearSelection();
      cursor.movePosition(QTextCursor::EndOfBlock);
      setTextCursor(cursor);
    }
    return;
  }
  // Swallowed even when no earlier placeholder exists, so the form stays active and the focus
  // stays in the text.
  if (formActive && event->key() == Qt::Key_Backtab) {
    selectPlaceholder(false);
    return;
  }
  if (formActive && event->key() == Qt::Key_Escape) {
    finishForm();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// A scroll area's tooltip events arrive through its viewport, in the coordinates that toolTipAt
// expects.
bool NetlistEdit::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, viewport());
    return true;
  }
  return QPlainTextEdit::viewportEvent(event);
}

// Taking only the plain text leaves out any formatting of the source; data without text inserts
// nothing.
void NetlistEdit::insertFromMimeData(const QMimeData* source) {
  // Pasted lines keep no CR of their own: the file's line end is put back when it is saved.
  if (source->hasText())
    insertPlainText(QString::fromStdString(withLfEnds(source->text().toStdString())));
}

int NetlistEdit::marginWidth() const {
  int digits = 1;
  for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
  return markWidth + 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void NetlistEdit::updateMarginWidth() {
  setViewportMargins(marginWidth(), 0, 0, 0);
}

void NetlistEdit::updateMargin(const QRect& rect, int dy) {
  // On a scroll the margin's pixels move along with the text; otherwise only the strip beside the
  // changed area is repainted.
  if (dy)
    margin->scroll(0, dy);
  else
    margin->update(0, rect.y(), margin->width(), rect.height());
  if (rect.contains(viewport()->rect())) updateMarginWidth();
}

void NetlistEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  // Lies over the room that setViewportMargins keeps free left of the text.
  margin->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

void NetlistEdit::shadeCurrentLine() {
  QTextEdit::ExtraSelection current;
  current.format.setBackground(QColor("#fff8d6"));
  current.format.setProperty(QTextFormat::FullWidthSelection, true);
  current.cursor = textCursor();
  // Full-width shading needs a cursor without a selection; this is a copy, so the user's selection
  // remains.
  current.cursor.clearSelection();
  setExtraSelections({current});
  margin->update();
}

// Paints only the blocks that meet the area asked for, adding up block heights from the first
// visible one. The mark goes first, so the number is drawn over its background.
void NetlistEdit::paintMargin(QPaintEvent* event) {
  QPainter painter(margin);
  painter.fillRect(event->rect(), QColor("#eeeeee"));
  const int currentLine = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  const int lineHeight = fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    if (block.isVisible() && bottom >= event->rect().top()) {
      if (const MarksOfBlock* kept = marksOf(block)) {
        bool error = false;
        // One error among the marks is enough to colour the whole line as an error.
        for (const RunMark& mark : kept->marks) error = error || mark.kind == MarkKind::error;
        const QColor colour = error ? QColor("#d50000") : QColor("#e69500");
        painter.fillRect(QRect(0, top, margin->width(), lineHeight),
                         error ? QColor("#ffd6d6") : QColor("#ffeec2"));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Leaves four pixels free in both directions: with a line height of 16 the dot is 8 wide
        // and starts 4 below the line's top.
        const int size = std::min(markWidth - 4, lineHeight - 4);
        painter.drawEllipse(QRect(3, top + (lineHeight - size) / 2, size, size));
      }
      QFont font = painter.font();
      font.setBold(block.blockNumber() == currentLine);
      painter.setFont(font);
      // Also undoes the NoPen set for a mark, without which the number would not show.
      painter.setPen(QColor(block.blockNumber() == currentLine ? "#202020" : "#808080"));
      painter.drawText(markWidth, top, margin->width() - markWidth - 4, lineHeight, Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
  }
}
