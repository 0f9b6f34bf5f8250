// The frequencies of a sweep.
#include "circuit/frequency_sweep.h"

#include <cmath>
#include <cstdio>

namespace {

// The ratio of one step of a sweep by decades or octaves.
double stepBase(FrequencySpacing spacing) {
  return spacing == FrequencySpacing::decade ? 10.0 : 2.0;
}

}  // namespace

double frequencyCount(FrequencySpacing spacing, int points, double start, double end) {
  if (spacing == FrequencySpacing::linear) return points;
  // Ten points per decade from 1 to 1000 give 3 * 10 = 30 steps, so 31 frequencies with the start.
  const double steps = std::log(end / start) / std::log(stepBase(spacing)) * points;
  if (!(steps >= 0) || !std::isfinite(steps)) return 0;
  // Rounding in the logarithms may leave 29.999999999999996 steps, which floor would cut to 29 and
  // so lose the end; the relative and the absolute margin lift it past 30.
  return std::floor(steps * (1 + 1e-12) + 1e-9) + 1;
}

double sweepFrequency(const FrequencySweep& sweep, int k) {
  if (sweep.spacing == FrequencySpacing::linear) {
    // One frequency has no step, and count - 1 would make the division below one by zero.
    if (sweep.count <= 1) return sweep.start;
    if (k == sweep.count - 1) return sweep.end;
    return sweep.start + k * ((sweep.end - sweep.start) / (sweep.count - 1));
  }
  return sweep.start * std::pow(stepBase(sweep.spacing), static_cast<double>(k) / sweep.points);
}

const char* spacingWord(FrequencySpacing spacing) {
  switch (spacing) {
    case FrequencySpacing::decade:
      return "DEC";
    case FrequencySpacing::octave:
      return "OCT";
    case FrequencySpacing::linear:
      break;
  }
  return "LIN";
}

std::string frequencySweepProblem(FrequencySweep& sweep) {
  char text[160];
  // readFrequencySweep repeats these tests in this order to find the field a message is about, so
  // the two must change together.
  if (sweep.points < 1) {
    snprintf(text, sizeof text, "Varredura .AC com %d pontos: são precisos 1 ou mais",
             sweep.points);
    return text;
  }
  // The negated comparison also refuses a NaN.
  if (!(sweep.start > 0)) {
    snprintf(text, sizeof text, "Varredura .AC com frequência inicial %g: ela deve ser maior que 0",
             sweep.start);
    return text;
  }
  if (!(sweep.end >= sweep.start)) {
    snprintf(text, sizeof text,
             "Varredura .AC de %g a %g: a frequência final é menor que a inicial", sweep.start,
             sweep.end);
    return text;
  }
  const double count = frequencyCount(sweep.spacing, sweep.points, sweep.start, sweep.end);
  // Compared while still a double, since casting a value beyond the range of int is undefined.
  if (!(count <= maxFrequencies)) {
    snprintf(text, sizeof text, "Varredura .AC com %.0f frequências, acima do limite de %d", count,
             maxFrequencies);
    return text;
  }
  sweep.count = static_cast<int>(count);
  return "";
}
