// Reading numbers from text, and making integers of doubles. The program reads decimal numbers
// only: a sign, digits with an optional point, an optional exponent; no inf, nan or
// hexadecimal. An exponent without digits is left unread ("1e" is 1).
#pragma once

#include <cstddef>

// Reads the number that starts text exactly (no white space skipped), as "%lg" would. Returns the
// number of characters it took, 0 when text does not start with a number.
size_t readDecimal(const char* text, size_t length, double* value);
// The same for an integer (a sign and digits), as "%ld" would; beyond the range of long the
// value saturates.
size_t readInteger(const char* text, size_t length, long* value);

// The longest prefix of text (after leading white space) that forms an integer, saturated to the
// range of int; 0 when there is none. How the analysis dialog's internal steps are read.
int integerPrefix(const char* text);

// value truncated toward zero, saturated to the range of int; NaN gives the largest int.
int saturatedInt(double value);
