// The messages of the reader that point at a line, and the checks of a read.
#include "circuit/line_reader.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/text_scanner.h"
#include "base/utf8.h"
#include "circuit/analysis_commands.h"
#include "circuit/circuit_tables.h"
#include "circuit/field_counts.h"

namespace {

constexpr size_t locationCharacters = 80;
// A typed number's word as quoted in a message: as the location line cuts a line.
constexpr size_t quotedCharacters = 80;

// The 0 in the attribute says the arguments come as a va_list, so the compiler checks the format
// alone. Text beyond logLineSize - 1 bytes is cut, and the result goes out through "%s" so that a
// percent sign quoted from the netlist is not taken as a format again.
__attribute__((format(printf, 2, 0))) void logFormatted(Log& log, const char* format,
                                                        va_list arguments) {
  char text[logLineSize];
  vsnprintf(text, sizeof text, format, arguments);
  logLine(log, "%s", text);
}

std::string quoted(std::string_view word) {
  return std::string(word.substr(0, utf8Prefix(word, quotedCharacters)));
}

}  // namespace

void logLocation(const NetlistLine& line) {
  std::string text(line.text.substr(0, utf8Prefix(line.text, locationCharacters)));
  for (char& c : text)
    if (c == '\t') c = ' ';
  logLine(line.log, "Linha %d do netlist: %s", line.lineNumber, text.c_str());
  if (line.letter == '.') logLine(line.log, "%s", commandUsage(line));
  // The number of lines just logged: the location, and for a command line its usage as well. A
  // line added above must be counted here.
  if (line.observer) line.observer->located(line.letter == '.' ? 2 : 1);
}

namespace {

__attribute__((format(printf, 2, 0))) void logLocated(const NetlistLine& line, const char* format,
                                                      va_list arguments) {
  logFormatted(line.log, format, arguments);
  logLocation(line);
}

}  // namespace

// The result is false on every call, so that a reader can log and stop in one statement, as in
// return refuse(line, ...).
bool refuse(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logLocated(line, format, arguments);
  va_end(arguments);
  return false;
}

bool refuseField(const NetlistLine& line, const void* field, const char* format, ...) {
  // The observer hears of the field before the message is logged. The field is known by its
  // address alone, such as that of sweep.points in readFrequencySweep.
  if (line.observer) line.observer->aboutField(field);
  va_list arguments;
  va_start(arguments, format);
  logLocated(line, format, arguments);
  va_end(arguments);
  return false;
}

// Logs the same two parts as refuse, the message and its location, but returns nothing: the
// reading goes on.
void warn(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logLocated(line, format, arguments);
  va_end(arguments);
}

// Counts as well as asks, so it must be called exactly once for each occurrence, even when nothing
// will be logged; tellCountedWarnings takes its totals from these counts.
bool firstOfItsKind(const NetlistLine& line, ReadingWarning kind) {
  return ++line.warnings.counts[static_cast<size_t>(kind)] == 1;
}

void tellCountedWarnings(Log& log, const ReadingWarnings& warnings) {
  // The first of a kind had its own message, so it is taken off: 4 occurrences give "mais 3". A
  // kind that never occurred gives -1, which neither branch below logs.
  auto later = [&](ReadingWarning kind) { return warnings.counts[static_cast<size_t>(kind)] - 1; };
  // The later ones of each kind, in one line; one of them in the singular.
  if (const int n = later(ReadingWarning::megaAsMilli); n == 1)
    logLine(log, "Aviso: mais 1 número com M lido como mili");
  else if (n > 1)
    logLine(log, "Aviso: mais %d números com M lidos como mili", n);
  if (const int n = later(ReadingWarning::femto); n == 1)
    logLine(log, "Aviso: mais 1 número com F lido como femto");
  else if (n > 1)
    logLine(log, "Aviso: mais %d números com F lidos como femto", n);
  if (const int n = later(ReadingWarning::repeatedName); n == 1)
    logLine(log, "Aviso: mais 1 nome repetido");
  else if (n > 1)
    logLine(log, "Aviso: mais %d nomes repetidos", n);
  if (const int n = later(ReadingWarning::widthFirst); n == 1)
    logLine(log, "Aviso: mais 1 transistor MOS com W antes de L");
  else if (n > 1)
    logLine(log, "Aviso: mais %d transistores MOS com W antes de L", n);
}

// Logs the element's line as read, then looks for an earlier element of the same name, so that the
// warning follows the echo.
void echo(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logFormatted(line.log, format, arguments);
  va_end(arguments);
  if (line.observer) line.observer->echoed();
  const CircuitTables& circuit = line.circuit;
  const char* name = circuit.elements[line.element].name;
  // Only elements written in the netlist count: a MOS transistor's capacitors have no line.
  for (int j = 1; j < line.element; ++j) {
    // The comparison is exact, case included. The search ends at the first match, so a third R1 is
    // counted once and would point at the first R1, not the second.
    if (circuit.elementLines[j] > 0 && strcmp(circuit.elements[j].name, name) == 0) {
      if (firstOfItsKind(line, ReadingWarning::repeatedName))
        warn(line, "Aviso: o nome %s já foi usado na linha %d", name, circuit.elementLines[j]);
      return;
    }
  }
}

// Needs the node texts that fieldsRead stored, at most four, one for each field here. Going from a
// to d numbers new nodes in the order the line names them.
void bindNodes(NetlistLine& line, Element& element) {
  int* fields[] = {&element.a, &element.b, &element.c, &element.d};
  for (int i = 0; i < line.nodeCount; ++i)
    *fields[i] = nodeIndex(line.circuit, line.log, line.nodeTexts[static_cast<size_t>(i)]);
}

bool takeNumbers(NetlistLine& line, const Fields& fields) {
  // Kept for joinedNumber, which looks for a suffix standing apart from it. A read without numbers
  // leaves the earlier one in place.
  if (!fields.lastNumber().empty()) line.lastNumber = fields.lastNumber();
  // The notes are taken in order and the first one refused ends the reading, so warnings about the
  // numbers before it are already logged.
  for (int i = 0; i < fields.noteCount(); ++i) {
    const NumberNote& note = fields.note(i);
    const std::string word = quoted(note.word);
    // Whatever is logged about a number is about its word.
    auto aboutTheNumber = [&] {
      if (line.observer) line.observer->aboutWord(note.word);
    };
    if (note.number.status != TypedNumberStatus::number) aboutTheNumber();
    switch (note.number.status) {
      case TypedNumberStatus::malformed:
        return refuse(line, "Número mal escrito: %s", word.c_str());
      case TypedNumberStatus::decimalComma:
        return refuse(line,
                      "Número com vírgula decimal: %s (use ponto, e separe os campos com espaços)",
                      word.c_str());
      default:
        break;
    }
    // An infinite value would only surface later, as a result that is no number.
    if (note.number.range == TypedNumberRange::overflow) {
      aboutTheNumber();
      return refuse(line, "Número fora do alcance: %s", word.c_str());
    }
    // A number gets at most one warning: the one about its suffix comes before the one about
    // underflow.
    if (note.number.warning != TypedNumberWarning::none) {
      const ReadingWarning kind = note.number.warning == TypedNumberWarning::femto
                                      ? ReadingWarning::femto
                                      : ReadingWarning::megaAsMilli;
      // The call counts every such number, though only the first of its kind is logged.
      if (firstOfItsKind(line, kind)) {
        aboutTheNumber();
        if (logNumberWarning(line.log, note.word, note.number)) logLocation(line);
      }
    } else if (note.number.range == TypedNumberRange::underflow) {
      aboutTheNumber();
      warn(line, "Aviso: %s lido como 0", word.c_str());
    }
    // Tested last, so a number may be warned about above and still be refused here.
    if (note.notWhole) {
      aboutTheNumber();
      return refuse(line, "Número inteiro esperado: %s", word.c_str());
    }
  }
  return true;
}

bool fieldsRead(NetlistLine& line, const Fields& fields) {
  // A bad number is reported before a missing field, and the line then gets only that one message.
  return takeNumbers(line, fields) && requireFields(line, fields.count());
}

bool fieldsRead(NetlistLine& line, const Fields& fields, std::initializer_list<const char*> nodes) {
  line.nodeCount = 0;
  // Names beyond the fourth are dropped, as an element has four node fields. Only the texts are
  // kept here; the nodes get their numbers later, in bindNodes.
  for (const char* node : nodes)
    if (line.nodeCount < 4) line.nodeTexts[static_cast<size_t>(line.nodeCount++)] = node;
  if (line.observer) line.observer->nodeFields(nodes);
  return fieldsRead(line, fields);
}

namespace {

// Line ends are left out on purpose: the scans below rely on it to stay on their line.
bool isBlankInLine(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

}  // namespace

// Only looks ahead: the netlist stays where it was, so the caller can still read the field. The
// end of the text counts as the end of the line.
bool fieldFollowsOnLine(const TextScanner& netlist) {
  const std::string_view text = netlist.text();
  for (size_t i = netlist.offset(); i < text.size(); ++i) {
    if (TextScanner::isLineEnd(text[i])) return false;
    if (!isBlankInLine(text[i])) return true;
  }
  return false;
}

// Looks ahead first and moves the netlist only when the word matches, so after false the caller
// can read the same text in another way.
bool takeWordOnLine(TextScanner& netlist, const char* word, bool afterParenthesis) {
  const std::string_view text = netlist.text();
  size_t start = netlist.offset();
  while (start < text.size() && isBlankInLine(text[start])) ++start;
  if (afterParenthesis && start < text.size() && text[start] == ')') ++start;
  while (start < text.size() && isBlankInLine(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !TextScanner::isLineEnd(text[end]) && !isBlankInLine(text[end]))
    ++end;
  const size_t length = strlen(word);
  // The whole word must match: for "PO", both "P" and "POX" fail. The equal lengths also keep the
  // comparison within the text.
  if (end - start != length || strncasecmp(text.data() + start, word, length) != 0) return false;
  // Passed over as words are read: the parenthesis, then the word.
  char passed[wordSize];
  if (afterParenthesis) Fields(netlist).skip(CharacterSet(" \t\v\f)"));
  Fields(netlist).word(passed);
  return true;
}

namespace {

// The result is still a view into the same text, which lets passOverRestOfLine work out its offset
// from the pointers.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlankInLine(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlankInLine(text.back())) text.remove_suffix(1);
  return text;
}

bool holdsDigitOrBlank(std::string_view text) {
  for (char c : text)
    if ((c >= '0' && c <= '9') || isBlankInLine(c)) return true;
  return false;
}

// The number the leftover would have made joined to the last number of the element, when the
// leftover is a lone suffix or unit right after it on its line ("4.7 k", "10 uF"); empty
// otherwise, and when the joined number would warn (1 F is femto, 1 M milli), where joining
// would not give what was meant either.
std::string joinedNumber(const NetlistLine& line, std::string_view rest, size_t restStart) {
  const std::string_view text = line.netlist.text();
  if (line.lastNumber.empty() || holdsDigitOrBlank(rest)) return "";
  // Both views must lie in the netlist's text for this subtraction to hold. In "R1 1 0 4.7 k" the
  // number ends at offset 10 and the leftover starts at 11; the blank between them allows "4.7k".
  const size_t numberEnd =
      static_cast<size_t>(line.lastNumber.data() - text.data()) + line.lastNumber.size();
  if (numberEnd > restStart) return "";
  // Another word, a closing parenthesis or a line end in between means the leftover does not
  // belong to the number.
  for (size_t i = numberEnd; i < restStart; ++i)
    if (!isBlankInLine(text[i])) return "";
  std::string joined = std::string(line.lastNumber) + std::string(rest);
  const TypedNumber read = readTypedNumber(joined.data(), joined.size());
  if (read.status != TypedNumberStatus::number || read.length != joined.size() ||
      read.warning != TypedNumberWarning::none)
    return "";
  return joined;
}

}  // namespace

void passOverRestOfLine(const NetlistLine& line, int lineNumber) {
  const std::string_view text = line.netlist.text();
  const size_t start = line.netlist.offset();
  // The bounds are taken before skipLine moves the netlist on.
  const size_t end = TextScanner::endOfLine(text, start);
  line.netlist.skipLine();
  std::string_view rest = trimmed(text.substr(start, end - start));
  // A source's values may close with a parenthesis, as they may open with one.
  if ((line.letter == 'I' || line.letter == 'V') && !rest.empty() && rest.front() == ')')
    rest = trimmed(rest.substr(1));
  if (rest.empty()) return;
  // A leftover starting with an asterisk is a remark: it goes to the observer and logs no warning.
  if (rest.front() == '*') {
    if (line.observer) line.observer->remark(rest);
    return;
  }
  std::string shown = quoted(rest);
  for (char& c : shown)
    if (c == '\t') c = ' ';
  // The observer gets the view into the netlist, not the shortened copy with its tabs replaced.
  if (line.observer) line.observer->aboutWord(rest);
  logLine(line.log, "Aviso: texto ignorado no fim da linha %d: %s", lineNumber, shown.c_str());
  const size_t restStart = static_cast<size_t>(rest.data() - text.data());
  const std::string joined = joinedNumber(line, rest, restStart);
  if (joined.empty()) return;
  // Told before the second line, which belongs to the warning just logged.
  if (line.observer) line.observer->continues();
  logLine(line.log, "o sufixo deve vir junto do número: %s", quoted(joined).c_str());
}
