// The text area of the netlist editor: a plain text edit in the system's fixed-width font with
// line numbers in a margin, the current line shaded, the colours of the reader (its reading of
// the whole text made anew at every change; of a text beyond 256 kB, once the typing pauses), the
// marks of the last run in the margin, the reading of the line or the message about the word under
// the pointer as a tooltip, the line forms of the Inserir menu with placeholders that Tab goes
// through, and the completion of the node names the netlist uses.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <vector>

#include "circuit/line_spans.h"
#include "editor/line_forms.h"
#include "editor/run_marks.h"

class QCompleter;
class QStringListModel;
class QTimer;
class NetlistHighlighter;

class NetlistEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit NetlistEdit(QWidget* parent = nullptr);

  // The reader's reading of the text as it stands.
  const NetlistReading& reading() const { return lines; }
  // The text as the file holds it but for its line ends: lines joined by LF, in UTF-8.
  std::string utf8Text() const;

  // The marks of the last run, each in the margin of its line; they go with the lines as the text
  // is edited, and go when the next run's come.
  void setRunMarks(const std::vector<RunMark>& marks);
  // The marks of a line (from 1) as they stand.
  std::vector<RunMark> runMarksOf(int line) const;

  // What the tooltip says over a point of the text area (viewport coordinates) and of the margin
  // (the height within it); empty for nothing.
  QString toolTipAt(const QPoint& point) const;
  QString marginToolTipAt(int y) const;

  // The cursor to the start of line (from 1), the line shown in the middle of the view.
  void goToLine(int line);
  // A line form on a line of its own after the cursor's (in place of an empty line), its first
  // placeholder selected; Tab selects the next, and the optional groups left unfilled go when Tab
  // passes the last or the cursor leaves the line. A source type (inPlace) goes where the cursor
  // stands, in place of the selection (the <tipo de fonte> of a source's line).
  void insertForm(const LineForm& form, bool inPlace = false);
  // Offers the node names of the netlist that begin with the word before the cursor.
  void completeNode();
  QCompleter* completer() const { return nodeCompleter; }

  // The margin, for the painting of its widget.
  int marginWidth() const;
  void paintMargin(QPaintEvent* event);

 signals:
  // The reading was made anew (the text changed).
  void readingChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void reread();
  void recolourChangedLines();
  void updateMarginWidth();
  void updateMargin(const QRect& rect, int dy);
  void shadeCurrentLine();
  // The placeholder after (or before) the cursor on the form's line; false when there is none.
  bool selectPlaceholder(bool forward);
  // Ends the filling of a form: its optional groups left as inserted go.
  void finishForm();
  void cursorMoved();
  void takeCompletion(const QString& name);
  // The byte column of a position in a block's text.
  static size_t byteColumn(const QString& text, int position);

  NetlistReading lines;
  QTimer* rereadTimer;
  NetlistHighlighter* highlighter;
  QWidget* margin;
  QCompleter* nodeCompleter;
  QStringListModel* nodeModel;
  // The form being filled: a cursor at its line's start and the optional groups as inserted.
  bool formActive = false;
  QTextCursor formLine;
  std::vector<QString> formGroups;
  bool finishing = false;
};
