// The operating point's stamps of the reactive elements and the independent sources, and its
// letter table. At the operating point nothing changes in time: a capacitor carries no current,
// an inductor has no voltage, and the sources stand at their value at t = 0.
#include "analyses/operating_point_stamps.h"

#include "analyses/letter_stamps.h"
#include "devices/bipolar.h"
#include "devices/diode.h"
#include "devices/mosfet.h"
#include "devices/piecewise_resistor.h"
#include "devices/switch.h"
#include "engine/linear_stamps.h"
#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/sources.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

namespace {

// The shorted branch of a current j = x from a to b:
//          x              a    b
//     a [ +1 ]       x [ −1   +1 ]
//     b [ −1 ]
// as the transient's inductor writes its incidences, without the term of its inductance.
template <class Matrix>
void stampShort(Matrix& m, int a, int b, int x) {
  m.entry(a, x) += 1;
  m.entry(b, x) -= 1;
  m.entry(x, a) -= 1;
  m.entry(x, b) += 1;
}

double steppedValue(const StampContext& stamp, const Element& e) {
  return stamp.run.sourceFactor * sourceValue(e, stamp.run.currentTime, stamp.run.internalStep);
}

}  // namespace

template <bool recorded>
void stampOpenCapacitor(const StampContext& stamp, int element) {
  if constexpr (recorded) stamp.recorder->companion(element, CompanionForm::capacitorOpen, {});
}

template <bool recorded>
void stampOpenControlledCapacitor(const StampContext& stamp, int element) {
  if constexpr (recorded)
    stamp.recorder->companion(element, CompanionForm::controlledCapacitorOpen, {});
}

template <bool recorded>
void stampShortedInductor(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded>(stamp);
  stampShort(m, e.a, e.b, e.x);
  if constexpr (recorded) stamp.recorder->companion(element, CompanionForm::inductorShort, {});
}

template <bool recorded>
void stampShortedNodalInductor(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded>(stamp);
  stampShort(m, e.a, e.b, e.x);
  if constexpr (recorded)
    stamp.recorder->companion(element, CompanionForm::nodalInductorShort,
                              {static_cast<double>(e.x)});
}

template <bool recorded>
void stampIgnoredCoupling(const StampContext& stamp, int element) {
  if constexpr (recorded) stamp.recorder->companion(element, CompanionForm::couplingIgnored, {});
}

// I: the current from a through the source to b.
template <bool recorded>
void stampSteppedCurrentSource(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded>(stamp);
  stampCurrent(m, e.a, e.b, steppedValue(stamp, e));
}

// V: v_a − v_b = the value, with its current j = x:
//          x              a    b     RHS
//     a [ +1 ]       x [ +1   −1 ]  [ +value ]
//     b [ −1 ]
template <bool recorded>
void stampSteppedVoltageSource(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded>(stamp);
  m.entry(e.a, e.x) += 1;
  m.entry(e.b, e.x) -= 1;
  m.entry(e.x, e.a) += 1;
  m.entry(e.x, e.b) -= 1;
  m.entry(e.x, m.rightHandSideColumn()) += steppedValue(stamp, e);
}

namespace {

template <bool recorded>
constexpr StampTable makeOperatingPointTable() {
  StampTable t{};
  t['R'] = stampResistor<recorded>;
  t['G'] = stampVoltageControlledCurrent<recorded>;
  t['I'] = stampSteppedCurrentSource<recorded>;
  t['V'] = stampSteppedVoltageSource<recorded>;
  t['E'] = stampVoltageControlledVoltage<recorded>;
  t['F'] = stampCurrentControlledCurrent<recorded>;
  t['H'] = stampCurrentControlledVoltage<recorded>;
  t['O'] = stampOperationalAmplifier<recorded>;
  t['C'] = stampOpenCapacitor<recorded>;
  t['B'] = stampOpenControlledCapacitor<recorded>;
  t['L'] = stampShortedInductor<recorded>;
  t['X'] = stampShortedNodalInductor<recorded>;
  t['K'] = stampIgnoredCoupling<recorded>;
  t['D'] = stampDiodeElement<recorded>;
  t['S'] = stampSwitch<recorded>;
  t['N'] = stampPiecewiseResistor<recorded>;
  t['Q'] = stampBipolar<recorded>;
  t['M'] = stampMosfet<recorded>;
  return t;
}

}  // namespace

const LetterStamps& operatingPointStamps() {
  static constexpr LetterStamps stamps{makeOperatingPointTable<false>(),
                                       makeOperatingPointTable<true>()};
  return stamps;
}
