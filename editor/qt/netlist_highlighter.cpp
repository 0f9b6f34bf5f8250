// The formats, and their application to a block from its line's reading.
#include "editor/qt/netlist_highlighter.h"

#include <QColor>
#include <QFont>
#include <functional>

namespace {

QTextCharFormat coloured(const char* colour, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(QColor(colour));
  if (bold) format.setFontWeight(QFont::Bold);
  if (italic) format.setFontItalic(true);
  return format;
}

// The colour of a name by its letter: passive elements, sources, controlled sources and the
// operational amplifier, semiconductors and the switch.
const char* nameColour(char letter) {
  // Letters not listed, including the 0 that formatOf has by default, get the blue of the passive
  // elements.
  switch (letter) {
    case 'V':
    case 'I':
      return "#a0360b";
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case 'O':
      return "#6a2c91";
    case 'D':
    case 'Q':
    case 'M':
    case 'S':
      return "#00707a";
    default:
      return "#1f4e9c";
  }
}

}  // namespace

// Only a reference is kept: the reading must outlive the highlighter, and must be updated before a
// block is coloured again.
NetlistHighlighter::NetlistHighlighter(QTextDocument* document, const NetlistReading& reading)
    : QSyntaxHighlighter(document), reading(reading) {}

QTextCharFormat NetlistHighlighter::formatOf(SpanKind kind, char letter) {
  switch (kind) {
    case SpanKind::title:
      return coloured("#555555", true, true);
    case SpanKind::name:
      return coloured(nameColour(letter), true);
    case SpanKind::node:
      return coloured("#2e7d32");
    case SpanKind::number:
      return coloured("#b35900");
    case SpanKind::word:
      return coloured("#7b1fa2", true);
    case SpanKind::waveform:
      return coloured("#a31515", true);
    case SpanKind::parenthesis:
      return coloured("#a31515");
    case SpanKind::marker:
      return coloured("#8a6d00", true);
    case SpanKind::command:
      return coloured("#0033b3", true);
    case SpanKind::comment:
      return coloured("#6a737d", false, true);
    case SpanKind::unread:
      return coloured("#9e9e9e");
  }
  return {};
}

// Anything but a refusal comes out amber; highlightBlock skips notes before asking for a colour.
QColor NetlistHighlighter::underlineOf(MessageKind kind) {
  return kind == MessageKind::refusal ? QColor("#d50000") : QColor("#e69500");
}

int NetlistHighlighter::signatureOf(const LineReading& line) {
  size_t digest = std::hash<std::string>()(line.echo) ^ (static_cast<size_t>(line.letter) << 1);
  // Multiplying before the XOR makes the order count, so a start and an end exchanged give another
  // digest.
  auto mix = [&digest](size_t value) { digest = digest * 1099511628211u ^ value; };
  for (const TextSpan& span : line.spans) {
    mix(span.start);
    mix(span.end);
    mix(static_cast<size_t>(span.kind));
  }
  for (const LineMessage& message : line.messages) {
    mix(message.start);
    mix(message.end);
    mix(static_cast<size_t>(message.kind));
    mix(std::hash<std::string>()(message.text));
  }
  mix(static_cast<size_t>(line.elementLine));
  // Never -1, the state of a block not yet coloured.
  return static_cast<int>(digest & 0x3fffffff);
}

// For "nó" the result is 0, 1, 1, 2: the two bytes of "ó" share its position, and the last entry
// is the line's end. Even an empty line gives one entry, which highlightBlock relies on.
std::vector<int> utf16Positions(const QString& line) {
  std::vector<int> positions;
  positions.reserve(static_cast<size_t>(line.size()) + 1);
  for (int i = 0; i < line.size(); ++i) {
    const char16_t c = line[i].unicode();
    int bytes = 1;
    if (c >= 0x80) bytes = 2;
    if (c >= 0x800) bytes = 3;
    // A surrogate pair is four bytes in UTF-8 but two units here. All four point at the first
    // unit, so no span starts in the middle of a character.
    if (QChar::isHighSurrogate(c) && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
      for (int b = 0; b < 4; ++b) positions.push_back(i);
      ++i;
      continue;
    }
    for (int b = 0; b < bytes; ++b) positions.push_back(i);
  }
  positions.push_back(static_cast<int>(line.size()));
  return positions;
}

void NetlistHighlighter::highlightBlock(const QString& text) {
  const int number = currentBlock().blockNumber();
  // The document may have more blocks than the reading has lines. State -1 matches no signature,
  // so such a block still counts as not coloured.
  if (number < 0 || static_cast<size_t>(number) >= reading.lines.size()) {
    setCurrentBlockState(-1);
    return;
  }
  const LineReading& line = reading.lines[static_cast<size_t>(number)];
  const std::vector<int> at = utf16Positions(text);
  const size_t last = at.size() - 1;
  // Offsets past the end are held to the line's length, so the index never leaves the table.
  auto position = [&](size_t byte) { return at[byte < last ? byte : last]; };
  // The letter of the element whose fields the line holds colours its names.
  char letter = line.letter;
  // elementLine counts from 1, and 0 means none. A line continuing an element takes the letter
  // from that element's line.
  if (line.elementLine > 0 && static_cast<size_t>(line.elementLine) <= reading.lines.size())
    letter = reading.lines[static_cast<size_t>(line.elementLine - 1)].letter;
  for (const TextSpan& span : line.spans) {
    const int start = position(span.start);
    setFormat(start, position(span.end) - start, formatOf(span.kind, letter));
  }
  // Must follow the spans: setFormat replaces a format whole, so each character's own is read back
  // and only the underline is added, keeping its colour.
  for (const LineMessage& message : line.messages) {
    if (message.kind == MessageKind::note) continue;
    const int start = position(message.start);
    // An empty range still underlines one character: 5 to 5 becomes 5 to 6. At the end of the
    // line, the loop's second test stops it.
    const int end = std::max(position(message.end), start + 1);
    for (int i = start; i < end && i < text.size(); ++i) {
      QTextCharFormat underlined = format(i);
      underlined.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      underlined.setUnderlineColor(underlineOf(message.kind));
      setFormat(i, 1, underlined);
    }
  }
  setCurrentBlockState(signatureOf(line));
}
