// Line ends found, taken away and put back.
#include "editor/line_ends.h"

LineEnd lineEndOf(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return LineEnd::lf;
    // The bounds test comes first, so a CR as the last byte counts as a lone CR.
    if (text[i] == '\r')
      return i + 1 < text.size() && text[i + 1] == '\n' ? LineEnd::crlf : LineEnd::cr;
  }
  return LineEnd::lf;
}

std::string withLfEnds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
    } else {
      result += '\n';
      // Stepping over the LF of a pair makes "a\r\nb" into "a\nb", with one line end instead of
      // two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return result;
}

std::string withLineEnds(std::string_view text, LineEnd end) {
  if (end == LineEnd::lf) return std::string(text);
  const char* ending = end == LineEnd::crlf ? "\r\n" : "\r";
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Only LF is replaced: a CR still in text is copied, so CR LF would become CR CR LF under
    // crlf.
    if (c == '\n')
      result += ending;
    else
      result += c;
  }
  return result;
}
