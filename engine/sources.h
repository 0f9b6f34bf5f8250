// The waveforms of the independent sources I and V: a constant (DC), a damped sine that starts
// after a delay and lasts a number of cycles (SIN), and a trapezoidal pulse train (PULSE). The
// element's y field holds the waveform letter, p1..p8 its values in the order of the line.
#pragma once

struct Program;

// The value of the waveform of source element at time t (seconds): volts for V, amperes for I.
// Reads the element and, for a PULSE with a zero rise or fall time, the run's internalStep.
double sourceValue(Program& program, int element, double t);
