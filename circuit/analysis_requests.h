// The analyses a netlist asks for besides the transient: the operating point (.OP), the DC
// sweep (.DC) of one independent source, or of two, the second the outer, and the frequency
// response (.AC) over a sweep of frequencies.
#pragma once

constexpr int sweptSourceNameSize = 12;  // a name of at most 10 characters, as the line's words

// One swept source: its values are start, start + step, ... up to end.
struct SweepRange {
  char source[sweptSourceNameSize];  // as written, its first character upper-cased
  double start, end, step;
  int points;  // how many values
};

// How the frequencies of a frequency response are spaced: points per decade, per octave, or
// points in all, evenly.
enum class FrequencySpacing { decade, octave, linear };

// The frequencies of a frequency response: count of them from start to end (Hz), the ends
// included when the steps reach them within rounding.
struct FrequencySweep {
  FrequencySpacing spacing;
  int points;  // per decade, per octave, or in all
  double start, end;
  int count;
};

struct AnalysisRequests {
  int operatingPoint;  // a .OP line was read
  int sweepCount;      // the sources of the .DC line: 0 (none), 1, or 2 (the second the outer)
  SweepRange sweeps[2];
  int frequencyResponse;  // a .AC line was read: its sweep and where it stands
  FrequencySweep frequencies;
  int frequencyLine;  // the netlist line of the last .AC (the title is line 1)
};
