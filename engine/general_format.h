// One number of the result table in printf's "%g" form: six significant digits, fixed notation
// for decimal exponents from −4 to 5 and exponent notation otherwise, trailing zeros removed.
// The common case, a finite nonzero value of a usual magnitude whose seventh digit is not a
// near tie, is worked out here with one scaling by a power of ten; every other value goes to
// std::to_chars in the general format with precision 6, which the standard defines to give
// what printf gives. Either way the characters are printf's.
#pragma once

// The longest "%g" text of a double: "-1.23457e-308".
constexpr int generalFormatLength = 13;

// Writes value at out (room for generalFormatLength characters) and returns the end.
char* formatGeneral(char* out, double value);
