// Typed numbers, word by word: every suffix in both cases, µ in its two spellings, every unit,
// the word's end at a parenthesis, the badly written words, the decimal comma, the two warnings
// and the range of the value. The values are those the same number gives written with its
// exponent.
#include "base/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct WordCase {
  const char* text;
  TypedNumberStatus status;
  double value;  // with status number
  size_t length;
  TypedNumberWarning warning = TypedNumberWarning::none;
};

constexpr auto number = TypedNumberStatus::number;
constexpr auto notANumber = TypedNumberStatus::notANumber;
constexpr auto malformed = TypedNumberStatus::malformed;
constexpr auto comma = TypedNumberStatus::decimalComma;
constexpr auto milli = TypedNumberWarning::megaAsMilli;
constexpr auto femto = TypedNumberWarning::femto;

TEST(TypedNumbers, WordsAndWhatTheyRead) {
  const WordCase cases[] = {
      // Plain numbers, as before.
      {"5", number, 5, 1},
      {"-2.5", number, -2.5, 4},
      {"1.5E3", number, 1.5e3, 5},
      {".5", number, 0.5, 2},
      {"+.5", number, 0.5, 3},
      {"5.", number, 5, 2},
      // Every suffix, in both cases; the longest first.
      {"1T", number, 1e12, 2},
      {"1t", number, 1e12, 2},
      {"2G", number, 2e9, 2},
      {"2g", number, 2e9, 2},
      {"3MEG", number, 3e6, 4},
      {"3meg", number, 3e6, 4},
      {"3Meg", number, 3e6, 4},
      {"4.7k", number, 4.7e3, 4},
      {"4.7K", number, 4.7e3, 4},
      {"10m", number, 10e-3, 3},
      {"10M", number, 10e-3, 3, milli},
      {"1u", number, 1e-6, 2},
      {"1U", number, 1e-6, 2},
      {"1\xC2\xB5", number, 1e-6, 3},  // µ, the micro sign
      {"1\xCE\xBC", number, 1e-6, 3},  // μ, the Greek letter
      {"100n", number, 100e-9, 4},
      {"100N", number, 100e-9, 4},
      {"22p", number, 22e-12, 3},
      {"22P", number, 22e-12, 3},
      {"5f", number, 5e-15, 2, femto},
      {"5F", number, 5e-15, 2, femto},
      {"2mil", number, 2 * 25.4e-6, 4},
      {"2MIL", number, 2 * 25.4e-6, 4},
      {"1e3k", number, 1e6, 4},
      // Every unit, after a suffix or alone.
      {"1uF", number, 1e-6, 3},
      {"1fF", number, 1e-15, 3},
      {"2.2mH", number, 2.2e-3, 5},
      {"5V", number, 5, 2},
      {"3mA", number, 3e-3, 3},
      {"2S", number, 2, 2},
      {"1kHz", number, 1e3, 4},
      {"1HZ", number, 1, 3},
      {"10kohm", number, 1e4, 6},
      {"10kOhms", number, 1e4, 7},
      {"4.7k\xCE\xA9", number, 4.7e3, 6},      // Ω, the Greek capital omega
      {"4.7k\xE2\x84\xA6", number, 4.7e3, 7},  // Ω, the ohm sign
      {"1MV", number, 1e-3, 3, milli},
      // The word ends at white space and at a parenthesis.
      {"1k)", number, 1e3, 2},
      {"1k(", number, 1e3, 2},
      {"1k 2", number, 1e3, 2},
      {"1k\t2", number, 1e3, 2},
      {"1k\n2", number, 1e3, 2},
      // Badly written.
      {"4k7", malformed, 0, 3},
      {"10k5", malformed, 0, 4},
      {"1e", malformed, 0, 2},
      {"1e+", malformed, 0, 3},
      {"0x10", malformed, 0, 4},
      {"5V3", malformed, 0, 3},
      {"1uIC=2", malformed, 0, 6},
      {"10kohm!", malformed, 0, 7},
      {"1kk", malformed, 0, 3},
      {"1Fk", malformed, 0, 3},
      {"5,", malformed, 0, 2},
      // A decimal comma.
      {"1,5", comma, 0, 3},
      {"0,1", comma, 0, 3},
      {"1,000", comma, 0, 5},
      // Not a number at all: nothing is read.
      {"abc", notANumber, 0, 0},
      {"inf", notANumber, 0, 0},
      {"+", notANumber, 0, 0},
      {".", notANumber, 0, 0},
      {"-x", notANumber, 0, 0},
      {"(1)", notANumber, 0, 0},
      {"", notANumber, 0, 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TypedNumber read = readTypedNumber(c.text, strlen(c.text));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.warning, c.warning);
    if (c.status == number) {
      EXPECT_EQ(read.value, c.value);
    }
  }
}

// The suffix joins the number's exponent, so the value is the one the exponent gives, to the bit.
TEST(TypedNumbers, SuffixesGiveTheValuesOfTheirExponents) {
  const char* words[][2] = {{"4.7k", "4.7e3"},  {"0.1u", "0.1e-6"},   {"3.3n", "3.3e-9"},
                            {"1.1T", "1.1e12"}, {"2.2e-3k", "2.2e0"}, {"7.3p", "7.3e-12"}};
  for (const auto& w : words) {
    SCOPED_TRACE(w[0]);
    EXPECT_EQ(readTypedNumber(w[0], strlen(w[0])).value, strtod(w[1], nullptr));
  }
  // Exponents far beyond a double's reach saturate into infinity or zero.
  EXPECT_TRUE(std::isinf(readTypedNumber("1e99999999999k", 14).value));
  EXPECT_EQ(readTypedNumber("1e-99999999999k", 15).value, 0);
}

// Beyond the largest double a number overflows to infinity; a nonzero one below the smallest
// underflows to 0. The suffix counts, and the smallest doubles are within.
TEST(TypedNumbers, RangeOfTheValue) {
  const struct {
    const char* text;
    TypedNumberRange range;
  } cases[] = {
      {"1.7e308", TypedNumberRange::within},
      {"1e309", TypedNumberRange::overflow},
      {"-1e309", TypedNumberRange::overflow},
      {"1e306k", TypedNumberRange::overflow},
      {"1e99999999999k", TypedNumberRange::overflow},
      {"1e-400", TypedNumberRange::underflow},
      {"-0.5e-330", TypedNumberRange::underflow},
      {"1e-320mil", TypedNumberRange::underflow},
      {"1e-99999999999k", TypedNumberRange::underflow},
      {"1e-320", TypedNumberRange::within},
      {"1e-310p", TypedNumberRange::within},
      {"0e-400", TypedNumberRange::within},
      {"0.000e999", TypedNumberRange::within},
      {"0", TypedNumberRange::within},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TypedNumber read = readTypedNumber(c.text, strlen(c.text));
    EXPECT_EQ(read.status, number);
    EXPECT_EQ(read.range, c.range);
  }
}

TEST(TypedNumbers, TextOfAControl) {
  EXPECT_EQ(readTypedText("  10m").value, 10e-3);
  EXPECT_EQ(readTypedText("1e-3 segundos").value, 1e-3);
  const TypedNumber comma = readTypedText("1,5");
  EXPECT_EQ(comma.status, TypedNumberStatus::decimalComma);
  EXPECT_EQ(comma.value, 0);
  EXPECT_EQ(readTypedText("abc").value, 0);
  EXPECT_EQ(readTypedText("").status, TypedNumberStatus::notANumber);
}

}  // namespace
