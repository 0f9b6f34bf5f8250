// The waveforms of the independent sources I and V: a constant (DC), a damped sine that starts
// after a delay and lasts a number of cycles (SIN), and a trapezoidal pulse train (PULSE). The
// element's y field holds the waveform letter, p1..p8 its values in the order of the line.
#pragma once

struct Element;

// The value of the source's waveform at time t (seconds): volts for V, amperes for I. A PULSE
// with a zero rise or fall time takes internalStep, the spacing of the run's time grid, instead.
double sourceValue(const Element& source, double t, double internalStep);
