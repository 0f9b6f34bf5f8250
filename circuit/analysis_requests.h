// The analyses a netlist asks for besides the transient: the operating point (.OP) and the DC
// sweep (.DC) of one independent source, or of two, the second the outer.
#pragma once

constexpr int sweptSourceNameSize = 12;  // a name of at most 10 characters, as the line's words

// One swept source: its values are start, start + step, ... up to end.
struct SweepRange {
  char source[sweptSourceNameSize];  // as written, its first character upper-cased
  double start, end, step;
  int points;  // how many values
};

struct AnalysisRequests {
  int operatingPoint;  // a .OP line was read
  int sweepCount;      // the sources of the .DC line: 0 (none), 1, or 2 (the second the outer)
  SweepRange sweeps[2];
};
