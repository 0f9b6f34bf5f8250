// Linear element stamps. In the matrices below rows are equations, columns variables, and RHS the
// right-hand side column (variableCount + 1); entries are changed in the order listed.
#include "engine/linear_stamps.h"

#include "engine/recording_matrix.h"
#include "engine/run_state.h"
#include "engine/sources.h"
#include "engine/stamp_context.h"
#include "engine/system.h"

namespace {

// The branch of an extra current j = x whose voltage v_a − v_b is set by row x:
//          x              a    b
//     a [ +1 ]       x [ +1   −1 ]
//     b [ −1 ]
template <class Matrix>
void stampVoltageBranch(Matrix& m, const Element& e) {
  m.entry(e.a, e.x) += 1;
  m.entry(e.b, e.x) -= 1;
  m.entry(e.x, e.a) += 1;
  m.entry(e.x, e.b) -= 1;
}

}  // namespace

void resistorConstants(const Element& e, double* values) {
  values[0] = 1 / e.p1;
}

// A conductance 1/p1 between a and b.
template <bool recorded, bool compressed>
void stampResistor(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampTransconductance(m, e.a, e.b, e.a, e.b, stamp.run.constants.values[element][0]);
}

// G: a current p1·(v_c − v_d) from a to b.
template <bool recorded, bool compressed>
void stampVoltageControlledCurrent(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampTransconductance(m, e.a, e.b, e.c, e.d, e.p1);
}

// I: the waveform's current from a through the source to b.
template <bool recorded, bool compressed>
void stampCurrentSource(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampCurrent(m, e.a, e.b, sourceValue(e, stamp.run.currentTime, stamp.run.internalStep));
}

// V: v_a − v_b = the waveform's value; the branch as above, then RHS of row x += value.
template <bool recorded, bool compressed>
void stampVoltageSource(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampVoltageBranch(m, e);
  m.entry(e.x, m.rightHandSideColumn()) +=
      sourceValue(e, stamp.run.currentTime, stamp.run.internalStep);
}

// E: v_a − v_b = p1·(v_c − v_d); the branch as above, then
//          c     d
//     x [ −p1   +p1 ]
template <bool recorded, bool compressed>
void stampVoltageControlledVoltage(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  stampVoltageBranch(m, e);
  m.entry(e.x, e.c) -= e.p1;
  m.entry(e.x, e.d) += e.p1;
}

// F: the controlling branch c–d is a short circuit carrying j = x, and p1·j flows from a to b:
//           x                    c    d
//     a [ +p1 ]   c [ +1 ]   x [ +1   −1 ]
//     b [ −p1 ]   d [ −1 ]
template <bool recorded, bool compressed>
void stampCurrentControlledCurrent(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  m.entry(e.a, e.x) += e.p1;
  m.entry(e.b, e.x) -= e.p1;
  m.entry(e.c, e.x) += 1;
  m.entry(e.d, e.x) -= 1;
  m.entry(e.x, e.c) += 1;
  m.entry(e.x, e.d) -= 1;
}

// H: the controlling short circuit c–d carries jy = y, and v_a − v_b = p1·jy with output jx = x:
//          x    y             a    b    c    d    y
//     a [ +1      ]      x [ +1   −1             −p1 ]
//     b [ −1      ]      y [           +1   −1       ]
//     c [      +1 ]
//     d [      −1 ]
// in the order [a][x], [b][x], [c][y], [d][y], [x][a], [x][b], [y][c], [y][d], [x][y].
template <bool recorded, bool compressed>
void stampCurrentControlledVoltage(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  m.entry(e.a, e.x) += 1;
  m.entry(e.b, e.x) -= 1;
  m.entry(e.c, e.y) += 1;
  m.entry(e.d, e.y) -= 1;
  m.entry(e.x, e.a) += 1;
  m.entry(e.x, e.b) -= 1;
  m.entry(e.y, e.c) += 1;
  m.entry(e.y, e.d) -= 1;
  m.entry(e.x, e.y) -= e.p1;
}

// O, a nullor: the output pair a–b carries whatever j = x the circuit needs, and row x holds the
// input pair at equal voltages (v_c = v_d) without drawing current:
//          x               c    d
//     a [ +1 ]        x [ +1   −1 ]
//     b [ −1 ]
template <bool recorded, bool compressed>
void stampOperationalAmplifier(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  decltype(auto) m = matrixFor<recorded, compressed>(stamp);
  m.entry(e.a, e.x) += 1;
  m.entry(e.b, e.x) -= 1;
  m.entry(e.x, e.c) += 1;
  m.entry(e.x, e.d) -= 1;
}

template void stampResistor<false>(const StampContext&, int);
template void stampResistor<true>(const StampContext&, int);
template void stampResistor<false, true>(const StampContext&, int);
template void stampVoltageControlledCurrent<false>(const StampContext&, int);
template void stampVoltageControlledCurrent<true>(const StampContext&, int);
template void stampVoltageControlledCurrent<false, true>(const StampContext&, int);
template void stampCurrentSource<false>(const StampContext&, int);
template void stampCurrentSource<true>(const StampContext&, int);
template void stampCurrentSource<false, true>(const StampContext&, int);
template void stampVoltageSource<false>(const StampContext&, int);
template void stampVoltageSource<true>(const StampContext&, int);
template void stampVoltageSource<false, true>(const StampContext&, int);
template void stampVoltageControlledVoltage<false>(const StampContext&, int);
template void stampVoltageControlledVoltage<true>(const StampContext&, int);
template void stampVoltageControlledVoltage<false, true>(const StampContext&, int);
template void stampCurrentControlledCurrent<false>(const StampContext&, int);
template void stampCurrentControlledCurrent<true>(const StampContext&, int);
template void stampCurrentControlledCurrent<false, true>(const StampContext&, int);
template void stampCurrentControlledVoltage<false>(const StampContext&, int);
template void stampCurrentControlledVoltage<true>(const StampContext&, int);
template void stampCurrentControlledVoltage<false, true>(const StampContext&, int);
template void stampOperationalAmplifier<false>(const StampContext&, int);
template void stampOperationalAmplifier<true>(const StampContext&, int);
template void stampOperationalAmplifier<false, true>(const StampContext&, int);
