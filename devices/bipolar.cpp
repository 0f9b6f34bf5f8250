// Ebers-Moll stamp of the bipolar transistor Q: two junctions, each with a current source that
// carries a fixed fraction of its current across the base to the third terminal.
//
// Nodes: a collector, b base, c emitter. Parameters: p1 alfa, p2 alfar, p3 Isbe, p4 Vtbe,
// p5 Isbc, p6 Vtbc (amperes, volts). The transistor keeps no state.
#include "devices/bipolar.h"

#include "app/program.h"
#include "devices/diode.h"

// NPN: junction b→c (iF) with alfa·iF from a to b; junction b→a (iR) with alfar·iR from c to b.
// PNP: the junctions c→b and a→b, and both transferred currents reversed. The two
// transconductances are the same calls for both types: alfa·GF·(v_b − v_c) from a to b is, for
// the PNP, whose junction voltage is v_c − v_b, the transferred current in its reversed sense.
void stampBipolar(Program& program, int element) {
  const Element& e = program.circuit.elements[element];
  const DiodeResults& junction = program.devices;
  const int collector = e.a;
  const int base = e.b;
  const int emitter = e.c;
  const double alfa = e.p1;
  const double alfar = e.p2;
  const bool npn = e.y == 'N';

  if (npn) {
    stampDiode(program, base, emitter, e.p3, e.p4);
    stampCurrent(program, collector, base, alfa * junction.diodeCurrent);
  } else {
    stampDiode(program, emitter, base, e.p3, e.p4);
    stampCurrent(program, base, collector, alfa * junction.diodeCurrent);
  }
  stampTransconductance(program, collector, base, base, emitter, alfa * junction.diodeConductance);

  if (npn) {
    stampDiode(program, base, collector, e.p5, e.p6);
    stampCurrent(program, emitter, base, alfar * junction.diodeCurrent);
  } else {
    stampDiode(program, collector, base, e.p5, e.p6);
    stampCurrent(program, base, emitter, alfar * junction.diodeCurrent);
  }
  stampTransconductance(program, emitter, base, base, collector, alfar * junction.diodeConductance);
}
