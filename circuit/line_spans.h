// The reading of a netlist as the netlist editor shows it, line by line: the fields of each line as
// the reader read them (the element's name, its nodes, numbers, words, markers, a source's
// waveform and its parentheses, the command, comments and remarks), the messages the reader gives,
// each about the word it concerns (the refusal that would stop a run there, a warning, a note),
// and the echo of each element. It is the reader itself that reads, watched
// (circuit/line_reader.h), so that what the editor shows and what a run reads never disagree. A
// line the reader refuses does not end this reading: the lines after it are read as if it had been
// mended, each with the warnings of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class SpanKind {
  title,        // the first line, never read
  name,         // an element's name, its letter first
  node,         // a node's name
  number,       // a typed number, its suffix and unit included
  word,         // a type (NPN, NMOS), an inductor a K couples, the command's method
  waveform,     // a source's DC, SIN or PULSE
  parenthesis,  // around a source's values
  marker,       // IC=, L=, W=
  command,      // the command's word (.TRAN, .END)
  comment,      // a comment line, or a remark after an element's fields
  unread,       // text the reader passes over without a word: after .END, after the command
};

// Offsets are bytes of the line's text, its line end excluded.
struct TextSpan {
  size_t start;
  size_t end;
  SpanKind kind;
};

enum class MessageKind {
  refusal,  // the run would stop here
  warning,  // "Aviso: ..."
  note,     // what else the reader tells about the element
};

struct LineMessage {
  size_t start;  // the word the message is about
  size_t end;
  MessageKind kind;
  std::string text;  // as the log shows it; a message of two log lines holds both, on two lines
};

struct LineReading {
  std::vector<TextSpan> spans;  // in order along the line, never overlapping
  std::vector<LineMessage> messages;
  // Of the element, comment or command that begins on the line: its letter (upper-cased; '*',
  // '.'), its echo as the log shows it, and whether it stops the run. 0, empty and false when no
  // element begins on the line; on the title, refused is a text in UTF-16, never read. (A line
  // may hold the beginnings of two elements, when a command misses its optional last value and
  // its line goes on: the letter and the echo are the first's, refused either's.)
  char letter = 0;
  std::string echo;
  bool refused = false;
  // The line (counted from 1, the title) where the element whose fields the line holds begins:
  // the line itself, an earlier one when fields continue from it, 0 when the line holds none.
  int elementLine = 0;
};

struct NetlistReading {
  // One per line of the text, the title first; a text that ends with a line end has an empty
  // last line. Lines end at LF, CR LF or a lone CR.
  std::vector<LineReading> lines;
  // The nodes the lines name, in order of first appearance, ground ("0") left out.
  std::vector<std::string> nodeNames;
};

struct CircuitTables;

// Reads text as a netlist, as a run reads it.
NetlistReading readNetlistLines(std::string_view text);
// The same into circuit tables given, which the reading overwrites.
NetlistReading readNetlistLines(std::string_view text, CircuitTables& circuit);

// The line number of a location line of the log ("Linha %d do netlist: ..."), 0 when line is none.
int locatedLine(std::string_view line);
