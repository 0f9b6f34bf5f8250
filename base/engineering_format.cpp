// Engineering prefixes from atto to tera.
#include "base/engineering_format.h"

#include <cmath>
#include <cstdio>

std::string engineeringText(double value, const char* unit) {
  static const char* const prefixes[] = {"a", "f", "p", "n", "µ", "m", "", "k", "M", "G", "T"};
  constexpr int lowestPower = -18;
  char text[64];
  if (value == 0 || !std::isfinite(value)) {
    snprintf(text, sizeof text, "%.4g %s", value == 0 ? 0.0 : value, unit);
    return text;
  }
  // The power of the value as four digits round it: 999.96 is 1000, written 1 k.
  char digits[32];
  snprintf(digits, sizeof digits, "%.3e", value);
  int power = 0;
  sscanf(digits, "%*[^e]e%d", &power);
  const int group = static_cast<int>(std::floor(power / 3.0)) * 3;
  if (group < lowestPower || group > 12) {
    snprintf(text, sizeof text, "%.4g %s", value, unit);
    return text;
  }
  const double scaled = value / std::pow(10.0, group);
  snprintf(text, sizeof text, "%.4g %s%s", scaled, prefixes[(group - lowestPower) / 3], unit);
  return text;
}
