// The messages of the reader that point at a line, and the checks of a read.
#include "circuit/line_reader.h"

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
}

namespace {

__attribute__((format(printf, 2, 0))) void logLocated(const NetlistLine& line, const char* format,
                                                      va_list arguments) {
  logFormatted(line.log, format, arguments);
  logLocation(line);
}

}  // namespace

bool refuse(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logLocated(line, format, arguments);
  va_end(arguments);
  return false;
}

void warn(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logLocated(line, format, arguments);
  va_end(arguments);
}

void echo(const NetlistLine& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logFormatted(line.log, format, arguments);
  va_end(arguments);
  const CircuitTables& circuit = line.circuit;
  const char* name = circuit.elements[line.element].name;
  // Only elements written in the netlist count: a MOS transistor's capacitors have no line.
  for (int j = 1; j < line.element; ++j) {
    if (circuit.elementLines[j] > 0 && strcmp(circuit.elements[j].name, name) == 0) {
      warn(line, "Aviso: o nome %s já foi usado na linha %d", name, circuit.elementLines[j]);
      return;
    }
  }
}

bool takeNumbers(const NetlistLine& line, const Fields& fields) {
  for (int i = 0; i < fields.noteCount(); ++i) {
    const NumberNote& note = fields.note(i);
    const std::string word = quoted(note.word);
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
    if (logNumberWarning(line.log, note.word, note.number)) logLocation(line);
  }
  return true;
}

bool fieldsRead(const NetlistLine& line, const Fields& fields) {
  return takeNumbers(line, fields) && requireFields(line, fields.count());
}
