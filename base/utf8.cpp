// Counting UTF-8 characters by their lead bytes.
#include "base/utf8.h"

namespace {

bool continuationByte(char c) {
  // Continuation bytes have the top bits 10: in "é" (C3 A9), only A9 matches.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t utf8Prefix(std::string_view text, size_t characters) {
  size_t bytes = 0;
  for (size_t taken = 0; bytes < text.size() && taken < characters; ++taken) {
    // Taken unconditionally, so even a stray continuation byte makes progress.
    ++bytes;
    while (bytes < text.size() && continuationByte(text[bytes])) ++bytes;
  }
  return bytes;
}
