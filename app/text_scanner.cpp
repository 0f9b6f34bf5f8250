// The shared number reader and the formatted-input conventions of the program's text formats.
#include "app/text_scanner.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The cast matters because isspace is defined only for unsigned char values and EOF; a plain char
// holding a byte above 127, as in accented UTF-8 text, may be negative.
bool isBlank(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of text: [+-] digits [. digits] [e [+-] digits],
// with at least one digit before the exponent. An exponent without digits is left unread.
size_t decimalLength(const char* text, size_t length, bool integerOnly) {
  size_t i = 0;
  if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." or a lone
  // sign gives 0.
  size_t digits = 0;
  while (i < length && isDigit(text[i])) ++i, ++digits;
  if (!integerOnly && i < length && text[i] == '.') {
    ++i;
    while (i < length && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (!integerOnly && i < length && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j and moves i only once an exponent digit is found: "2e+x" has length 1 and
    // leaves "e+x" for the next read.
    size_t j = i + 1;
    if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < length && isDigit(text[j])) {
      while (j < length && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

size_t readInteger(const char* text, size_t length, long* value) {
  size_t n = decimalLength(text, length, true);
  if (n == 0) return 0;
  // The terminated copy stops strtol at n characters; on the text itself it would read digits
  // beyond a field width. Values beyond long saturate.
  std::string digits(text, n);
  errno = 0;
  *value = strtol(digits.c_str(), nullptr, 10);
  return n;
}

// The set of a "%[...]" conversion: the characters between the brackets, or all others after '^'.
struct CharacterSet {
  bool member[256] = {};
  bool contains(char c) const { return member[static_cast<unsigned char>(c)]; }
};

const char* parseSet(const char* f, CharacterSet& set) {
  bool negate = false;
  if (*f == '^') negate = true, ++f;
  bool listed[256] = {};
  // A ']' right at the start, or right after '^', is a member of the set and does not close it.
  if (*f == ']') listed[static_cast<unsigned char>(']')] = true, ++f;
  while (*f && *f != ']') {
    // A range needs both ends in ascending order. A '-' at either end of the set, or in a
    // descending pair such as "z-a", stands for itself.
    if (f[1] == '-' && f[2] && f[2] != ']' &&
        static_cast<unsigned char>(f[0]) <= static_cast<unsigned char>(f[2])) {
      // The counter is an int so that a range ending at 255 terminates; an unsigned char would
      // wrap to 0.
      for (int c = static_cast<unsigned char>(f[0]); c <= static_cast<unsigned char>(f[2]); ++c)
        listed[c] = true;
      f += 3;
    } else {
      listed[static_cast<unsigned char>(*f)] = true;
      ++f;
    }
  }
  if (*f == ']') ++f;
  for (int c = 0; c < 256; ++c) set.member[c] = negate ? !listed[c] : listed[c];
  return f;
}

}  // namespace

size_t readDecimal(const char* text, size_t length, double* value) {
  size_t n = decimalLength(text, length, false);
  if (n == 0) return 0;
  std::string number(text, n);
  *value = strtod(number.c_str(), nullptr);
  return n;
}

double decimalPrefix(const char* text) {
  while (isBlank(*text)) ++text;
  double value = 0;
  return readDecimal(text, strlen(text), &value) ? value : 0;
}

long integerPrefix(const char* text) {
  while (isBlank(*text)) ++text;
  long value = 0;
  if (!readInteger(text, strlen(text), &value)) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return value;
}

void TextScanner::skipLine() {
  while (position < text.size() && text[position] != '\n') ++position;
  // At the end of the text there is no line feed to pass, so position stops at text.size() and
  // never exceeds it.
  if (position < text.size()) ++position;
}

// Walks the format and the text together, stopping at the first mismatch or at the end of the
// text. Fields already stored keep their values, and position stays after what was matched, so the
// next call continues from there.
int TextScanner::scan(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int stored = 0;
  bool inputFailure = false;
  const size_t size = text.size();
  auto skipBlanks = [&] {
    while (position < size && isBlank(text[position])) ++position;
  };

  for (const char* f = format; *f;) {
    if (*f != '%') {
      if (isBlank(*f)) {
        skipBlanks();
        ++f;
        continue;
      }
      // Running out of text is kept apart from a mismatch: with nothing stored, the first returns
      // -1 and the second 0.
      if (position >= size) {
        inputFailure = true;
        break;
      }
      if (text[position] != *f) break;
      ++position, ++f;
      continue;
    }
    ++f;
    bool suppress = false;
    if (*f == '*') suppress = true, ++f;
    size_t width = 0;
    while (isDigit(*f)) width = width * 10 + static_cast<size_t>(*f++ - '0');
    bool isLong = false;
    if (*f == 'l') isLong = true, ++f;
    const char conversion = *f++;

    if (conversion == 's') {
      skipBlanks();
      if (position >= size) {
        inputFailure = true;
        break;
      }
      size_t start = position;
      // A width of 0 means no limit. The terminator comes on top of the width, so "%10s" needs a
      // buffer of 11 characters.
      while (position < size && !isBlank(text[position]) &&
             (width == 0 || position - start < width))
        ++position;
      if (!suppress) {
        char* out = va_arg(arguments, char*);
        memcpy(out, text.data() + start, position - start);
        out[position - start] = '\0';
        ++stored;
      }
    } else if (conversion == '[') {
      CharacterSet set;
      f = parseSet(f, set);
      if (position >= size) {
        inputFailure = true;
        break;
      }
      size_t start = position;
      while (position < size && set.contains(text[position])) ++position;
      // An empty run fails the conversion, and its argument is left unwritten.
      if (position == start) break;
      if (!suppress) {
        size_t kept = position - start;
        // "%3[a-z]" on "abcdef,1" stores "abc" and leaves position at the comma.
        if (width != 0 && kept > width) kept = width;  // the rest of the run is passed over
        char* out = va_arg(arguments, char*);
        memcpy(out, text.data() + start, kept);
        out[kept] = '\0';
        ++stored;
      }
    } else if (conversion == 'g' || conversion == 'd') {
      const size_t before = position;
      skipBlanks();
      if (position >= size) {
        inputFailure = true;
        break;
      }
      const char* start = text.data() + position;
      size_t length = size - position;
      // The width counts from the first character after the blanks, sign included: "%2d" on "-123"
      // reads -1 and leaves "23".
      if (width != 0 && width < length) length = width;
      double real = 0;
      long integer = 0;
      size_t taken = conversion == 'd' ? readInteger(start, length, &integer)
                                       : readDecimal(start, length, &real);
      if (taken == 0) {
        // Gives back the skipped blanks too, line ends among them, so a following skipLine still
        // ends at the line where the number was missing.
        position = before;  // a failed conversion consumes nothing
        break;
      }
      position += taken;
      // A suppressed number moves position but takes no argument and is not counted.
      if (suppress) continue;
      if (conversion == 'g') {
        *va_arg(arguments, double*) = real;
      } else if (isLong) {
        *va_arg(arguments, long*) = integer;
      } else {
        *va_arg(arguments, int*) = static_cast<int>(integer > INT_MAX   ? INT_MAX
                                                    : integer < INT_MIN ? INT_MIN
                                                                        : integer);
      }
      ++stored;
    } else {
      break;  // a conversion the program's formats do not use
    }
  }
  va_end(arguments);
  // For "%d %d", the text "7" returns 1, "x" returns 0 and an empty text returns -1.
  return inputFailure && stored == 0 ? -1 : stored;
}
