// Grid steps and engineering-notation labels.
#include "plot/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The power of ten of a value's first significant digit, as printf rounds it.
int decimalExponent(double value) {
  char text[40];
  snprintf(text, sizeof text, "%.15e", value);
  const char* e = strchr(text, 'e');
  return e ? atoi(e + 1) : 0;
}

int floorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

std::string engineeringText(double value, int significantDigits) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  const int digits = std::clamp(significantDigits, 1, 17);
  char text[64];
  snprintf(text, sizeof text, "%.*e", digits - 1, value);
  // "-d.ddde+XX": the sign, the digits without the point, the exponent. Rounded first, so that
  // 999.96 at four digits is 1k, not 1000.
  std::string sign, mantissa;
  const char* c = text;
  if (*c == '-') {
    sign = "-";
    ++c;
  }
  for (; *c && *c != 'e'; ++c)
    if (*c != '.') mantissa += *c;
  const int exponent = *c == 'e' ? atoi(c + 1) : 0;

  static const char* const prefixes[] = {"f", "p", "n", "\u00B5", "m", "", "k", "Meg", "G", "T"};
  const int thousands = floorDiv(exponent, 3);
  std::string whole, fraction;
  std::string suffix;
  if (thousands < -5 || thousands > 4) {
    whole = mantissa.substr(0, 1);
    fraction = mantissa.substr(1);
    suffix = "e" + std::to_string(exponent);
  } else {
    const size_t wholeDigits = static_cast<size_t>(exponent - 3 * thousands + 1);  // 1 to 3
    if (mantissa.size() < wholeDigits) mantissa.append(wholeDigits - mantissa.size(), '0');
    whole = mantissa.substr(0, wholeDigits);
    fraction = mantissa.substr(wholeDigits);
    suffix = prefixes[thousands + 5];
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return sign + whole + (fraction.empty() ? "" : "." + fraction) + suffix;
}

std::vector<AxisTick> axisTicks(double a, double b,
                                const std::function<bool(const std::vector<AxisTick>&)>& fits) {
  const double low = std::min(a, b), high = std::max(a, b), span = high - low;
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(span) || !(span > 0)) return {};
  static const int mantissas[3] = {1, 2, 5};
  // A hundredth of the span at most: more than maxAxisTicks values, the search's start.
  const int firstExponent = static_cast<int>(std::floor(std::log10(span))) - 2;
  std::vector<AxisTick> last;
  // Ten decades of steps: enough to go from a hundred values down to two.
  for (int n = 0; n < 30; ++n) {
    const int exponent = firstExponent + n / 3;
    const double step = mantissas[n % 3] * std::pow(10.0, exponent);
    if (!std::isfinite(step) || step == 0) continue;
    // Multiples a rounding away from an end still count as inside it.
    const double first = std::ceil(low / step - 1e-9), lastIndex = std::floor(high / step + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(lastIndex)) return last;
    const double count = lastIndex - first + 1;
    if (count > maxAxisTicks) continue;
    std::vector<AxisTick> ticks;
    // Counted apart: beyond 2^53 a multiple's index no longer grows by one.
    for (int n = 0; n < count; ++n) {
      const double i = first + n;
      const double value = i == 0 ? 0.0 : i * step;
      // The step's own digit is the last one a label needs.
      const std::string label =
          value == 0 ? "0" : engineeringText(value, decimalExponent(value) - exponent + 1);
      // Values lost in the rounding of their neighbours show the same text: one of them only.
      if (!ticks.empty() && ticks.back().label == label) continue;
      ticks.push_back({value, label});
    }
    if (ticks.size() < 2 && !last.empty()) return last;
    if (ticks.size() < 2 || fits(ticks)) return ticks;
    last = std::move(ticks);
  }
  return last;
}
