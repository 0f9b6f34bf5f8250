// The small-signal model of a circuit at its operating point, the system of its frequency
// response: the elements without memory by their tangents there (R, G, E, F, H, O and the
// sources' branches as in DC, D, Q, M, N and S by their conductances at the operating point, the
// inductors L and X as shorts, from the operating point's own assembly), and the reactive
// elements by their jω terms: C as jωC, L and X as jωL on their current's row, K as jωM between
// its inductors' currents, B as jω·dq/dv at the operating point (a capacitance k·v_cd between a
// and b and a transcapacitance k·v_ab from a to b controlled by c, d). The MOS gate capacitors
// are capacitors. The right-hand side holds the phasors of the sources' AC fields.
#pragma once

#include <complex>
#include <vector>

#include "engine/complex_solver.h"
#include "engine/complex_system.h"

struct CircuitTables;

// The system from the operating point's recorded assembly (analyses/operating_point.h), whose
// iterate is the operating point.
ComplexSystem smallSignalSystem(const CircuitTables& circuit, const RecordedSystem& atPoint);

// The system's entries gathered by place, for solving it at one frequency after another: each
// place's real part and jω part (each summed in the order of the terms), and the right-hand side.
struct GatheredSystem {
  int variableCount = 0;
  std::vector<MatrixPlace> places;
  std::vector<double> real, perOmega;
  std::vector<std::complex<double>> rightHandSide;  // of rows 1..n, at index row − 1
};
GatheredSystem gatherSystem(const ComplexSystem& system);

// The values of the places at angular frequency omega (rad/s).
void entriesAt(const GatheredSystem& gathered, double omega, std::complex<double>* values);

// 2π·frequency.
double angularFrequency(double frequency);
