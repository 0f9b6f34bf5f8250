// Formatted input over a text held in memory, with the conventions of scanf formats:
// "%10s" skips white space (line ends included) and reads a word of at most 10 characters;
// "%N[set]" and "%N[^set]" read a run of the set without skipping white space; "%*..." reads
// without storing; "%lg", "%ld" and "%d" skip white space and read a number. The count returned
// is the number of fields stored, or -1 when the text ends before the first one.
//
// Two deliberate differences from the C library make every read bounded and every failure clean:
// a "%N[...]" run longer than N characters stores N and passes over the rest of the run, and a
// number conversion reads decimal numbers only (sign, digits with an optional point, optional
// exponent; no inf, nan or hexadecimal) and consumes nothing when it fails, so the text that
// follows a line with missing values is still there for the next read.
#pragma once

#include <cstddef>
#include <string>

class TextScanner {
 public:
  explicit TextScanner(std::string text) : text(std::move(text)) {}

  // Reads by a scanf-style format; the arguments are char* for s and [, double* for lg,
  // long* for ld, int* for d.
  int scan(const char* format, ...);

  // Passes over the rest of the current line and its line end.
  void skipLine();
  bool atEnd() const { return position >= text.size(); }

 private:
  std::string text;
  size_t position = 0;
};

// The longest prefix of text (after leading white space) that forms a decimal number, converted;
// 0 when there is none. How the analysis dialog's and the scale edits' texts are read.
double decimalPrefix(const char* text);
// The same for an integer, saturated to the range of int.
long integerPrefix(const char* text);
// Reads the number that starts text exactly (no white space skipped), as "%lg" would. Returns the
// number of characters it took, 0 when text does not start with a number.
size_t readDecimal(const char* text, size_t length, double* value);
