// Companion models of the inductors L and X and of the coupling K.
//
// Units: henries, amperes, volts, seconds. An inductor's current flows from node a to node b
// through it. L's current is variable x of the system with its own branch equation (row x); X
// has no variable and is a conductance in parallel with a current source that carries its
// current from point to point in p3. K adds the mutual terms to the rows of its two L.
#include "devices/inductor.h"

#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

namespace {

// The right-hand side of row r.
template <class Matrix>
auto rightHandSide(Matrix& m, int row) {
  return m.entry(row, m.rightHandSideColumn());
}

// Gear proper needs two accepted points; before them GEAR integrates by backward Euler.
bool gearFromPointTwo(const StampContext& stamp) {
  return stamp.method == GEAR && stamp.run.stepIndex >= 2;
}

}  // namespace

void inductorConstants(const Element& e, double h, double* values) {
  const double inductance = e.p1;
  values[0] = inductance / h;
  values[1] = 2 * inductance / h;
  values[2] = 1.5 * inductance / h;
}

void nodalInductorConstants(const Element& e, double h, double* values) {
  const double inductance = e.p1;
  values[0] = h / inductance;
  values[1] = (h / inductance) * 0.5;
}

void couplingConstants(const Element& e, double h, double* values) {
  const double mutual = e.p2;
  values[0] = mutual / h;
  values[1] = 2 * mutual / h;
  values[2] = 1.5 * mutual / h;
}

// Incidence and branch equation, with c the method's coefficient of the present current:
//          a    b    x      RHS
//     a [            +1 ]
//     b [            −1 ]
//     x [ −1   +1    c  ]  [ past ]
// Under FE row x has no voltage terms: the equation is explicit in the accepted point.
template <bool recorded, bool compressed>
void stampInductor(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& previous = stamp.system.previousSolution;
  const auto& older = stamp.system.olderSolution;
  const int method = stamp.method;
  // L/h, 2·L/h and 1.5·L/h, computed when the step last changed.
  const auto& constants = run.constants.values[element];
  const int x = e.x;
  const double pastCurrent = run.stepIndex == 0 ? e.p2 : previous[x];

  m.entry(e.a, x) += 1;
  m.entry(e.b, x) -= 1;
  if (method != FE) {
    m.entry(x, e.a) -= 1;
    m.entry(x, e.b) += 1;
  }

  if (method == FE || method == TRAP) {
    const double c = method == FE ? constants[0] : constants[1];
    const double source = c * pastCurrent;
    // At point 0 the past voltage is unknown: the step starts from the initial current alone.
    const double previousVoltage = run.stepIndex > 0 ? previous[e.a] - previous[e.b] : 0.0;
    m.entry(x, x) += c;
    rightHandSide(m, x) += source;
    if (run.stepIndex > 0) rightHandSide(m, x) += previousVoltage;
    if constexpr (recorded)
      stamp.recorder->companion(
          element,
          method == FE ? CompanionForm::inductorForwardEuler : CompanionForm::inductorTrapezoidal,
          {c, source, previousVoltage, pastCurrent});
  } else if (gearFromPointTwo(stamp)) {
    const double c = constants[2];
    const double source = constants[0] * (2 * previous[x] - 0.5 * older[x]);
    m.entry(x, x) += c;
    rightHandSide(m, x) += source;
    if constexpr (recorded)
      stamp.recorder->companion(element, CompanionForm::inductorGear,
                                {c, source, previous[x], older[x]});
  } else {  // BE, and GEAR at points 0 and 1
    const double c = constants[0];
    const double source = c * pastCurrent;
    m.entry(x, x) += c;
    rightHandSide(m, x) += source;
    if constexpr (recorded)
      stamp.recorder->companion(element, CompanionForm::inductorBackwardEuler,
                                {c, source, pastCurrent});
  }
}

// A conductance G between a and b (none under FE) and the source p3 from a to b:
//          a    b     RHS
//     a [ +G   −G ]  [ −p3 ]
//     b [ −G   +G ]  [ +p3 ]
// GEAR uses the trapezoidal companion at every point: the element has no past current to start
// a second-order formula from.
template <bool recorded, bool compressed>
void stampNodalInductor(const StampContext& stamp, int element) {
  Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& previous = stamp.system.previousSolution;
  const int method = stamp.method;
  const double inductance = e.p1;
  const double h = run.stepSize;
  const double previousStep = run.previousStepSize;

  // p3 moves once per point; iterations and restarts of the point reuse it.
  if (run.firstIteration == 1) {
    if (run.stepIndex == 0) {
      e.p3 = e.p2;
    } else {
      const double previousVoltage = previous[e.a] - previous[e.b];
      if (method == FE) {
        e.p3 = e.p3 + previousVoltage * h / inductance;
      } else if (method == TRAP || method == GEAR) {
        e.p3 = e.p3 + ((previousStep + h) * previousVoltage / inductance) * 0.5;
      } else {
        e.p3 = e.p3 + previousVoltage * previousStep / inductance;
      }
    }
  }

  // h/L and (h/L)·0.5, computed when the step last changed.
  const auto& constants = run.constants.values[element];
  double g = 0;
  if (method == TRAP || method == GEAR) {
    g = constants[1];
    stampTransconductance(m, e.a, e.b, e.a, e.b, g);
  } else if (method != FE) {
    g = constants[0];
    stampTransconductance(m, e.a, e.b, e.a, e.b, g);
  }
  stampCurrent(m, e.a, e.b, e.p3);
  if constexpr (recorded) {
    if (method == FE) {
      stamp.recorder->companion(element, CompanionForm::nodalInductorForwardEuler, {e.p3});
    } else {
      stamp.recorder->companion(element,
                                method == BE ? CompanionForm::nodalInductorBackwardEuler
                                             : CompanionForm::nodalInductorTrapezoidal,
                                {g, e.p3});
    }
  }
}

// The mutual terms between the currents x (of L1) and y (of L2), g the coefficient that the
// inductors themselves use at this point:
//          x    y      RHS
//     x [       +g ]  [ past of y ]
//     y [ +g       ]  [ past of x ]
template <bool recorded, bool compressed>
void stampCoupling(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  const RunState& run = stamp.run;
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  const auto& previous = stamp.system.previousSolution;
  const auto& older = stamp.system.olderSolution;
  // M/h, 2·M/h and 1.5·M/h, computed when the step last changed.
  const auto& constants = run.constants.values[element];
  const int x = e.x;
  const int y = e.y;

  double g = constants[0];  // BE, FE, and GEAR at points 0 and 1
  if (stamp.method == TRAP) g = constants[1];
  if (gearFromPointTwo(stamp)) g = constants[2];

  m.entry(x, y) += g;
  m.entry(y, x) += g;

  double sourceX, sourceY;
  if (gearFromPointTwo(stamp)) {
    sourceX = constants[0] * (2 * previous[y] - 0.5 * older[y]);
    sourceY = constants[0] * (2 * previous[x] - 0.5 * older[x]);
  } else {
    const double current2 = run.stepIndex == 0 ? stamp.elements[e.b].p2 : previous[y];
    const double current1 = run.stepIndex == 0 ? stamp.elements[e.a].p2 : previous[x];
    sourceX = g * current2;
    sourceY = g * current1;
  }
  rightHandSide(m, x) += sourceX;
  rightHandSide(m, y) += sourceY;
  if constexpr (recorded) {
    CompanionForm form = CompanionForm::couplingBackwardEuler;
    if (stamp.method == TRAP) form = CompanionForm::couplingTrapezoidal;
    if (gearFromPointTwo(stamp)) form = CompanionForm::couplingGear;
    stamp.recorder->companion(element, form, {g, sourceX, sourceY});
  }
}

template void stampInductor<false>(const StampContext&, int);
template void stampInductor<true>(const StampContext&, int);
template void stampInductor<false, true>(const StampContext&, int);
template void stampNodalInductor<false>(const StampContext&, int);
template void stampNodalInductor<true>(const StampContext&, int);
template void stampNodalInductor<false, true>(const StampContext&, int);
template void stampCoupling<false>(const StampContext&, int);
template void stampCoupling<true>(const StampContext&, int);
template void stampCoupling<false, true>(const StampContext&, int);
