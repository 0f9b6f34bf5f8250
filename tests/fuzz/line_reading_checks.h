// The checks of a netlist's line reading (circuit/line_spans.h) against the text it read and
// against a run's reading of the same text, shared by the fuzz target netlist_spans and the unit
// tests (which replay with fuzzCheck as a test failure):
// - one reading per line of the text (lines end at LF, CR LF or a lone CR), and on each line spans
//   that are not empty, stand in order without overlapping and stay within the line, messages
//   within the line, and on a line an element begins on its echo or its refusal;
// - the two readings agree: every echo the line reading gives up to its first refused line is
//   logged by the run, in the same order; the run stops at a line exactly when the line reading
//   refuses one, at the same line and with the same message; a text in UTF-16 is refused before
//   any line by both (the extra currents beyond their limit, which no line is, are left out).
#pragma once

#include <string>
#include <vector>

#include "base/text_scanner.h"
#include "circuit/line_spans.h"
#include "tests/fuzz/fuzz_target.h"

FUZZ_UNTRACED inline std::string withoutLineFeed(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

FUZZ_UNTRACED inline void checkLines(const std::string& text, const NetlistReading& reading) {
  size_t start = 0;
  size_t line = 0;
  for (;; ++line) {
    const size_t end = TextScanner::endOfLine(text, start);
    fuzzCheck(line < reading.lines.size(), "uma leitura por linha");
    if (line >= reading.lines.size()) return;
    const LineReading& r = reading.lines[line];
    const size_t length = end - start;
    size_t after = 0;
    for (const TextSpan& span : r.spans) {
      fuzzCheck(span.start < span.end && span.start >= after && span.end <= length,
                "os trechos de uma linha em ordem, dentro dela");
      after = span.end;
    }
    for (const LineMessage& m : r.messages)
      fuzzCheck(m.start <= m.end && m.end <= length && !m.text.empty(),
                "uma mensagem sobre uma palavra da linha");
    if (r.letter != 0 && r.letter != '*')
      fuzzCheck(!r.echo.empty() || r.refused, "um elemento que começa na linha tem eco ou recusa");
    if (end >= text.size()) break;
    start = TextScanner::afterLineEnd(text, end);
  }
  fuzzCheck(line + 1 == reading.lines.size(), "tantas leituras quanto linhas");
}

// text read by a run, which logged runLog and ended as read says.
FUZZ_UNTRACED inline void checkAgreement(const NetlistReading& reading,
                                         const std::vector<std::string>& runLog, bool read) {
  if (!read && !runLog.empty() &&
      runLog.back() == "O netlist parece estar em UTF-16: salve-o como UTF-8") {
    fuzzCheck(reading.lines[0].refused, "um texto em UTF-16 é recusado antes de qualquer linha");
    return;
  }

  size_t logged = 0;
  int refusedLine = 0;
  for (size_t i = 0; i < reading.lines.size() && refusedLine == 0; ++i) {
    const LineReading& line = reading.lines[i];
    if (line.refused) refusedLine = static_cast<int>(i) + 1;
    if (line.echo.empty()) continue;
    while (logged < runLog.size() && withoutLineFeed(runLog[logged]) != line.echo) ++logged;
    fuzzCheck(logged < runLog.size(), "os ecos são os da leitura da análise, na ordem dela");
  }
  if (read) {
    fuzzCheck(refusedLine == 0, "uma leitura completa não recusa linha");
    return;
  }
  if (runLog.size() < 2) return;
  size_t at = runLog.size() - 1;
  if (runLog[at].rfind("Comando: ", 0) == 0) --at;
  const int located = locatedLine(runLog[at]);
  if (located == 0 || runLog[at].rfind("Linha ", 0) != 0) return;  // no line's refusal
  fuzzCheck(refusedLine == located, "a primeira linha recusada é onde a análise para");
  if (refusedLine != located) return;
  const std::string message = withoutLineFeed(runLog[at - 1]);
  // On the element's line, or on a later one of its fields.
  bool found = false;
  for (const LineReading& line : reading.lines) {
    if (line.elementLine != located && &line != &reading.lines[static_cast<size_t>(located - 1)])
      continue;
    for (const LineMessage& m : line.messages)
      found = found || (m.kind == MessageKind::refusal && m.text == message);
  }
  fuzzCheck(found, "a recusa da linha é a mensagem da análise");
}
