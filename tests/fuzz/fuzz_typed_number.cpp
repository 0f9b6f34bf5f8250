// Fast fuzz target: any bytes as a typed number's word (base/typed_number.h), read by the
// program's reader and by a second reading kept here, which must agree on the status, the word's
// length, the warning, the value to the bit and its range; then the same text through
// readTypedText, a netlist field (Fields::quantity), which must read what the word read, and a
// whole-number field (Fields::wholeNumber), which must read a number only when it is a whole int
// (one number in eight while fuzzing, every one in a replay).
//
// The second reading takes the number through strtod and then the rest of the word as a whole,
// against every suffix-and-unit pair spelled out, where the program tries the suffixes and then
// the units longest first.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_scanner.h"
#include "base/typed_number.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/reference_readings.h"

namespace {

FUZZ_UNTRACED bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

FUZZ_UNTRACED bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

FUZZ_UNTRACED std::string asciiLowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

struct Suffix {
  const char* spelled;  // lower case
  int power;            // of ten; the mil is 25.4e-6, not a power
};
constexpr Suffix suffixes[] = {
    {"", 0},   {"meg", 6},       {"mil", 0},       {"t", 12}, {"g", 9},   {"k", 3},  {"m", -3},
    {"u", -6}, {"\xC2\xB5", -6}, {"\xCE\xBC", -6}, {"n", -9}, {"p", -12}, {"f", -15}};
constexpr const char* units[] = {"",   "f",   "h",    "v",        "a",           "s",
                                 "hz", "ohm", "ohms", "\xCE\xA9", "\xE2\x84\xA6"};

struct Pair {
  std::string spelled;
  const Suffix* suffix;
  const char* unit;
};

// Every suffix with every unit, each spelled out, made once.
const std::vector<Pair>& spelledPairs() {
  static const std::vector<Pair> pairs = [] {
    std::vector<Pair> all;
    for (const Suffix& s : suffixes)
      for (const char* u : units) all.push_back({std::string(s.spelled) + u, &s, u});
    return all;
  }();
  return pairs;
}

// The pair the rest of a word spells, or none. "f" spells both the femto suffix alone and the
// farad alone: it is femto.
FUZZ_UNTRACED bool spelledPair(const std::string& rest, const Suffix** suffix, const char** unit) {
  const std::string lowered = asciiLowered(rest);
  bool found = false;
  for (const Pair& pair : spelledPairs()) {
    if (lowered != pair.spelled) continue;
    if (found && pair.suffix->spelled[0] == '\0') continue;  // the suffix reading stands
    *suffix = pair.suffix;
    *unit = pair.unit;
    found = true;
  }
  return found;
}

FUZZ_UNTRACED TypedNumber referenceTypedNumber(const std::string& text) {
  TypedNumber result{TypedNumberStatus::notANumber, TypedNumberWarning::none, 0, 0,
                     TypedNumberRange::within};
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  if (i >= text.size() || !isDigit(text[i])) return result;

  size_t length = 0;
  while (length < text.size() && !isBlank(text[length]) && text[length] != '(' &&
         text[length] != ')')
    ++length;
  const std::string word = text.substr(0, length);
  result.length = length;
  for (size_t comma = word.find(','); comma != std::string::npos;
       comma = word.find(',', comma + 1)) {
    if (comma > 0 && comma + 1 < word.size() && isDigit(word[comma - 1]) &&
        isDigit(word[comma + 1])) {
      result.status = TypedNumberStatus::decimalComma;
      return result;
    }
  }

  result.status = TypedNumberStatus::malformed;
  double plain = 0;
  const size_t taken = referenceDecimal(word, 0, &plain);
  const Suffix* suffix = nullptr;
  const char* unit = nullptr;
  if (taken == 0 || !spelledPair(word.substr(taken), &suffix, &unit)) return result;

  // A power of ten is written into the number's exponent, so that 4.7k is the double 4.7e3.
  const std::string number = word.substr(0, taken);
  const size_t e = number.find_first_of("eE");
  long exponent = e == std::string::npos ? 0 : strtol(number.c_str() + e + 1, nullptr, 10);
  // Far beyond any double's range either way: the number is 0 or infinite all the same.
  if (exponent > 10000000) exponent = 10000000;
  if (exponent < -10000000) exponent = -10000000;
  exponent += suffix->power;
  result.value = strtod((number.substr(0, e) + "e" + std::to_string(exponent)).c_str(), nullptr);
  if (strcmp(suffix->spelled, "mil") == 0) result.value = plain * 25.4e-6;
  result.status = TypedNumberStatus::number;
  if (strcmp(suffix->spelled, "m") == 0 && word[taken] == 'M')
    result.warning = TypedNumberWarning::megaAsMilli;
  if (strcmp(suffix->spelled, "f") == 0 && unit[0] == '\0')
    result.warning = TypedNumberWarning::femto;
  // Out of range: beyond the largest double, or 0 where the mantissa written is not.
  if (!(std::fabs(result.value) <= DBL_MAX))
    result.range = TypedNumberRange::overflow;
  else if (result.value == 0 && number.substr(0, e).find_first_of("123456789") != std::string::npos)
    result.range = TypedNumberRange::underflow;
  return result;
}

FUZZ_UNTRACED bool chosenForWholeReading(const uint8_t* data, size_t size) {
#ifdef TRANZEL_FUZZ_REPLAY
  return true;
#endif
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % 8 == 0;
}

FUZZ_UNTRACED bool sameBits(double a, double b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TRANZEL_FUZZ_TARGET(typed_number) {
  const char* text = reinterpret_cast<const char*>(data);
  const std::string copy(text, size);

  // The exact bytes, no terminator: a read past the word's end is the sanitizer's to see.
  const TypedNumber read = readTypedNumber(text, size);
  const TypedNumber expected = referenceTypedNumber(copy);
  fuzzCheck(read.status == expected.status, "o estado da leitura");
  fuzzCheck(read.length == expected.length, "o comprimento da palavra");
  fuzzCheck(beginsLikeNumber(text, size) == (expected.status != TypedNumberStatus::notANumber),
            "se a palavra começa como um número");
  if (read.status == TypedNumberStatus::number && expected.status == read.status) {
    fuzzCheck(sameBits(read.value, expected.value), "o valor, bit a bit");
    fuzzCheck(!std::isnan(read.value), "um número nunca é NaN");
    fuzzCheck(read.warning == expected.warning, "o aviso");
    fuzzCheck(read.range == expected.range, "o alcance");
  }

  // A control's text: its leading blanks skipped, the first word read, 0 when it is no number.
  size_t start = 0;
  while (start < size && isBlank(text[start])) ++start;
  const TypedNumber typed = readTypedText(std::string_view(text, size));
  const TypedNumber word = readTypedNumber(text + start, size - start);
  fuzzCheck(typed.status == word.status && typed.length == word.length,
            "o texto de um controle lê a sua primeira palavra");
  fuzzCheck(sameBits(typed.value, word.status == TypedNumberStatus::number ? word.value : 0.0),
            "o valor do texto de um controle");

  // A netlist field: the word is taken whole, or nothing is consumed and the read ends.
  TextScanner scanner(copy);
  double value = -1;
  Fields field(scanner);
  field.quantity(value);
  if (start == size) {
    fuzzCheck(field.count() == -1, "um campo no fim do texto");
  } else if (word.status == TypedNumberStatus::number) {
    fuzzCheck(field.count() == 1 && sameBits(value, word.value), "o campo lê o número");
    fuzzCheck(scanner.offset() == start + word.length, "o campo consome a palavra inteira");
  } else {
    fuzzCheck(field.count() == 0 && scanner.offset() == 0 && value == -1,
              "um campo que não é número não consome nada");
  }
  const bool noted =
      word.status == TypedNumberStatus::malformed ||
      word.status == TypedNumberStatus::decimalComma ||
      (word.status == TypedNumberStatus::number &&
       (word.warning != TypedNumberWarning::none || word.range != TypedNumberRange::within));
  fuzzCheck(field.noteCount() == (noted ? 1 : 0), "as notas do campo");
  if (noted && field.noteCount() == 1)
    fuzzCheck(field.note(0).word.size() == word.length, "a palavra da nota");

  // A whole-number field, for a word that reads as a number (it shares the rest with the field
  // above): taken only when its value is a whole number of int's range; any other number is
  // noted and, as a badly written one, consumes nothing. Not to cut the rate by a fifth, one
  // number in eight is read so while fuzzing (chosen by its bytes, so that an input always gets
  // the same checks); a replay reads every one.
  if (word.status != TypedNumberStatus::number || !chosenForWholeReading(data, size)) return;
  TextScanner wholeScanner(copy.substr(0, start + word.length));
  int whole = -1;
  Fields wholeField(wholeScanner);
  wholeField.wholeNumber(whole);
  if (std::trunc(word.value) == word.value && word.value >= -2147483648.0 &&
      word.value <= 2147483647.0) {
    fuzzCheck(wholeField.count() == 1 && whole == static_cast<int>(word.value) &&
                  wholeScanner.offset() == start + word.length,
              "o campo inteiro lê o número");
  } else {
    fuzzCheck(wholeField.count() == 0 && wholeScanner.offset() == 0 && whole == -1 &&
                  wholeField.noteCount() == 1 && wholeField.note(0).notWhole,
              "um número que não é inteiro é notado e não consome nada");
  }
}
