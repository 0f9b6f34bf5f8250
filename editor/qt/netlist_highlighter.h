// The colours of the netlist editor: each line coloured as the netlist reader read it
// (circuit/line_spans.h), the element's name by its letter's family, its nodes, numbers, words,
// markers, a source's waveform and parentheses, the command, comments and what is never read;
// a word the reader refuses underlined in red, one it warns about in amber. The reading is the
// editor's (NetlistEdit), made anew at every change before the colours are.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "circuit/line_spans.h"

class NetlistHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  // reading is the editor's, kept up to date by it.
  NetlistHighlighter(QTextDocument* document, const NetlistReading& reading);

  // The format of a kind of span; for a name, that of its letter's family.
  static QTextCharFormat formatOf(SpanKind kind, char letter = 0);
  // The underline of a message's word.
  static QColor underlineOf(MessageKind kind);

  // A digest of a line's reading, kept as the state of its block once coloured: a block whose
  // reading no longer has it is coloured again.
  static int signatureOf(const LineReading& line);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const NetlistReading& reading;
};

// The UTF-16 positions in line of every byte offset of its UTF-8 text (one more than its bytes),
// the reading's offsets being bytes.
std::vector<int> utf16Positions(const QString& line);
