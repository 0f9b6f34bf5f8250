// Linearised stamps of the diode D, the switch S and the piecewise-linear resistor N.
//
// Units: amperes, volts, siemens. Each element's current flows from node a to node b. None of
// them keeps state: each is the tangent (or the straight piece) of its law at the iterate.
#include "devices/diode.h"

#include <cmath>

#include "app/program.h"

// The tangent of i = Is·(exp(v/Vt) − 1) at vd:
//          a    b     RHS
//     a [ +G   −G ]  [ −I0 ]
//     b [ −G   +G ]  [ +I0 ]
void stampDiode(Program& program, int a, int b, double Is, double Vt) {
  const RunState& run = program.run;
  const auto& v = program.system.solution;
  double vd = 0;
  if (run.stepIndex == 0 && run.newtonIteration == 0) {
    // No solved iterate yet (start of the run, or a restart of point 0 from random values):
    // a forward junction is a better place to start than wherever the variables happen to be.
    vd = 0.6;
  } else {
    vd = v[a] - v[b];
    // Beyond 36·Vt the exponential would overflow the next iterate; reverse voltages are safe.
    if (vd / Vt > 36) vd = 36 * Vt;
  }
  const double w = exp(vd / Vt);
  const double g = (Is / Vt) * w;
  stampTransconductance(program, a, b, a, b, g);
  const double i0 = Is * (w - 1) - g * vd;
  stampCurrent(program, a, b, i0);
  program.devices.diodeConductance = g;
  program.devices.diodeCurrent = i0;
}

void stampDiodeElement(Program& program, int element) {
  const Element& e = program.circuit.elements[element];
  stampDiode(program, e.a, e.b, e.p1, e.p2);
}

// gon (p1) when v_cd is above vref (p3), goff (p2) otherwise, between a and b.
void stampSwitch(Program& program, int element) {
  const Element& e = program.circuit.elements[element];
  const auto& v = program.system.solution;
  const double control = v[e.c] - v[e.d];
  const double g = control > e.p3 ? e.p1 : e.p2;
  stampTransconductance(program, e.a, e.b, e.a, e.b, g);
}

// The straight line through two of the four points (p1,p2) .. (p7,p8), chosen by the second and
// third abscissas only, so the outer segments continue beyond the first and last points:
//          a    b     RHS
//     a [ +G   −G ]  [ −I0 ]
//     b [ −G   +G ]  [ +I0 ]
void stampPiecewiseResistor(Program& program, int element) {
  const Element& e = program.circuit.elements[element];
  const auto& v = program.system.solution;
  const double voltage = v[e.a] - v[e.b];
  // The end points (vA, jA) and (vB, jB) of the segment, in the order of the points.
  struct Segment {
    double vA, jA, vB, jB;
  };
  Segment s{e.p5, e.p6, e.p7, e.p8};
  if (voltage < e.p3) {
    s = {e.p1, e.p2, e.p3, e.p4};
  } else if (voltage < e.p5) {
    s = {e.p3, e.p4, e.p5, e.p6};
  }
  const double g = (s.jB - s.jA) / (s.vB - s.vA);
  const double i0 = s.jA - g * s.vA;
  stampTransconductance(program, e.a, e.b, e.a, e.b, g);
  stampCurrent(program, e.a, e.b, i0);
}
