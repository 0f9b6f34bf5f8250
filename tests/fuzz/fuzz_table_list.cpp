// Fast fuzz target: any bytes as the table-selection list, through Plotar (plotTables) into a curve
// store kept for the whole process. The list read is preceded by a request of a table that does
// not exist, so that Plotar stops at its first table and no list line can make it read a file.
//
// The input is a stretch byte and the list's text. A stretch byte b below 32 lengthens the list's
// first line to 1985 + b bytes by repeating its bytes in turn, so that a line around and past the
// 1999 characters a list line keeps (and a UTF-8 character cut there) costs a short input: a list
// is logged line by line, its cost grows with its length, and every other limit of a list is
// reached within 512 bytes (fuzz_options.sh).
//
// Checked on every input: the list's lines are those of the text, split at its line ends (line
// feeds, carriage return and line feed pairs, lone carriage returns; no empty line after the
// last); and Plotar logs, line for line, what a second reading of the list kept here expects:
// nothing for a comment, the limit of 20 curves, "Tabela %d: ..." for a request as the scan format
// "%100[^.\n]%100s%d%d" reads it (through the C library's sscanf; a name part longer than its 100
// characters is no request), and "Comando ignorado:[%s]" for every other line. The second reading makes each line as Plotar logs
// it in a buffer of its own, or compares an ignored line with the log piece by piece: no
// allocation per line, so that a list of thousands of lines costs the target little more than it
// costs Plotar.
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "plot/curve_store.h"
#include "plot/plot_state.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

constexpr char missingTable[] = "sem_tabela.tab";
constexpr size_t listLineLength = 1999;  // the characters of a list line that are read

// A line as logLine makes it: cut to the 1999 characters of its buffer, as the list line it may
// quote can make it.
__attribute__((format(printf, 2, 3))) FUZZ_UNTRACED void formatLine(char* out, const char* format,
                                                                    ...) {
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(out, logLineSize, format, arguments);
  va_end(arguments);
}

FUZZ_UNTRACED int clampedInt(long value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The request a list line makes (a C string), if it makes one.
FUZZ_UNTRACED bool referenceRequest(const char* line, char* name, int* x, int* y) {
  const char* dot = strchr(line, '.');
  if (!dot || dot - line > 100) return false;
  const char* end = dot;
  while (*end && !isspace(static_cast<unsigned char>(*end))) ++end;
  if (end - dot > 100) return false;
  char first[101], second[101];
  long xColumn, yColumn;
  if (sscanf(line, "%100[^.\n]%100s%ld%ld", first, second, &xColumn, &yColumn) != 4) return false;
  snprintf(name, 202, "%s%s", first, second);
  *x = clampedInt(xColumn);
  *y = clampedInt(yColumn);
  return true;
}

// Whether a logged line is "Comando ignorado:[%s]" of a list line as logLine makes it, cut to the
// 1999 characters of its buffer. Compared piece by piece: most list lines are ignored ones, and
// making each expected line through a format would be most of the target's work.
FUZZ_UNTRACED bool isIgnoredLine(const char* logged, std::string_view line) {
  static constexpr std::string_view prefix = "Comando ignorado:[", suffix = "]";
  size_t room = logLineSize - 1, at = 0;
  for (std::string_view part : {prefix, line, suffix}) {
    const size_t n = part.size() < room ? part.size() : room;
    if (strncmp(logged + at, part.data(), n) != 0) return false;
    at += n;
    room -= n;
  }
  return logged[at] == '\0';
}

// The lines Plotar logs for a list whose first request names a missing table, one by one.
class ExpectedLog : public LogSink {
 public:
  explicit ExpectedLog(const std::vector<std::string>& list) : list(list) {}

  FUZZ_UNTRACED void appendLine(const char* line) override {
    Expected expected;
    if (!next(expected)) {
      mismatched = true;
    } else if (expected.ignored) {
      if (!isIgnoredLine(line, expected.ignoredLine)) mismatched = true;
    } else if (strcmp(expected.line, line) != 0) {
      mismatched = true;
    }
  }
  // Whether every line logged was the one expected, and none is missing.
  FUZZ_UNTRACED bool matched() {
    Expected expected;
    return !mismatched && !next(expected);
  }

 private:
  // A line expected: an ignored list line, or any other line as it is logged.
  struct Expected {
    bool ignored = false;
    std::string_view ignoredLine;
    char line[logLineSize];
  };

  // The next line expected, false after the last.
  FUZZ_UNTRACED bool next(Expected& out) {
    while (!stopped && index < list.size()) {
      const std::string& whole = list[index++];
      // A line is read to its first 1999 bytes, a UTF-8 character never cut in two, and to a NUL.
      size_t n = whole.size();
      if (n > listLineLength) {
        n = listLineLength;
        while (n > 0 && (static_cast<unsigned char>(whole[n]) & 0xC0) == 0x80) --n;
      }
      if (const void* nul = memchr(whole.data(), '\0', n))
        n = static_cast<const char*>(nul) - whole.data();
      const std::string_view line(whole.data(), n);
      if (!line.empty() && line[0] == '*') continue;
      if (curves == maxCurves) {
        formatLine(out.line, "Excedido o número máximo de curvas: %d", maxCurves);
        stopped = true;
        return true;
      }
      char name[202];
      int x, y;
      if (isRequest(line, name, &x, &y)) {
        formatLine(out.line, "Tabela %d: Arquivo: %s; Col1: %d; Col2: %d", ++curves, name, x, y);
      } else {
        out.ignored = true;
        out.ignoredLine = line;
      }
      return true;
    }
    if (stopped || tail == 2) return false;
    if (tail++ == 0)
      formatLine(out.line, "Lendo arquivo %s", missingTable);
    else
      formatLine(out.line, "Arquivo 1 não encontrado: %s", missingTable);
    return true;
  }

  // referenceRequest of a line that holds no NUL, on a copy that ends in one; a line without a
  // dot in its first 101 characters is none, and needs no copy.
  FUZZ_UNTRACED static bool isRequest(std::string_view line, char* name, int* x, int* y) {
    if (!memchr(line.data(), '.', line.size() < 101 ? line.size() : 101)) return false;
    char copy[listLineLength + 1];
    memcpy(copy, line.data(), line.size());
    copy[line.size()] = '\0';
    return referenceRequest(copy, name, x, y);
  }

  const std::vector<std::string>& list;
  size_t index = 0;
  int curves = 0;
  bool stopped = false;  // at the limit of curves
  int tail = 0;          // the lines of the missing table logged so far
  bool mismatched = false;
};

// Whether lines are those of a text control's text: split at its line feeds, carriage return and
// line feed pairs and lone carriage returns, no line after a last line end.
FUZZ_UNTRACED bool areLinesOf(const std::vector<std::string>& lines, std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  size_t k = 0;
  while (at < end) {
    const char* stop = at;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    const size_t n = stop - at;
    if (k >= lines.size() || lines[k].size() != n || memcmp(lines[k].data(), at, n) != 0)
      return false;
    ++k;
    if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
    at = stop < end ? stop + 1 : end;
  }
  return k == lines.size();
}

// The list's text of an input: the bytes after the stretch byte, the first line lengthened when
// the stretch byte asks for it.
FUZZ_UNTRACED std::string listText(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t n = size - 1;
  if (data[0] >= 32) return std::string(text, n);
  const size_t length = 1985 + data[0];
  const void* feed = memchr(text, '\n', n);
  size_t first = feed ? static_cast<const char*>(feed) - text : n;
  if (first > 0 && text[first - 1] == '\r') --first;
  if (first == 0 || first >= length) return std::string(text, n);
  std::string stretched(length + n - first, '\0');
  char* out = stretched.data();
  for (size_t done = 0; done < length; done += first)
    memcpy(out + done, text, first < length - done ? first : length - done);
  memcpy(out + length, text + first, n - first);
  return stretched;
}

}  // namespace

TRANZEL_FUZZ_TARGET(table_list) {
  PlotState& plot = keptTables<PlotState>();
  const std::string text = listText(data, size);
  std::vector<std::string> list = listLinesOf(text);
  fuzzCheck(areLinesOf(list, text), "as linhas da lista");
  list.insert(list.begin(), std::string(missingTable) + " 1 2");

  ExpectedLog expected(list);
  Log log{&expected};
  ScaleTexts edits;
  fuzzCheck(!plotTables(plot, log, list, false, edits), "Plotar para na tabela que falta");
  fuzzCheck(!plot.graphReady, "nada fica pronto para desenhar");
  fuzzCheck(expected.matched(), "o registro de Plotar é o esperado para a lista");
}
