// The complex system of a frequency response, Y(ω)·x = b, as its terms: every addition an element
// makes to the matrix, a real part (a conductance of the circuit at its operating point) and a
// part proportional to jω (a capacitance, an inductance, a mutual inductance), and every phasor a
// source adds to the right-hand side. And the request to keep the system of one frequency, for
// the inspector, with what it keeps.
//
// Rows and columns are variable numbers 1..n (ground's row and column are left out). An entry is
// the sum of its terms' real parts plus jω times the sum of their jω parts, each sum in the order
// the terms were added.
#pragma once

#include <complex>
#include <vector>

#include "engine/solve_system.h"
#include "engine/system_recorder.h"

struct ComplexTerm {
  int row, column;
  int element;  // whose stamp adds it
  double real;
  double perOmega;  // the coefficient of jω
};

struct ComplexSourceTerm {
  int row;
  int element;
  std::complex<double> value;
};

struct ComplexSystem {
  int variableCount = 0;
  std::vector<ComplexTerm> terms;  // by element, in table order, each element's in its order
  std::vector<ComplexSourceTerm> sources;
};

// Keeps the system of one frequency of a run's frequency response.
struct FrequencyInspection {
  double frequency = 0;      // Hz: the one asked for
  bool endRunAfter = false;  // the run ends once the system is kept (a re-run that only wants it)

  bool recorded = false;  // the run got to its frequency response and kept the system
  ComplexSystem system;
  // The operating point's assembly the system's real parts come from: the tangents of the
  // nonlinear elements and the conductances of all, with the operating point as its iterate.
  RecordedSystem operatingPoint;
  bool solved = false;
  std::vector<std::complex<double>> solution;  // solved: the values of variables 0..n
  SingularPivot singular{};                    // not solved: where the elimination stopped
};
