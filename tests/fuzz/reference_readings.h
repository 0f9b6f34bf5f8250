// Second readings of the program's texts, written apart from the program's own readers, for the
// fast fuzz targets to compare with: a decimal number through the C library, and a text cut by
// bytes without splitting a UTF-8 character.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_target.h"

// The decimal number at text[from...] as strtod reads it, blanks before it skipped, less the forms
// the program does not take: of a hexadecimal number only its leading 0 is a decimal number, and
// inf and nan are none. Returns the characters taken from `from` (0 for no number).
FUZZ_UNTRACED inline size_t referenceDecimal(const std::string& text, size_t from, double* value) {
  const char* start = text.c_str() + from;
  char* end;
  const double read = strtod(start, &end);
  if (end == start) return 0;
  const char* p = start;
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!isdigit(static_cast<unsigned char>(*p)) && *p != '.') return 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    *value = negative ? -0.0 : 0.0;
    return static_cast<size_t>(p + 1 - start);
  }
  *value = read;
  return static_cast<size_t>(end - start);
}

// The first bytes of text that fit in limit bytes: all of it when it fits, else limit bytes less
// the start of a UTF-8 character that would be cut in two.
FUZZ_UNTRACED inline std::string referenceCut(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}
