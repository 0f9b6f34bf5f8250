// Stamp of the switch S.
//
// Nodes: a and b, the switched pair; c and d, the control pair. Parameters: p1 gon, p2 goff
// (siemens), p3 vref (volts). The switch keeps no state: each assembly decides it at the iterate.
#include "devices/switch.h"

#include "engine/recording_matrix.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

// gon (p1) when v_cd is above vref (p3), goff (p2) otherwise, between a and b.
template <bool recorded, bool compressed>
void stampSwitch(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  const auto& v = stamp.system.solution;
  const double control = v[e.c] - v[e.d];
  const double g = control > e.p3 ? e.p1 : e.p2;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampTransconductance(m, e.a, e.b, e.a, e.b, g);
  if constexpr (recorded)
    stamp.recorder->companion(
        element, control > e.p3 ? CompanionForm::switchOn : CompanionForm::switchOff, {control, g});
}

template void stampSwitch<false>(const StampContext&, int);
template void stampSwitch<true>(const StampContext&, int);
template void stampSwitch<false, true>(const StampContext&, int);
