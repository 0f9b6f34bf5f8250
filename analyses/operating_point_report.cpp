// The lines of the operating point. Currents into a terminal are positive (an NPN's Ic and Ib
// in the active region, a PNP's negative); voltages are the netlist's (Vbe = v(b) − v(e)). A
// junction counts as forward biased (a diode conducting, a transistor's junction on) above
// 20·Vt, 0.5 V with the default thermal voltage.
#include "analyses/operating_point_report.h"

#include <cstring>

#include "base/engineering_format.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"

namespace {

// Turns a solved operating point into log lines: first every variable, then one line per nonlinear
// element. Device currents are not computed from the device equations again but rebuilt from the
// recorded tangent, as conductance times voltage plus a constant, so the solution and the tangents
// must belong to the same point. The dispatcher at the end picks the line by the form of each
// record, and that form also fixes what each index of its values means.
constexpr double forwardThresholds = 20;  // in thermal voltages

// Returns a temporary string; the callers' c_str() pointers stay valid only until the end of the
// logLine statement that uses them.
std::string quantity(double value, const char* unit) {
  return engineeringText(value, unit);
}

const char* nameOf(const Element& e) {
  return e.name;
}

// Reads the current off the tangent line: values[1] is its slope and values[2] its current at zero
// voltage. With 0.04 S, 0.65 V and −0.025 A, Id = 0.026 − 0.025 = 1 mA.
void logDiode(Log& log, const Element& e, const double* v, const CompanionRecord& c) {
  const double voltage = v[e.a] - v[e.b];
  const double conductance = c.values[1];
  const double current = conductance * voltage + c.values[2];
  logLine(log, "%s: diodo %s: Vd = %s, Id = %s, gd = %s", nameOf(e),
          voltage > forwardThresholds * e.p2 ? "em condução" : "cortado",
          quantity(voltage, "V").c_str(), quantity(current, "A").c_str(),
          quantity(conductance, "S").c_str());
}

// Works in the NPN sense throughout and applies the sign of a PNP only to the terminal currents at
// the end, so one set of formulas serves both types.
void logBipolar(Log& log, const Element& e, const double* v, const CompanionRecord& c) {
  const bool npn = e.y == 'N';
  const double collector = v[e.a], base = v[e.b], emitter = v[e.c];
  const double alfa = e.p1, alfar = e.p2;
  // The junction voltages in the type's own sense, and the junction currents at them.
  const double vF = npn ? base - emitter : emitter - base;
  // For a PNP with its emitter at 5 V, base at 4.3 V and collector at 0 V, vF = 0.7 V and vR =
  // −4.3 V, which is the active region.
  const double vR = npn ? base - collector : collector - base;
  const double gF = c.values[1], gR = c.values[6];
  const double iF = gF * vF + c.values[2];
  const double iR = gR * vR + c.values[7];
  const double sign = npn ? 1 : -1;
  // With alfa = 0.99, iF = 1 mA and iR = 0, Ic is 0.99 mA and Ib 0.01 mA; for a PNP both turn
  // negative. Ic + Ib equals the current leaving the emitter, iF − alfar·iR.
  const double ic = sign * (alfa * iF - iR);
  const double ib = sign * ((1 - alfa) * iF + (1 - alfar) * iR);
  // Each junction is compared with its own thermal voltage, p4 for base-emitter and p6 for
  // base-collector.
  const bool forward = vF > forwardThresholds * e.p4;
  const bool reverse = vR > forwardThresholds * e.p6;
  const char* region =
      forward ? (reverse ? "de saturação" : "ativa") : (reverse ? "reversa" : "de corte");
  const double gm = alfa * gF;
  // With alfa = 0.99 and gF = 0.04 S, gm is 39.6 mS and rπ is 1/0.0004 = 2.5 kΩ. With alfa = 1 it
  // is zero, and the line prints "infinito" instead of dividing by it.
  const double gPi = (1 - alfa) * gF;
  logLine(log, "%s: %s na região %s: Ic = %s, Ib = %s, Vbe = %s, Vce = %s, gm = %s, rπ = %s",
          nameOf(e), npn ? "NPN" : "PNP", region, quantity(ic, "A").c_str(),
          quantity(ib, "A").c_str(), quantity(base - emitter, "V").c_str(),
          quantity(collector - emitter, "V").c_str(), quantity(gm, "S").c_str(),
          gPi > 0 ? quantity(1 / gPi, "Ω").c_str() : "infinito");
}

void logMosfet(Log& log, const Element& e, const double* v, const CompanionRecord& c) {
  const bool nmos = e.y == 'N';
  const double vgs = v[e.b] - v[e.c];
  const double vds = v[e.a] - v[e.c];
  const char* type = nmos ? "NMOS" : "PMOS";
  // Cutoff is handled before any of the record's values are read; its line needs only the node
  // voltages.
  if (c.form == CompanionForm::mosfetCutoff) {
    logLine(log, "%s: %s em corte: Id = 0 A, Vgs = %s, Vds = %s, gm = 0 S, gds = 0 S", nameOf(e),
            type, quantity(vgs, "V").c_str(), quantity(vds, "V").c_str());
    return;
  }
  // The model's current flows from the effective drain to the source (for a PMOS from the source
  // to the drain): into the netlist's drain when that is the effective one.
  const int drain = static_cast<int>(c.values[1]);
  // Both factors can flip the sign. An NMOS whose effective drain is node e.c and whose model
  // current is 2 mA logs Id = −2 mA; a PMOS whose effective drain is e.a also logs a negative Id.
  const double sign = (nmos ? 1 : -1) * (drain == e.a ? 1 : -1);
  const double id = sign * c.values[4];
  logLine(log, "%s: %s em %s: Id = %s, Vgs = %s, Vds = %s, gm = %s, gds = %s", nameOf(e), type,
          c.form == CompanionForm::mosfetLinear ? "triodo" : "saturação", quantity(id, "A").c_str(),
          quantity(vgs, "V").c_str(), quantity(vds, "V").c_str(),
          quantity(c.values[5], "S").c_str(), quantity(c.values[6], "S").c_str());
}

// The control voltage and conductance both come from the record, so the solution is not needed
// here.
void logSwitch(Log& log, const Element& e, const CompanionRecord& c) {
  logLine(log, "%s: chave %s: Vctrl = %s, G = %s", nameOf(e),
          c.form == CompanionForm::switchOn ? "ligada" : "desligada",
          quantity(c.values[0], "V").c_str(), quantity(c.values[1], "S").c_str());
}

// The current comes from the active segment's line: at 2 V with 0.5 S and a constant of −0.2 A, I
// = 1 − 0.2 = 0.8 A.
void logPiecewiseResistor(Log& log, const Element& e, const CompanionRecord& c) {
  const double voltage = c.values[0];
  logLine(log, "%s: resistor por partes no segmento %d: V = %s, I = %s, G = %s", nameOf(e),
          static_cast<int>(c.values[3]), quantity(voltage, "V").c_str(),
          quantity(c.values[1] * voltage + c.values[2], "A").c_str(),
          quantity(c.values[1], "S").c_str());
}

}  // namespace

std::string operatingPointLabel(const CircuitTables& circuit, int variable) {
  const char* name = circuit.variableNames[variable].data();
  // Nodes occupy the variables up to nodeCount and currents follow, so a number above it is looked
  // up among the elements that own a current.
  if (variable <= circuit.nodeCount) return std::string("v(") + name + ")";
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const Element& e = circuit.elements[i];
    const char letter = e.name[0];
    if (letter == 'K') continue;  // its fields hold its inductors' currents
    if (letter == 'H' && e.x == variable) return std::string("jx(") + e.name + ")";
    if (letter == 'H' && e.y == variable) return std::string("jy(") + e.name + ")";
    if (letter != 'H' && strchr("VEFOLX", letter) && e.x == variable)
      return std::string("j(") + e.name + ")";
  }
  // A current that no element claims keeps its plain name from the variable table.
  return name;
}

void logOperatingPoint(Log& log, const CircuitTables& circuit, const double* solution,
                       int variableCount, const std::vector<CompanionRecord>& tangents) {
  logLine(log, "Ponto de operação:");
  // Starts at 1 because variable 0 is ground, which is not an unknown.
  for (int v = 1; v <= variableCount; ++v)
    logLine(log, "%s = %s", operatingPointLabel(circuit, v).c_str(),
            quantity(solution[v], v <= circuit.nodeCount ? "V" : "A").c_str());
  bool heading = false;
  for (const CompanionRecord& c : tangents) {
    const Element& e = circuit.elements[c.element];
    const bool device =
        c.form == CompanionForm::diode || c.form == CompanionForm::bipolar ||
        c.form == CompanionForm::mosfetCutoff || c.form == CompanionForm::mosfetLinear ||
        c.form == CompanionForm::mosfetSaturation || c.form == CompanionForm::switchOn ||
        c.form == CompanionForm::switchOff || c.form == CompanionForm::piecewiseResistor;
    // Records of open capacitors, shorted inductors and ignored couplings also carry a form; they
    // have no state to report and must be dropped before the switch.
    if (!device) continue;
    // Written only once a device turns up, so a circuit without nonlinear elements gets no empty
    // heading.
    if (!heading) logLine(log, "Elementos não lineares:");
    heading = true;
    switch (c.form) {
      case CompanionForm::diode:
        logDiode(log, e, solution, c);
        break;
      case CompanionForm::bipolar:
        logBipolar(log, e, solution, c);
        break;
      case CompanionForm::switchOn:
      case CompanionForm::switchOff:
        logSwitch(log, e, c);
        break;
      case CompanionForm::piecewiseResistor:
        logPiecewiseResistor(log, e, c);
        break;
      // Reached only by the three MOS forms, because the filter above admits no other form without
      // a case. A form newly added to that filter needs its own case, or it would be logged as a
      // transistor.
      default:
        logMosfet(log, e, solution, c);
        break;
    }
  }
}
