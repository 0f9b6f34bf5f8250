// The companion models as the stamps describe them while a system is being recorded: which
// form an element took at one assembly and the values it stamped, with the operating point
// they came from. Only the recording copy of a stamp reports them.
#pragma once

// The forms, each with its values in the order given. "from x to y" is the direction of a
// current source; u, v′, v″ are voltages, j0, j′, j″ currents; node and segment numbers are
// stored as values too.
enum class CompanionForm : unsigned char {
  // C. G on a–b; J from b to a.
  capacitorBackwardEuler,  // G = C/h, J = G·u, u (IC at point 0, v′_ab later)
  capacitorTrapezoidal,    // G = 2·C/h, J = G·u, u (the voltage behind G, p3)
  capacitorGear,           // G = 1.5·C/h, J = (C/h)·(2·v′ − 0.5·v″), v′_ab, v″_ab
  // B. G1 on a–b, G2 from a to b controlled by c, d, I0 from a to b.
  controlledCapacitorBackwardEuler,  // G1, G2, I0, v_ab, v_cd, q′
  controlledCapacitorTrapezoidal,    // G1, G2, I0, v_ab, v_cd, q′, i′
  controlledCapacitorGear,           // G1, G2, I0, v_ab, v_cd, q′, q″
  // L. c on [x][x], J added to the right-hand side of row x (and v′_ab, a second addition).
  inductorBackwardEuler,  // c = L/h, J = c·j0, j0
  inductorForwardEuler,   // c = L/h, J = c·j0, v′_ab (0 at point 0: not added), j0
  inductorTrapezoidal,    // c = 2·L/h, J = c·j0, v′_ab (0 at point 0: not added), j0
  inductorGear,           // c = 1.5·L/h, J = (L/h)·(2·j′ − 0.5·j″), j′, j″
  // X. G on a–b (none under FE), J = p3 from a to b.
  nodalInductorBackwardEuler,  // G = h/L, J
  nodalInductorForwardEuler,   // J
  nodalInductorTrapezoidal,    // G = h/(2·L), J (GEAR too)
  // K. g on [x][y] and [y][x]; Jx on the right-hand side of row x, Jy on that of row y.
  couplingBackwardEuler,  // g = M/h, Jx, Jy
  couplingTrapezoidal,    // g = 2·M/h, Jx, Jy
  couplingGear,           // g = 1.5·M/h, Jx, Jy
  // D. G on a–b, I0 from a to b, the tangent at vd.
  diode,  // vd, G, I0
  // Q. The two junctions (F base–emitter, R base–collector) and the currents they transfer.
  bipolar,  // vF, GF, IF, alfa·IF, alfa·GF, vR, GR, IR, alfar·IR, alfar·GR
  // M. Between the effective drain D and source S, gm controlled by the gate and S.
  mosfetCutoff,      // vgs, D, S
  mosfetLinear,      // vgs, D, S, vds, id, gm, gds, I0
  mosfetSaturation,  // vgs, D, S, vds, id, gm, gds, I0
  // S. G on a–b.
  switchOn,   // v_cd, G
  switchOff,  // v_cd, G
  // N. G on a–b and I0 from a to b, the segment through two of the points.
  piecewiseResistor,  // v_ab, G, I0, segment 1..3
  // The operating point's forms of the reactive elements: C and B open (nothing stamped), L a
  // short on its current x (the incidences and v_a − v_b = 0 in row x), X the same on a current
  // of its own that only the operating point's system has, K nothing.
  capacitorOpen,            // (none)
  controlledCapacitorOpen,  // (none)
  inductorShort,            // (none)
  nodalInductorShort,       // the number of its current variable
  couplingIgnored,          // (none)
};

constexpr int maxCompanionValues = 10;
