// Source waveforms. Boundary instants fall on the delayed or finished side of the delay and cycle
// tests (t < delay, cycles elapsed >= count), and inside the edge or the flat top of a pulse
// (tau <= rise time gives the pulse value).
#include "engine/sources.h"

#include <cmath>
#include <numbers>

#include "circuit/circuit_tables.h"

namespace {

// SIN (offset p1, amplitude p2, frequency p3, delay p4, damping p5, phase p6 in degrees,
// cycles p7): outside its cycles the sine rests at its value at the start.
double sineValue(const Element& e, double t) {
  const double rest = e.p1 + e.p2 * std::sin(e.p6 * std::numbers::pi / 180);
  if (t < e.p4) return rest;
  const double tau = t - e.p4;
  if (tau * e.p3 >= e.p7) return rest;
  return e.p1 +
         e.p2 * std::exp(-e.p5 * tau) * std::sin(2 * std::numbers::pi * (e.p3 * tau + e.p6 / 360));
}

// PULSE (resting p1, pulse p2, delay p3, rise p4, fall p5, on time p6, period p7, count p8). A
// rise or fall time of 0 becomes one internal step, so an edge is never a jump between two grid
// points. A period of 0 makes a single pulse: no period ever elapses.
double pulseValue(const Element& e, double t, double internalStep) {
  if (t < e.p3) return e.p1;
  const double elapsed = t - e.p3;
  const double periods = e.p7 == 0 ? 0 : elapsed / e.p7;
  if (periods >= e.p8) return e.p1;
  const double rise = e.p4 == 0 ? internalStep : e.p4;
  // Truncated in double, as a count of periods beyond the range of int must not overflow; the
  // first period needs no product (which an infinite period would turn into a NaN).
  const double whole = std::trunc(periods);
  double tau = whole == 0 ? elapsed : elapsed - whole * e.p7;
  if (tau <= rise) return e.p1 + (e.p2 - e.p1) * tau / rise;
  tau -= rise;
  if (tau <= e.p6) return e.p2;
  tau -= e.p6;
  const double fall = e.p5 == 0 ? internalStep : e.p5;
  if (tau <= fall) return e.p2 + (e.p1 - e.p2) * tau / fall;
  return e.p1;
}

}  // namespace

double sourceValue(const Element& e, double t, double internalStep) {
  switch (e.y) {
    case 'S':
      return sineValue(e, t);
    case 'P':
      return pulseValue(e, t, internalStep);
    default:
      return e.p1;  // DC
  }
}
