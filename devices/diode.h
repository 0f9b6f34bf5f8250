// Memoryless nonlinear elements: the junction diode D (whose linearisation the bipolar
// transistor also uses), the voltage-controlled switch S and the piecewise-linear resistor N.
#pragma once

struct Program;

// The results of the last stampDiode call, read by the bipolar model after each junction.
struct DiodeResults {
  double diodeConductance;  // siemens
  double diodeCurrent;      // amperes, the equivalent current source from anode to cathode
};

// Adds the junction from anode a to cathode b, linearised at the present iterate.
void stampDiode(Program& program, int a, int b, double Is, double Vt);
// The D element's entry in the letter table: stampDiode with its nodes, p1 and p2.
void stampDiodeElement(Program& program, int element);
void stampSwitch(Program& program, int element);
void stampPiecewiseResistor(Program& program, int element);
