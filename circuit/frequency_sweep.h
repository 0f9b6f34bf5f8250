// The frequencies of a frequency response's sweep: how many a .AC line gives, and each of them.
// Per decade and per octave the frequencies stand at equal ratios from the start, each computed
// from the start itself (not by repeated multiplication), so that a decade's last point is its
// end within rounding; evenly spaced they stand at equal steps from start to end.
#pragma once

#include <string>

#include "circuit/analysis_requests.h"

// At most this many frequencies in a sweep, as the transient's steps.
constexpr int maxFrequencies = 100000;

// The number of frequencies of a sweep from start to end, as a double (it may be beyond the range
// of int): per decade or octave, the points of every whole step of the ratio and the start, the
// end included when the steps reach it within rounding; evenly, the points given. Meaningful for
// 0 < start <= end and points >= 1.
double frequencyCount(FrequencySpacing spacing, int points, double start, double end);

// Frequency k (0 .. count − 1) of the sweep; the last one of an even sweep is its end.
double sweepFrequency(const FrequencySweep& sweep, int k);

// "DEC", "OCT" or "LIN".
const char* spacingWord(FrequencySpacing spacing);

// Checks a sweep's points and ends and counts its frequencies into count: empty when it makes a
// sweep, else why not ("Varredura .AC com 0 pontos: são precisos 1 ou mais", ...), as the reader
// and the desktop program's dialog say it.
std::string frequencySweepProblem(FrequencySweep& sweep);
