// Companion models of the capacitors C and B under the integration methods.
//
// Units: farads, volts, coulombs, seconds. Currents count from node a to node b. Point 0 is one
// step of h = internalStep/1000 taken from the initial conditions; the Gear formula needs two
// accepted points and so starts at point 2, backward Euler standing in before it. Forward Euler
// concerns only the inductors: the capacitors use backward Euler under it.
#include "devices/capacitor.h"

#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

namespace {

// The three companions a capacitor can take at the point being computed.
enum class Companion { backwardEuler, trapezoidal, gear };

Companion companionOf(const StampContext& stamp) {
  switch (stamp.method) {
    case TRAP:
      return Companion::trapezoidal;
    case GEAR:
      return stamp.run.stepIndex >= 2 ? Companion::gear : Companion::backwardEuler;
    default:  // BE, and FE, which integrates only the inductors forward
      return Companion::backwardEuler;
  }
}

}  // namespace

void capacitorConstants(const Element& e, double h, double previousH, double* values) {
  const double capacitance = e.p1;
  values[0] = capacitance / h;
  values[1] = 1.5 * capacitance / h;
  values[2] = 2 * capacitance / h;
  values[3] = 2 * capacitance / previousH;
}

// Every companion is a conductance G with a source behind it:
//          a    b     RHS
//     a [ +G   −G ]  [ +G·u ]
//     b [ −G   +G ]  [ −G·u ]
// with u the voltage "behind" the conductance (backward Euler: the past voltage).
template <bool recorded, bool compressed>
void stampCapacitor(const StampContext& stamp, int element) {
  Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& previous = stamp.system.previousSolution;
  const auto& older = stamp.system.olderSolution;
  // C/h, 1.5·C/h, 2·C/h and 2·C/h′, computed when the steps last changed.
  const auto& constants = run.constants.values[element];

  switch (companionOf(stamp)) {
    case Companion::backwardEuler: {
      const double g = constants[0];
      const double past = run.stepIndex == 0 ? e.p2 : previous[e.a] - previous[e.b];
      const double source = g * past;
      stampTransconductance(m, e.a, e.b, e.a, e.b, g);
      stampCurrent(m, e.b, e.a, source);
      if constexpr (recorded)
        stamp.recorder->companion(element, CompanionForm::capacitorBackwardEuler,
                                  {g, source, past});
      break;
    }
    case Companion::gear: {
      const double g = constants[1];
      const double previousVoltage = previous[e.a] - previous[e.b];
      const double olderVoltage = older[e.a] - older[e.b];
      const double source = constants[0] * (2 * previousVoltage - 0.5 * olderVoltage);
      stampTransconductance(m, e.a, e.b, e.a, e.b, g);
      stampCurrent(m, e.b, e.a, source);
      if constexpr (recorded)
        stamp.recorder->companion(element, CompanionForm::capacitorGear,
                                  {g, source, previousVoltage, olderVoltage});
      break;
    }
    case Companion::trapezoidal: {
      const double g = constants[2];
      // p3 carries the voltage behind the conductance from point to point. It moves once per
      // point: later assemblies, restarts included, must linearise around the same past.
      if (run.firstIteration == 1) {
        if (run.stepIndex == 0) {
          e.p3 = e.p2;
        } else {
          const double previousVoltage = previous[e.a] - previous[e.b];
          // The current of the previous point, with that point's own step: exact across the
          // change from the short step of point 0 to the grid step.
          const double previousCurrent = constants[3] * (previousVoltage - e.p3);
          e.p3 = previousVoltage + previousCurrent / g;
        }
      }
      const double source = g * e.p3;
      stampTransconductance(m, e.a, e.b, e.a, e.b, g);
      stampCurrent(m, e.b, e.a, source);
      if constexpr (recorded)
        stamp.recorder->companion(element, CompanionForm::capacitorTrapezoidal, {g, source, e.p3});
      break;
    }
  }
}

// The charge q = k·v_ab·v_cd linearised at the iterate:
//          a     b     c     d      RHS
//     a [ +G1  −G1   +G2   −G2 ]  [ −I0 ]
//     b [ −G1  +G1   −G2   +G2 ]  [ +I0 ]
// G1 = (α·k/h)·v_cd, G2 = (α·k/h)·v_ab, α the method's factor of the present charge.
template <bool recorded, bool compressed>
void stampControlledCapacitor(const StampContext& stamp, int element) {
  Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& v = stamp.system.solution;
  const auto& previous = stamp.system.previousSolution;
  const auto& older = stamp.system.olderSolution;
  const double k = e.p1;
  const double h = run.stepSize;
  const bool noIterateYet = run.stepIndex == 0 && run.newtonIteration == 0;
  const bool firstAssemblyOfPoint = run.newtonIteration == 0 && run.restartCount == 0;

  const double vab = v[e.a] - v[e.b];
  // With all variables still 0 the capacitance would vanish: guess a control voltage of 1 V.
  const double vcd = noIterateYet ? 1.0 : v[e.c] - v[e.d];
  const double previousAb = previous[e.a] - previous[e.b];
  const double previousCd = previous[e.c] - previous[e.d];
  const double pastCharge = run.stepIndex == 0 ? e.p2 : k * previousAb * previousCd;

  const Companion companion = companionOf(stamp);
  double alpha = 1;
  if (companion == Companion::gear) alpha = 1.5;
  if (companion == Companion::trapezoidal) alpha = 2;

  // The trapezoidal rule needs the current of the previous point, which no variable holds: it is
  // the last linearised stamp of that point (p3, p4, p5) at the voltages accepted there, taken on
  // the point's first assembly and kept in p6 for the others.
  double previousCurrent = 0;
  if (companion == Companion::trapezoidal && run.stepIndex > 0) {
    if (firstAssemblyOfPoint) e.p6 = e.p3 * previousAb + e.p4 * previousCd + e.p5;
    previousCurrent = e.p6;
  }

  const double g1 = (alpha * k / h) * vcd;
  const double g2 = (alpha * k / h) * vab;
  double i0 = 0;
  switch (companion) {
    case Companion::backwardEuler:
      i0 = (k * vcd * vab - pastCharge) / h - g1 * vab - g2 * vcd;
      break;
    case Companion::gear: {
      const double olderAb = older[e.a] - older[e.b];
      const double olderCd = older[e.c] - older[e.d];
      i0 = k * (1.5 * vcd * vab - 2 * previousCd * previousAb + 0.5 * olderCd * olderAb) / h -
           g1 * vab - g2 * vcd;
      break;
    }
    case Companion::trapezoidal:
      i0 = 2 * (k * vcd * vab - pastCharge) / h - previousCurrent - g1 * vab - g2 * vcd;
      break;
  }

  stampTransconductance(m, e.a, e.b, e.a, e.b, g1);
  stampTransconductance(m, e.a, e.b, e.c, e.d, g2);
  stampCurrent(m, e.a, e.b, i0);
  if (companion == Companion::trapezoidal) {
    e.p3 = g1;
    e.p4 = g2;
    e.p5 = i0;
  }
  if constexpr (recorded) {
    switch (companion) {
      case Companion::backwardEuler:
        stamp.recorder->companion(element, CompanionForm::controlledCapacitorBackwardEuler,
                                  {g1, g2, i0, vab, vcd, pastCharge});
        break;
      case Companion::trapezoidal:
        stamp.recorder->companion(element, CompanionForm::controlledCapacitorTrapezoidal,
                                  {g1, g2, i0, vab, vcd, pastCharge, previousCurrent});
        break;
      case Companion::gear:
        stamp.recorder->companion(element, CompanionForm::controlledCapacitorGear,
                                  {g1, g2, i0, vab, vcd, pastCharge,
                                   k * (older[e.a] - older[e.b]) * (older[e.c] - older[e.d])});
        break;
    }
  }
}

template void stampCapacitor<false>(const StampContext&, int);
template void stampCapacitor<true>(const StampContext&, int);
template void stampCapacitor<false, true>(const StampContext&, int);
template void stampControlledCapacitor<false>(const StampContext&, int);
template void stampControlledCapacitor<true>(const StampContext&, int);
template void stampControlledCapacitor<false, true>(const StampContext&, int);
