// Numbers as people type them: a decimal number, then optionally an engineering suffix, then
// optionally a unit, in one word ("4.7k", "100n", "1uF", "10kohm", "2.2mH"). The word ends at
// white space, a parenthesis or the end of the text. Suffixes (any case, the longest first): MEG
// 1e6, MIL 25.4e-6, T 1e12, G 1e9, K 1e3, M 1e-3, U and µ 1e-6, N 1e-9, P 1e-12, F 1e-15. Units
// (any case), passed over: F, H, V, A, S, Hz, ohm, ohms, Ω.
#pragma once

#include <cstddef>
#include <string_view>

struct Log;

enum class TypedNumberStatus {
  number,        // read: value holds it
  notANumber,    // the word does not begin like a number: nothing is read
  malformed,     // it begins like one but is not a number, a suffix and a unit ("4k7", "1e")
  decimalComma,  // it holds a comma between two digits ("1,5")
};

// The two readings that are read as written but usually meant otherwise.
enum class TypedNumberWarning {
  none,
  megaAsMilli,  // an uppercase M alone: milli, where mega is MEG
  femto,        // an F with no unit after it: femto, not farad
};

// Whether a number's value is the one written. Beyond the range of a double it is not: it reads
// as infinite, or as 0 from a nonzero mantissa. Those who take such a value tell it; the reader
// only reports it.
enum class TypedNumberRange {
  within,
  overflow,   // beyond the largest double: value is infinite
  underflow,  // a nonzero number below the smallest double: value is 0
};

struct TypedNumber {
  TypedNumberStatus status;
  TypedNumberWarning warning;
  double value;            // with status number
  size_t length;           // the word's length in characters of the text (0 with notANumber)
  TypedNumberRange range;  // with status number
};

// Reads the typed number whose word starts text exactly (no white space skipped).
TypedNumber readTypedNumber(const char* text, size_t length);

// Whether a word starting at text begins like a number: a digit, or a sign or a point (or both)
// followed by one.
bool beginsLikeNumber(const char* text, size_t length);

// Reads the typed number of a text typed into a control: leading white space skipped, the first
// word read, what follows it ignored.
TypedNumber readTypedText(std::string_view text);

// Logs the warning of a typed number read as written but usually meant otherwise, word being its
// text: "Aviso: %s lido como %g (M é mili; para mega escreva MEG)" or "Aviso: %s lido como %g (F
// é femto)". Returns whether there was one.
bool logNumberWarning(Log& log, std::string_view word, const TypedNumber& number);
