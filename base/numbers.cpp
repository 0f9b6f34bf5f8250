// The number reader shared by the netlist, the dialogs and the plotter's tables.
#include "base/numbers.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* skipBlanks(const char* text) {
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// Length of the number at the start of text: [+-] digits [. digits] [e [+-] digits], with at
// least one digit before the exponent; without the point and the exponent for an integer.
size_t numberLength(const char* text, size_t length, bool integerOnly) {
  size_t i = 0;
  if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < length && isDigit(text[i])) ++i, ++digits;
  if (!integerOnly && i < length && text[i] == '.') {
    ++i;
    while (i < length && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (!integerOnly && i < length && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < length && isDigit(text[j])) {
      while (j < length && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

size_t readDecimal(const char* text, size_t length, double* value) {
  const size_t n = numberLength(text, length, false);
  if (n == 0) return 0;
  // from_chars rounds as strtod does (correctly, to the nearest double) without a copy of the
  // text; it takes no '+' sign, and leaves a number beyond the range of double to strtod, which
  // gives the infinity or the zero the reading has always given.
  const char* first = text + (text[0] == '+' ? 1 : 0);
  const std::from_chars_result read = std::from_chars(first, text + n, *value);
  if (read.ec != std::errc() || read.ptr != text + n)
    *value = strtod(std::string(text, n).c_str(), nullptr);
  return n;
}

size_t readInteger(const char* text, size_t length, long* value) {
  const size_t n = numberLength(text, length, true);
  if (n == 0) return 0;
  *value = strtol(std::string(text, n).c_str(), nullptr, 10);
  return n;
}

int integerPrefix(const char* text) {
  text = skipBlanks(text);
  long value = 0;
  if (!readInteger(text, strlen(text), &value)) return 0;
  // Every long beyond the range of int converts to a double beyond it too.
  return saturatedInt(static_cast<double>(value));
}

int saturatedInt(double value) {
  if (!(value < 2147483648.0)) return INT_MAX;
  if (value <= -2147483649.0) return INT_MIN;
  return static_cast<int>(value);
}
