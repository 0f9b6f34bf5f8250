// Stamp of the piecewise-linear resistor N.
//
// Units: volts, amperes, siemens. The current flows from node a to node b. Parameters: the
// points (p1,p2) .. (p7,p8), voltage and current, in increasing voltage. The resistor keeps no
// state: each assembly stamps the piece that holds the iterate.
#include "devices/piecewise_resistor.h"

#include "engine/recording_matrix.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

// The straight line through two of the four points, chosen by the second and third abscissas
// only, so the outer segments continue beyond the first and last points:
//          a    b     RHS
//     a [ +G   −G ]  [ −I0 ]
//     b [ −G   +G ]  [ +I0 ]
template <bool recorded, bool compressed>
void stampPiecewiseResistor(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& v = stamp.system.solution;
  const double voltage = v[e.a] - v[e.b];
  // The end points (vA, jA) and (vB, jB) of the segment, in the order of the points.
  struct Segment {
    double vA, jA, vB, jB;
  };
  Segment s{e.p5, e.p6, e.p7, e.p8};
  int segment = 3;
  if (voltage < e.p3) {
    s = {e.p1, e.p2, e.p3, e.p4};
    segment = 1;
  } else if (voltage < e.p5) {
    s = {e.p3, e.p4, e.p5, e.p6};
    segment = 2;
  }
  const double g = (s.jB - s.jA) / (s.vB - s.vA);
  const double i0 = s.jA - g * s.vA;
  stampTransconductance(m, e.a, e.b, e.a, e.b, g);
  stampCurrent(m, e.a, e.b, i0);
  if constexpr (recorded)
    stamp.recorder->companion(element, CompanionForm::piecewiseResistor,
                              {voltage, g, i0, static_cast<double>(segment)});
}

template void stampPiecewiseResistor<false>(const StampContext&, int);
template void stampPiecewiseResistor<true>(const StampContext&, int);
template void stampPiecewiseResistor<false, true>(const StampContext&, int);
