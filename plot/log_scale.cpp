// Decade lines and their labels, the minor lines between them, and the 1-2-5 values of a narrow
// logarithmic range.
#include "plot/log_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates a rounding away from an end still count as inside it.
constexpr double slack = 1e-9;

}  // namespace

LogAxisTicks logAxisTicks(double a, double b,
                          const std::function<bool(const std::vector<AxisTick>&)>& fits) {
  const double low = std::min(a, b), high = std::max(a, b);
  LogAxisTicks ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return ticks;
  // No double lies beyond 1e308, nor a positive one below 1e-324.
  const double first = std::max(std::ceil(low - slack), -324.0);
  const double last = std::min(std::floor(high + slack), 308.0);
  const double decades = last - first + 1;
  if (decades < 2) {
    // Less than two decades: the linear axis's values between the ends, at their logarithms.
    const double from = std::pow(10.0, low), to = std::pow(10.0, high);
    auto placed = [](std::vector<AxisTick> values) {
      std::vector<AxisTick> at;
      for (AxisTick& t : values)
        if (t.value > 0) at.push_back({std::log10(t.value), std::move(t.label)});
      return at;
    };
    ticks.labelled = placed(axisTicks(from, to, [&](const std::vector<AxisTick>& values) {
      const std::vector<AxisTick> at = placed(values);
      return at.size() < 2 || fits(at);
    }));
    return ticks;
  }
  // Every decade labelled, or every second, fifth, tenth ... while the labels do not fit.
  static const int steps[] = {1, 2, 5, 10, 20, 50, 100, 200};
  int step = steps[0];
  for (int s : steps) {
    step = s;
    std::vector<AxisTick> labelled;
    for (double d = std::ceil(first / s) * s; d <= last; d += s)
      labelled.push_back({d, engineeringText(std::pow(10.0, d), 1)});
    if (labelled.size() > static_cast<size_t>(maxAxisTicks)) continue;
    ticks.labelled = std::move(labelled);
    if (ticks.labelled.size() < 2 || fits(ticks.labelled)) break;
  }
  // The decades left unlabelled are minor lines; with every decade labelled, 2..9 times each.
  for (double d = std::floor(low); d <= std::ceil(high); ++d) {
    if (step > 1) {
      if (d >= low - slack && d <= high + slack && std::fmod(d, step) != 0)
        ticks.minor.push_back(d);
      continue;
    }
    for (int k = 2; k <= 9; ++k) {
      const double c = d + std::log10(static_cast<double>(k));
      if (c > low && c < high) ticks.minor.push_back(c);
    }
  }
  return ticks;
}
