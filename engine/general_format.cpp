// "%g" with six significant digits. For a value v with decimal exponent x (10^x ≤ |v| < 10^(x+1))
// the six digits are N = |v|·10^(5−x) rounded to an integer, 100000 ≤ N ≤ 999999 (or 10^6,
// which carries into the exponent). printf rounds the exact value; here |v|·10^(5−x) is formed
// with one or two roundings of a double, which puts it within 3e-10 of the exact product. So the
// integer it rounds to is the exact one unless the product lies within that distance of a half,
// where the exact value could fall on either side: those values, and all that are not finite,
// are zero, are subnormal or lie beyond the table of powers, go to std::to_chars.
#include "engine/general_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// 10^0 .. 10^22, each exactly a double.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestPower = 22;

// "000" .. "999".
struct ThreeDigits {
  char text[1000][3];
  constexpr ThreeDigits() : text{} {
    for (int k = 0; k < 1000; ++k) {
      text[k][0] = static_cast<char>('0' + k / 100);
      text[k][1] = static_cast<char>('0' + k / 10 % 10);
      text[k][2] = static_cast<char>('0' + k % 10);
    }
  }
  const char* operator[](int k) const { return text[k]; }
};
constexpr ThreeDigits threeDigits;

// Far wider than the error of the scaled value, far narrower than anything but a near tie.
constexpr double nearHalf = 1e-7;

char* exactly(char* out, double value) {
  return std::to_chars(out, out + generalFormatLength, value, std::chars_format::general, 6).ptr;
}

// magnitude·10^k with one rounding (|k| ≤ 22) or two (22 < k ≤ 44); false beyond.
bool scale(double magnitude, int k, double& scaled) {
  if (k >= 0 && k <= largestPower) {
    scaled = magnitude * powersOfTen[k];
  } else if (k > largestPower && k <= 2 * largestPower) {
    scaled = magnitude * powersOfTen[largestPower] * powersOfTen[k - largestPower];
  } else if (k < 0 && -k <= largestPower) {
    scaled = magnitude / powersOfTen[-k];
  } else {
    return false;
  }
  return true;
}

char* putDigits(char* out, const char* digits, int count) {
  for (int j = 0; j < count; ++j) *out++ = digits[j];
  return out;
}

}  // namespace

char* formatGeneral(char* out, double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  // Zeros, subnormals, infinities and NaN.
  if (biased == 0 || biased == 0x7ff) return exactly(out, value);
  const double magnitude = std::fabs(value);
  // 2^e ≤ magnitude < 2^(e+1), and x is floor(e·log10 2) or one above it. (78913 / 2^18 stands
  // for log10 2, a little below it, and the shift rounds toward minus infinity; over the
  // exponents that the powers reach it never lands above floor(e·log10 2).)
  const int e = biased - 1023;
  int x = (e * 78913) >> 18;
  double scaled;
  if (!scale(magnitude, 5 - x, scaled)) return exactly(out, value);
  if (scaled >= 1e6) {
    ++x;
    if (!scale(magnitude, 5 - x, scaled)) return exactly(out, value);
  }
  int n = static_cast<int>(scaled);  // scaled is below 10^7: the conversion truncates
  const double fraction = scaled - n;
  if (std::fabs(fraction - 0.5) < nearHalf) return exactly(out, value);
  if (fraction > 0.5) ++n;
  if (n >= 1000000) {  // 9.999995… rounds up to the next power of ten
    n /= 10;
    ++x;
  }
  if (n < 100000) return exactly(out, value);  // never, by the choice of x above

  // Three digits at a time.
  char digits[6];
  const int high = n / 1000, low = n - high * 1000;
  std::memcpy(digits, threeDigits[high], 3);
  std::memcpy(digits + 3, threeDigits[low], 3);
  if (value < 0) *out++ = '-';
  if (x < -4 || x >= 6) {
    // d.ddddde±XX, with the fraction's trailing zeros and then a bare point removed.
    int decimals = 5;
    while (decimals > 0 && digits[decimals] == '0') --decimals;
    *out++ = digits[0];
    if (decimals > 0) {
      *out++ = '.';
      out = putDigits(out, digits + 1, decimals);
    }
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    const int exponent = x < 0 ? -x : x;  // two digits: the powers reach 10^±44 at most
    *out++ = static_cast<char>('0' + exponent / 10);
    *out++ = static_cast<char>('0' + exponent % 10);
    return out;
  }
  // Fixed: x+1 digits before the point (or "0"), 5−x after it, trailing zeros removed.
  int last = 5;  // the last significant digit
  while (last > 0 && last > x && digits[last] == '0') --last;
  if (x >= 0) {
    out = putDigits(out, digits, x + 1);
    if (last > x) {
      *out++ = '.';
      out = putDigits(out, digits + x + 1, last - x);
    }
    return out;
  }
  *out++ = '0';
  *out++ = '.';
  for (int j = x + 1; j < 0; ++j) *out++ = '0';
  return putDigits(out, digits, last + 1);
}
