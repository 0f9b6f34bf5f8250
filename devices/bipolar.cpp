// Ebers-Moll stamp of the bipolar transistor Q: two junctions, each with a current source that
// carries a fixed fraction of its current across the base to the third terminal.
//
// Nodes: a collector, b base, c emitter. Parameters: p1 alfa, p2 alfar, p3 Isbe, p4 Vtbe,
// p5 Isbc, p6 Vtbc (amperes, volts). The transistor keeps no state.
#include "devices/bipolar.h"

#include "devices/diode.h"
#include "engine/recording_matrix.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

// NPN: junction b→c (iF) with alfa·iF from a to b; junction b→a (iR) with alfar·iR from c to b.
// PNP: the junctions c→b and a→b, and both transferred currents reversed. The two
// transconductances are the same calls for both types: alfa·GF·(v_b − v_c) from a to b is, for
// the PNP, whose junction voltage is v_c − v_b, the transferred current in its reversed sense.
template <bool recorded, bool compressed>
void stampBipolar(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const int collector = e.a;
  const int base = e.b;
  const int emitter = e.c;
  const double alfa = e.p1;
  const double alfar = e.p2;
  const bool npn = e.y == 'N';

  DiodeResults forward;
  if (npn) {
    forward = stampDiode<recorded, compressed>(stamp, base, emitter, e.p3, e.p4);
    stampCurrent(m, collector, base, alfa * forward.diodeCurrent);
  } else {
    forward = stampDiode<recorded, compressed>(stamp, emitter, base, e.p3, e.p4);
    stampCurrent(m, base, collector, alfa * forward.diodeCurrent);
  }
  stampTransconductance(m, collector, base, base, emitter, alfa * forward.diodeConductance);

  DiodeResults reverse;
  if (npn) {
    reverse = stampDiode<recorded, compressed>(stamp, base, collector, e.p5, e.p6);
    stampCurrent(m, emitter, base, alfar * reverse.diodeCurrent);
  } else {
    reverse = stampDiode<recorded, compressed>(stamp, collector, base, e.p5, e.p6);
    stampCurrent(m, base, emitter, alfar * reverse.diodeCurrent);
  }
  stampTransconductance(m, emitter, base, base, collector, alfar * reverse.diodeConductance);
  if constexpr (recorded) {
    const double forwardVoltage = npn ? junctionVoltage(stamp, base, emitter, e.p4)
                                      : junctionVoltage(stamp, emitter, base, e.p4);
    const double reverseVoltage = npn ? junctionVoltage(stamp, base, collector, e.p6)
                                      : junctionVoltage(stamp, collector, base, e.p6);
    stamp.recorder->companion(element, CompanionForm::bipolar,
                              {forwardVoltage, forward.diodeConductance, forward.diodeCurrent,
                               alfa * forward.diodeCurrent, alfa * forward.diodeConductance,
                               reverseVoltage, reverse.diodeConductance, reverse.diodeCurrent,
                               alfar * reverse.diodeCurrent, alfar * reverse.diodeConductance});
  }
}

template void stampBipolar<false>(const StampContext&, int);
template void stampBipolar<true>(const StampContext&, int);
template void stampBipolar<false, true>(const StampContext&, int);
