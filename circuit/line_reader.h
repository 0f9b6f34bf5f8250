// The readers of the netlist's lines, one per element letter, shared by the two halves of the
// reader (linear elements and sources; reactive and semiconductor elements), and what they share:
// the line being read, the messages that point at it, and the checks of what a read stored.
#pragma once

#include <array>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "base/text_scanner.h"

struct CircuitTables;
struct Element;
struct Log;

// The warnings a reading gives once, with their location, each kind the first time it comes up;
// the later ones of a kind are only counted, and told in one line when the reading ends, so that
// a chain of 86 inverters written with 10f does not bury its echo under 86 warnings.
enum class ReadingWarning { megaAsMilli, femto, repeatedName, widthFirst };
struct ReadingWarnings {
  std::array<int, 4> counts{};  // by ReadingWarning, the first one included
};

// Whoever watches a reading line by line (circuit/line_spans.h): told every conversion of the
// lines' reads (base/text_scanner.h) and, by the readers, where each line's reading begins and
// ends, which words were nodes, what the next message is about, and which lines logged were an
// echo or a location. Watching changes nothing of what is read or logged.
class LineObserver : public ReadObserver {
 public:
  // A line's reading begins at its first word, the last word converted.
  virtual void lineBegins(int lineNumber) = 0;
  // The buffers that the line's node texts are read into.
  virtual void nodeFields(std::initializer_list<const char*> names) = 0;
  // The next line logged is about the field read into field, or about word (a view of the text).
  virtual void aboutField(const void* field) = 0;
  virtual void aboutWord(std::string_view word) = 0;
  // The next line logged goes on with the message of the last one.
  virtual void continues() = 0;
  // Text after an element's fields that is a remark (it begins with '*'), a view of the text.
  virtual void remark(std::string_view text) = 0;
  // The last line logged was the element's echo.
  virtual void echoed() = 0;
  // The last `lines` lines logged told where.
  virtual void located(int lines) = 0;
  // The line's reading ended: refused when it stopped the run.
  virtual void lineEnds(bool refused) = 0;
  // Where the reading goes on after a refused line.
  virtual size_t resumeOffset() const = 0;
};

// One element line while it is read: the tables it fills, the log, the netlist's text (at the
// element's name), the element's number, where the element began, which the messages about
// it point at, and the reading's warnings so far.
struct NetlistLine {
  CircuitTables& circuit;
  Log& log;
  TextScanner& netlist;
  int element;
  char letter;            // the element's letter, '.' for the command line, 0 for no element
  int lineNumber;         // counted from the title, line 1
  std::string_view text;  // the line where the element began, without its line end
  ReadingWarnings& warnings;
  // The word of the last number the element's reads stored, as written (takeNumbers keeps it).
  std::string_view lastNumber = {};
  // The element's node texts, as its reader names them to fieldsRead, for bindNodes.
  std::array<const char*, 4> nodeTexts = {};
  int nodeCount = 0;
  LineObserver* observer = nullptr;  // none but in a watched reading
};

// Reads the fields of one element whose name has been stored in its record. Returns false when
// the line stops the run (after logging why). An element's reader leaves the rest of the line
// where its fields ended to passOverRestOfLine; a comment's and the command's pass over their own.
using LineReader = bool (*)(NetlistLine& line);
using LineReaderTable = std::array<LineReader, 128>;

// The readers of C, L, X, K, B, N, D, Q, M and S, entered into the table.
void addDeviceLineReaders(LineReaderTable& table);

// The reader's working texts: words of at most 10 characters.
constexpr int wordSize = 11;

inline char upper(char c) {
  return static_cast<char>(toupper(static_cast<unsigned char>(c)));
}

// "Linha %d do netlist: %s" with the line's number and its first 80 characters, tabs shown as
// blanks; about the command line, "Comando: .TRAN <tempo> <passo> ..." after it.
void logLocation(const NetlistLine& line);

// Logs a message that stops the run and where; returns false, for the reader to return.
bool refuse(const NetlistLine& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same, about the field of the line read into field.
bool refuseField(const NetlistLine& line, const void* field, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Logs a warning and where; the run goes on.
void warn(const NetlistLine& line, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Counts a warning of the kind; true when it is the reading's first of that kind, to be logged.
bool firstOfItsKind(const NetlistLine& line, ReadingWarning kind);

// After a reading: one line per kind of warning that came up more than once, counting the ones
// not logged.
void tellCountedWarnings(Log& log, const ReadingWarnings& warnings);

// Logs the element's echo, and a warning when an element written earlier has its name (the
// reading's first such warning; the others are counted).
void echo(const NetlistLine& line, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sets the element's node fields to the numbers of the node texts named to fieldsRead, as
// bindNodes (circuit/circuit_tables.h) does.
void bindNodes(NetlistLine& line, Element& element);

// The typed numbers of a read: the first warning of each kind is logged, the others counted, and
// a number read as 0 below the range of a double is warned about; false, after its message, when
// one was badly written, beyond the range of a double, or no whole number where one was wanted.
bool takeNumbers(NetlistLine& line, const Fields& fields);

// takeNumbers, then requireFields on the read's count (circuit/field_counts.h).
bool fieldsRead(NetlistLine& line, const Fields& fields);
// The same for a read that holds the element's node texts, read into the buffers named (at most
// four, in the order of the line).
bool fieldsRead(NetlistLine& line, const Fields& fields, std::initializer_list<const char*> nodes);

// Whether the line goes on with a field after blanks (a line end or the text's end not first).
bool fieldFollowsOnLine(const TextScanner& netlist);
// Whether the next field of the same line is word (in any case) and ends with a blank, the line's
// end or the text's end; with afterParenthesis, a source's closing parenthesis may stand before
// it. When it is, the scanner passes over it (and the parenthesis).
bool takeWordOnLine(TextScanner& netlist, const char* word, bool afterParenthesis = false);

// Passes over the rest of the line where the element's fields ended, line number lineNumber,
// and warns when text was left there: "Aviso: texto ignorado no fim da linha %d: %s", and then,
// when that text is a lone suffix or unit written apart from the number before it, "o sufixo
// deve vir junto do número: %s" with the two joined. A rest beginning with '*' is a remark, and a
// closing parenthesis after a source's values is the source's own.
void passOverRestOfLine(const NetlistLine& line, int lineNumber);

// The reading of every line of the netlist (positioned after its title line) as observer watches
// it: a line that stops the run is told and passed over, the reading going on at the observer's
// resumeOffset, and each line's warnings are its own. Nothing is told after the last line.
void readWatchedLines(CircuitTables& circuit, Log& log, TextScanner& netlist,
                      LineObserver& observer);
