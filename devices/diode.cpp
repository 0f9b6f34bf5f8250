// Linearised stamp of the junction diode D.
//
// Units: amperes, volts, siemens. The current flows from the anode a to the cathode b. The diode
// keeps no state: each assembly stamps the tangent of its law at the iterate.
#include "devices/diode.h"

#include <cmath>

#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

double junctionVoltage(const StampContext& stamp, int a, int b, double Vt) {
  const RunState& run = stamp.run;
  // No solved iterate yet (start of the run, or a restart of point 0 from random values): a
  // forward junction is a better place to start than wherever the variables happen to be.
  if (run.stepIndex == 0 && run.newtonIteration == 0) return 0.6;
  const auto& v = stamp.system.solution;
  const double vd = v[a] - v[b];
  // Beyond 36·Vt the exponential would overflow the next iterate; reverse voltages are safe.
  return vd / Vt > 36 ? 36 * Vt : vd;
}

// The tangent of i = Is·(exp(v/Vt) − 1) at vd:
//          a    b     RHS
//     a [ +G   −G ]  [ −I0 ]
//     b [ −G   +G ]  [ +I0 ]
template <bool recorded, bool compressed>
DiodeResults stampDiode(const StampContext& stamp, int a, int b, double Is, double Vt) {
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const double vd = junctionVoltage(stamp, a, b, Vt);
  const double w = exp(vd / Vt);
  const double g = (Is / Vt) * w;
  stampTransconductance(m, a, b, a, b, g);
  const double i0 = Is * (w - 1) - g * vd;
  stampCurrent(m, a, b, i0);
  return {g, i0};
}

template <bool recorded, bool compressed>
void stampDiodeElement(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  const DiodeResults tangent = stampDiode<recorded, compressed>(stamp, e.a, e.b, e.p1, e.p2);
  if constexpr (recorded)
    stamp.recorder->companion(
        element, CompanionForm::diode,
        {junctionVoltage(stamp, e.a, e.b, e.p2), tangent.diodeConductance, tangent.diodeCurrent});
}

template DiodeResults stampDiode<false>(const StampContext&, int, int, double, double);
template DiodeResults stampDiode<true>(const StampContext&, int, int, double, double);
template DiodeResults stampDiode<false, true>(const StampContext&, int, int, double, double);

template void stampDiodeElement<false>(const StampContext&, int);
template void stampDiodeElement<true>(const StampContext&, int);
template void stampDiodeElement<false, true>(const StampContext&, int);
