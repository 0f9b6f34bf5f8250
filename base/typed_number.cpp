// The typed-number reader. The mantissa is read as the plain reader reads it; a power-of-ten
// suffix is added to the number's exponent and the whole converted once, so that "4.7k" gives
// exactly the double "4.7e3" gives.
#include "base/typed_number.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/utf8.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// ASCII only, whatever the locale: a byte of a UTF-8 character is never a blank nor a letter
// to fold.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWord(char c) {
  return isBlank(c) || c == '(' || c == ')';
}

bool sameLetters(const char* text, size_t length, const char* word) {
  const size_t n = strlen(word);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (asciiLower(text[i]) != word[i]) return false;
  return true;
}

struct Suffix {
  const char* letters;  // lower case, or the UTF-8 bytes of µ
  int exponent;         // the power of ten, when not a mil
  bool mil;
};

// Longest first, so that MEG and MIL are not read as M.
constexpr Suffix suffixes[] = {
    {"meg", 6, false},       {"mil", 0, true}, {"t", 12, false},  {"g", 9, false},
    {"k", 3, false},         {"m", -3, false}, {"u", -6, false},  {"\xC2\xB5", -6, false},
    {"\xCE\xBC", -6, false}, {"n", -9, false}, {"p", -12, false}, {"f", -15, false},
};

// Longest first, so that ohms is not read as ohm and an s.
constexpr const char* units[] = {"ohms", "ohm", "hz", "f",        "h",
                                 "v",    "a",   "s",  "\xCE\xA9", "\xE2\x84\xA6"};

size_t unitLength(const char* text, size_t length) {
  for (const char* unit : units)
    if (sameLetters(text, length, unit)) return strlen(unit);
  return 0;
}

bool hasNonzeroDigit(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] >= '1' && text[i] <= '9') return true;
  return false;
}

bool hasDecimalComma(const char* text, size_t length) {
  for (size_t i = 1; i + 1 < length; ++i)
    if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) return true;
  return false;
}

}  // namespace

bool beginsLikeNumber(const char* text, size_t length) {
  size_t i = 0;
  if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < length && text[i] == '.') ++i;
  return i < length && isDigit(text[i]);
}

TypedNumber readTypedNumber(const char* text, size_t length) {
  TypedNumber result{TypedNumberStatus::notANumber, TypedNumberWarning::none, 0, 0,
                     TypedNumberRange::within};
  if (!beginsLikeNumber(text, length)) return result;
  size_t word = 0;
  while (word < length && !endsWord(text[word])) ++word;
  result.length = word;
  if (hasDecimalComma(text, word)) {
    result.status = TypedNumberStatus::decimalComma;
    return result;
  }

  // The mantissa: sign, digits, point, digits; then an exponent with its digits, if any.
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  while (i < word && isDigit(text[i])) ++i;
  if (i < word && text[i] == '.') ++i;
  while (i < word && isDigit(text[i])) ++i;
  const size_t mantissaEnd = i;
  long exponent = 0;
  if (i < word && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negative = false;
    if (j < word && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    if (j < word && isDigit(text[j])) {
      // Saturated far beyond any double's range, where the conversion gives 0 or infinity.
      for (; j < word && isDigit(text[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      if (negative) exponent = -exponent;
      i = j;
    }
  }

  result.status = TypedNumberStatus::malformed;
  const Suffix* suffix = nullptr;
  for (const Suffix& s : suffixes) {
    if (sameLetters(text + i, word - i, s.letters)) {
      suffix = &s;
      break;
    }
  }
  // An F alone is the femto suffix: a unit comes after a suffix, not in its place.
  const size_t rest = suffix ? i + strlen(suffix->letters) : i;
  const size_t unit = unitLength(text + rest, word - rest);
  if (rest + unit != word) return result;

  std::string number(text, mantissaEnd);
  if (suffix && !suffix->mil) exponent += suffix->exponent;
  number += "e" + std::to_string(exponent);
  result.value = strtod(number.c_str(), nullptr);
  if (suffix && suffix->mil) result.value *= 25.4e-6;
  result.status = TypedNumberStatus::number;
  if (std::isinf(result.value))
    result.range = TypedNumberRange::overflow;
  else if (result.value == 0 && hasNonzeroDigit(text, mantissaEnd))
    result.range = TypedNumberRange::underflow;
  if (suffix && suffix->letters[0] == 'm' && suffix->exponent == -3 && text[i] == 'M')
    result.warning = TypedNumberWarning::megaAsMilli;
  if (suffix && suffix->letters[0] == 'f' && unit == 0) result.warning = TypedNumberWarning::femto;
  return result;
}

TypedNumber readTypedText(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  TypedNumber read = readTypedNumber(text.data() + start, text.size() - start);
  if (read.status != TypedNumberStatus::number) read.value = 0;
  return read;
}

bool logNumberWarning(Log& log, std::string_view word, const TypedNumber& number) {
  // Quoted as a location line cuts its line.
  const std::string quoted(word.substr(0, utf8Prefix(word, 80)));
  switch (number.warning) {
    case TypedNumberWarning::megaAsMilli:
      logLine(log, "Aviso: %s lido como %g (M é mili; para mega escreva MEG)", quoted.c_str(),
              number.value);
      return true;
    case TypedNumberWarning::femto:
      logLine(log, "Aviso: %s lido como %g (F é femto)", quoted.c_str(), number.value);
      return true;
    case TypedNumberWarning::none:
      break;
  }
  return false;
}
