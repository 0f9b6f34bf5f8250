// Counting UTF-8 characters by their lead bytes; the signs of UTF-16.
#include "base/utf8.h"

namespace {

bool continuationByte(char c) {
  // Continuation bytes carry 10 in their top two bits.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t utf8Prefix(std::string_view text, size_t characters) {
  size_t bytes = 0;
  for (size_t taken = 0; bytes < text.size() && taken < characters; ++taken) {
    // Taken whatever its kind, so a stray continuation byte at the start counts as a character and
    // each pass advances.
    ++bytes;
    while (bytes < text.size() && continuationByte(text[bytes])) ++bytes;
  }
  return bytes;
}

bool looksLikeUtf16(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return true;
  size_t lineEnd = text.find('\n');
  // When the LF is the last byte this count runs one past the end; substr cuts it there.
  const std::string_view firstLine =
      lineEnd == std::string_view::npos ? text : text.substr(0, lineEnd + 2);
  return firstLine.find('\0') != std::string_view::npos;
}
