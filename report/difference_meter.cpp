// The walk of the reference's time points along the student's rows.
#include "report/difference_meter.h"

#include <algorithm>
#include <cmath>

// Values that are not finite are skipped, so one stray infinity can't swallow the range. Values
// from 2 to 5 give 3; a constant -4 gives 4. With no finite value at all, high - low is minus
// infinity and the magnitude 0, which leaves 1: the divisor is above zero in each case.
std::vector<double> differenceScales(const ReferenceCurves& reference) {
  std::vector<double> scales;
  for (const std::vector<double>& values : reference.values) {
    double low = INFINITY, high = -INFINITY, magnitude = 0;
    for (double v : values) {
      if (!std::isfinite(v)) continue;
      if (v < low) low = v;
      if (v > high) high = v;
      if (std::fabs(v) > magnitude) magnitude = std::fabs(v);
    }
    const double range = high - low;
    scales.push_back(range > 0 ? range : magnitude > 0 ? magnitude : 1);
  }
  return scales;
}

void completeReference(ReferenceCurves& reference) {
  reference.scales = differenceScales(reference);
  const size_t width = reference.values.size(), count = reference.time.size();
  // With 3 variables, variable 1 at time point 2 lands in slot 2 * 3 + 1 = 7.
  reference.rows.resize(width * count);
  for (size_t v = 0; v < width; ++v)
    for (size_t t = 0; t < count && t < reference.values[v].size(); ++t)
      reference.rows[t * width + v] = reference.values[v][t];
}

// The meter keeps a reference to the curves, which must outlive it. The sizes come from the
// member, since the parameter of the same name has already been moved from.
DifferenceMeter::DifferenceMeter(const ReferenceCurves& reference, std::vector<int> variables)
    : reference(reference),
      variables(std::move(variables)),
      largest(this->variables.size(), 0),
      previous(this->variables.size(), 0) {}

void DifferenceMeter::addRow(double time, const double* values) {
  const std::vector<double>& times = reference.time;
  const size_t count = variables.size(), width = reference.values.size();
  // next only moves forward, so a whole table costs one pass over the reference's points. Those
  // after the student's last row are never reached, and so not counted.
  for (; next < times.size() && times[next] <= time; ++next) {
    const double* row = reference.rows.data() + next * width;
    const double t = times[next];
    // Before the student's first row: outside the common span.
    if (t != time && (!started || t < previousTime)) continue;
    // Rows at times 1 and 3 holding 10 and 20, with t = 1.5, give weight 0.25 and 12.5. Should
    // both rows have the same time, this divides by zero, but t then equals time and the weight
    // goes unused.
    const double weight = (t - previousTime) / (time - previousTime);
    for (size_t k = 0; k < count; ++k) {
      // A row at the very time is taken as it is.
      const double student = t == time           ? values[k]
                             : t == previousTime ? previous[k]
                                                 : previous[k] + weight * (values[k] - previous[k]);
      const double difference = std::fabs(student - row[variables[k]]);
      // A value that is not a number is as far as can be.
      largest[k] = std::max(largest[k], std::isnan(difference) ? INFINITY : difference);
    }
    ++compared;
  }
  previous.assign(values, values + count);
  previousTime = time;
  started = true;
}

// Needs the scales that completeReference fills. A result of 0 also comes out when no point was
// compared; comparedPoints tells the two apart.
double DifferenceMeter::relativeDifference(size_t k) const {
  return largest[k] / reference.scales[static_cast<size_t>(variables[k])];
}
