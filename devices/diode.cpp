// Linearised stamp of the junction diode D.
//
// Units: amperes, volts, siemens. The current flows from the anode a to the cathode b. The diode
// keeps no state: each assembly stamps the tangent of its law at the iterate.
#include "devices/diode.h"

#include <cmath>

#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

// The tangent of i = Is·(exp(v/Vt) − 1) at vd:
//          a    b     RHS
//     a [ +G   −G ]  [ −I0 ]
//     b [ −G   +G ]  [ +I0 ]
DiodeResults stampDiode(const StampContext& stamp, int a, int b, double Is, double Vt) {
  const RunState& run = stamp.run;
  SystemMatrix& m = stamp.system.systemMatrix;
  const auto& v = stamp.system.solution;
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
  stampTransconductance(m, a, b, a, b, g);
  const double i0 = Is * (w - 1) - g * vd;
  stampCurrent(m, a, b, i0);
  return {g, i0};
}

void stampDiodeElement(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  stampDiode(stamp, e.a, e.b, e.p1, e.p2);
}
