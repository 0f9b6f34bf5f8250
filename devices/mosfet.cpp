// Square-law stamp of the MOS transistor M, NMOS or PMOS, with a fixed threshold and
// channel-length modulation.
//
// Nodes: a drain and c source as written (the roles are chosen anew at every assembly from the
// voltages), b gate, d body (unused). Parameters: p1 L, p2 W (metres), p3 K (A/V²), p4 VT (V),
// p5 Lambda (1/V). Voltages and currents are taken in the type's own sense, so a PMOS is an NMOS
// with every sign reversed. The gate capacitors are separate C elements.
#include "devices/mosfet.h"

#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

// Between the effective drain D and source S, with G the gate:
//          D      S          G      RHS
//     D [ +gds   −gds−gm    +gm ]  [ −I0 ]
//     S [ −gds   +gds+gm    −gm ]  [ +I0 ]
// nothing at all in cut-off.
template <bool recorded, bool compressed>
void stampMosfet(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& v = stamp.system.solution;
  const bool nmos = e.y == 'N';
  const bool noIterateYet = run.stepIndex == 0 && run.newtonIteration == 0;
  const double length = e.p1;
  const double width = e.p2;
  const double k = e.p3;
  const double threshold = e.p4;
  const double lambda = e.p5;

  // The drain is the channel terminal at the higher voltage (lower for PMOS); at equal voltages
  // both types take the netlist source as drain.
  const bool asWritten = nmos ? v[e.a] > v[e.c] : v[e.a] < v[e.c];
  const int drain = asWritten ? e.a : e.c;
  const int source = asWritten ? e.c : e.a;
  const int gate = e.b;

  // With no solved iterate yet, a gate voltage of 2 V starts the channel conducting.
  double vgs = 2.0;
  if (!noIterateYet) vgs = nmos ? v[gate] - v[source] : v[source] - v[gate];
  // A PMOS is never cut off on that first assembly, even with a threshold of 2 V or more.
  if (vgs <= threshold && (nmos || !noIterateYet)) {
    if constexpr (recorded)
      stamp.recorder->companion(element, CompanionForm::mosfetCutoff,
                                {vgs, static_cast<double>(drain), static_cast<double>(source)});
    return;
  }

  const double vds = nmos ? v[drain] - v[source] : v[source] - v[drain];
  const double beta = k * width / length;
  const double u = vgs - threshold;

  double id = 0, gm = 0, gds = 0;
  if (vds <= u) {  // linear, the boundary included
    id = beta * (2 * u * vds - vds * vds) * (1 + lambda * vds);
    gm = 2 * beta * vds * (1 + lambda * vds);
    gds = beta * (2 * u - 2 * vds + 4 * lambda * u * vds - 3 * lambda * vds * vds);
  } else {  // saturation
    id = beta * u * u * (1 + lambda * vds);
    gm = 2 * beta * u * (1 + lambda * vds);
    gds = beta * lambda * u * u;
  }
  double i0 = id - gm * vgs - gds * vds;
  if (!nmos) i0 = -i0;

  stampTransconductance(m, drain, source, gate, source, gm);
  stampTransconductance(m, drain, source, drain, source, gds);
  stampCurrent(m, drain, source, i0);
  if constexpr (recorded)
    stamp.recorder->companion(
        element, vds <= u ? CompanionForm::mosfetLinear : CompanionForm::mosfetSaturation,
        {vgs, static_cast<double>(drain), static_cast<double>(source), vds, id, gm, gds, i0});
}

template void stampMosfet<false>(const StampContext&, int);
template void stampMosfet<true>(const StampContext&, int);
template void stampMosfet<false, true>(const StampContext&, int);
