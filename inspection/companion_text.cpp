// The companion models in words and symbols. Numbers are printed as "%g" prints them; a value
// named by a symbol is the very value the stamp wrote, so an entry's contributions can be told
// apart by comparing them with these.
#include "inspection/companion_text.h"

#include <cctype>
#include <cstring>

#include "base/text_format.h"
#include "circuit/circuit_tables.h"
#include "engine/sources.h"
#include "engine/system_recorder.h"

namespace {

// The cast matters because toupper is undefined for negative values other than EOF, which a plain
// char may hold. Lower-case names take the same branches as upper-case ones.
char letterOf(const Element& e) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(e.name[0])));
}

// Serves for any variable number, not only for nodes: the callers also pass the numbers of current
// variables to name their rows. The text belongs to the circuit, which must outlive the pointer.
const char* nodeName(const CircuitTables& circuit, int node) {
  return circuit.variableNames[static_cast<size_t>(node)].data();
}

// nullptr is an ordinary answer: the element's stamp described no companion in this system, and
// the callers then describe the element from its table entry. If an element had several records,
// the first would be taken.
const CompanionRecord* companionOf(const RecordedSystem& system, int element) {
  for (const CompanionRecord& c : system.companions)
    if (c.element == element) return &c;
  return nullptr;
}

// The value of a source at the recorded point, as its stamp computed it.
double sourceAt(const SystemRecording& recording, const Element& e) {
  // Evaluated again rather than recorded, so it needs the time and the internal step that the
  // recording kept.
  return sourceValue(e, recording.time, recording.internalStep);
}

// Whether the assembly had no solved iterate yet: the guesses of point 0.
bool firstGuess(const SystemRecording&, const RecordedSystem& system) {
  return system.firstAssembly;
}

// The quantities of the linear letters, from their table entries. The ±1 of an incidence comes
// first: a gain of exactly 1 is then shown as 1 too, which it is.
void linearQuantities(const SystemRecording& recording, const Element& e, const std::string& name,
                      std::vector<StampedQuantity>& q) {
  // The last member of each quantity tells whether it belongs to the right-hand side (true) or to
  // the matrix (false). A resistor R1 of 1000 gives the symbol 1/R1 with the value 0.001.
  switch (letterOf(e)) {
    case 'R':
      q.push_back({"1/" + name, 1 / e.p1, false});
      break;
    case 'G':
      q.push_back({name, e.p1, false});
      break;
    case 'I':
      q.push_back({name, sourceAt(recording, e), true});
      break;
    case 'V':
      q.push_back({"1", 1, false});
      q.push_back({name, sourceAt(recording, e), true});
      break;
    case 'E':
    case 'F':
    case 'H':
      q.push_back({"1", 1, false});
      q.push_back({name, e.p1, false});
      break;
    case 'O':
      q.push_back({"1", 1, false});
      break;
    default:
      break;
  }
}

void add(std::vector<StampedQuantity>& q, const std::string& symbol, double value,
         bool rightHandSide) {
  q.push_back({symbol, value, rightHandSide});
}

// Only the controlled capacitor's line uses this name. The other companions take their wording
// from the form, which need not match the run's method: the nodal inductor has its trapezoidal
// form under GEAR too.
std::string methodName(int method) {
  switch (method) {
    case BE:
      return "Backward Euler";
    case FE:
      return "Forward Euler";
    case TRAP:
      return "trapézios";
    case GEAR:
      return "Gear";
    default:
      return "?";
  }
}

std::string linearLine(const CircuitTables& circuit, const SystemRecording& recording,
                       const Element& e, const std::string& name) {
  const char* a = nodeName(circuit, e.a);
  const char* b = nodeName(circuit, e.b);
  switch (letterOf(e)) {
    case 'R':
      return formatText("%s: resistor, G = 1/R = %g S entre %s e %s", name.c_str(), 1 / e.p1, a, b);
    case 'G':
      return formatText(
          "%s: fonte de corrente controlada por tensão, Gm = %g S, de %s para %s, controlada por "
          "v(%s) − v(%s)",
          name.c_str(), e.p1, a, b, nodeName(circuit, e.c), nodeName(circuit, e.d));
    case 'I':
      return formatText("%s: fonte de corrente, I(t) = %g A de %s para %s", name.c_str(),
                        sourceAt(recording, e), a, b);
    case 'V':
      return formatText("%s: fonte de tensão, V(t) = %g V, v(%s) − v(%s) = V(t)", name.c_str(),
                        sourceAt(recording, e), a, b);
    case 'E':
      return formatText("%s: fonte de tensão controlada por tensão, ganho = %g", name.c_str(),
                        e.p1);
    case 'F':
      return formatText("%s: fonte de corrente controlada por corrente, ganho = %g", name.c_str(),
                        e.p1);
    case 'H':
      return formatText("%s: fonte de tensão controlada por corrente, transresistência = %g ohms",
                        name.c_str(), e.p1);
    case 'O':
      return formatText(
          "%s: amplificador operacional ideal (nulor): incidências ±1, v(%s) = v(%s) na linha "
          "da sua corrente",
          name.c_str(), nodeName(circuit, e.c), nodeName(circuit, e.d));
    // A letter without a case still gets a line, which keeps companionLines at one line per
    // element.
    default:
      return name + ": não estampa nada";
  }
}

// voltage is what the stamp linearised at, across what the iterate gives. The guess is tested
// first, because a first guess differs from the iterate without having been limited. The
// comparison is exact, so any difference at all is worded as limiting: 0.9 against 5 gives "0.9 V
// (limitada a 36·Vt; no iterado: 5 V)".
std::string junctionText(double voltage, double across, bool guess) {
  if (guess) return formatText("%g V (estimativa inicial)", voltage);
  if (voltage != across)
    return formatText("%g V (limitada a 36·Vt; no iterado: %g V)", voltage, across);
  return formatText("%g V", voltage);
}

// What each place of v means depends on the form and is fixed by the order in which the stamp
// passed its values to the recorder. A change of that order must be made here and in
// stampedQuantities together, since nothing checks it.
std::string companionText(const CircuitTables& circuit, const SystemRecording& recording,
                          const RecordedSystem& system, const Element& e, const std::string& name,
                          const CompanionRecord& c) {
  const auto& v = c.values;
  const auto& x = system.iterate;
  const char* a = nodeName(circuit, e.a);
  const char* b = nodeName(circuit, e.b);
  const char* n = name.c_str();
  // Point 0 has no point before it, so there the history values are worded as initial conditions.
  const bool pointZero = recording.point == 0;
  const std::string method = methodName(recording.method);
  switch (c.form) {
    case CompanionForm::capacitorBackwardEuler:
      // J runs from b to a, against the conductance, so the capacitor's current is G·v − J. With C
      // = 1e-6, h = 1e-3 and u = 2, G is 0.001 S and J is 0.002 A.
      return formatText(
          "%s: capacitor, Backward Euler: G = C/h = %g S; J = G·u = %g A de %s para %s; u = %g V "
          "(%s)",
          n, v[0], v[1], b, a, v[2],
          pointZero ? "a condição inicial" : "a tensão no ponto anterior");
    case CompanionForm::capacitorTrapezoidal:
      // u puts the past voltage and current into one number, u = v′ + i′/G. With G = 0.002, v′ = 2
      // and i′ = 0.001, u is 2.5 V and J is 0.005 A.
      return formatText(
          "%s: capacitor, trapézios: G = 2·C/h = %g S; J = G·u = %g A de %s para %s; u = %g V "
          "(%s)",
          n, v[0], v[1], b, a, v[2],
          pointZero ? "a condição inicial"
                    : "a tensão atrás de G: a do ponto anterior mais a sua corrente / G");
    case CompanionForm::capacitorGear:
      // With C/h = 0.001, v′ = 2 and v″ = 1, J = 0.001·(4 − 0.5) = 0.0035 A. At a constant voltage
      // J equals 1.5·(C/h)·v, which cancels G·v and leaves no current.
      return formatText(
          "%s: capacitor, Gear: G = 1.5·C/h = %g S; J = (C/h)·(2·v′ − 0.5·v″) = %g A de %s para "
          "%s; v′ = %g V e v″ = %g V nos dois pontos anteriores",
          n, v[0], v[1], b, a, v[2], v[3]);
    case CompanionForm::controlledCapacitorBackwardEuler:
    case CompanionForm::controlledCapacitorTrapezoidal:
    case CompanionForm::controlledCapacitorGear: {
      // Backward Euler keeps the empty factor. v[5] is q′ in all three forms, while v[6] is i′ in
      // the trapezoidal one and q″ in Gear's, so it is read only after the form is known.
      const char* alpha = "";
      std::string past = formatText("q′ = %g C", v[5]);
      if (c.form == CompanionForm::controlledCapacitorTrapezoidal) {
        alpha = "2·";
        past += formatText(", i′ = %g A (a corrente do ponto anterior)", v[6]);
      } else if (c.form == CompanionForm::controlledCapacitorGear) {
        alpha = "1.5·";
        past += formatText(", q″ = %g C", v[6]);
      }
      return formatText(
          "%s: capacitor controlado, %s: G1 = %sk·v_cd/h = %g S entre %s e %s; G2 = %sk·v_ab/h = "
          "%g S de %s para %s, controlada por v(%s) − v(%s); I0 = %g A de %s para %s; "
          "linearizado em v_ab = %g V, v_cd = %g V%s; %s",
          n, method.c_str(), alpha, v[0], a, b, alpha, v[1], a, b, nodeName(circuit, e.c),
          nodeName(circuit, e.d), v[2], a, b, v[3], v[4],
          firstGuess(recording, system) ? " (estimativa inicial)" : "", past.c_str());
    }
    case CompanionForm::inductorBackwardEuler:
      // The inductor has a current variable of its own, and L/h stands in that variable's row,
      // named through e.x. With L = 1e-3, h = 1e-6 and j0 = 0.01, L/h is 1000 ohms and J is 10 V.
      return formatText(
          "%s: indutor, Backward Euler: L/h = %g ohms na linha de %s; J = (L/h)·j0 = %g V; j0 = "
          "%g A (%s)",
          n, v[0], nodeName(circuit, e.x), v[1], v[2],
          pointZero ? "a condição inicial" : "a corrente no ponto anterior");
    case CompanionForm::inductorForwardEuler:
    case CompanionForm::inductorTrapezoidal: {
      const bool forward = c.form == CompanionForm::inductorForwardEuler;
      // In these two forms v[2] is the past voltage and j0 moves to v[3]; in the Backward Euler
      // form v[2] is j0. At point 0 there is no past voltage, so v[2] is not printed.
      std::string voltage = pointZero
                                ? std::string("sem v′ no ponto 0")
                                : formatText("mais v′ = %g V, a tensão no ponto anterior", v[2]);
      return formatText(
          "%s: indutor, %s: %sL/h = %g ohms na linha de %s; J = (%sL/h)·j0 = %g V, %s; j0 = %g A "
          "(%s)",
          n, forward ? "Forward Euler" : "trapézios", forward ? "" : "2·", v[0],
          nodeName(circuit, e.x), forward ? "" : "2·", v[1], voltage.c_str(), v[3],
          pointZero ? "a condição inicial" : "a corrente no ponto anterior");
    }
    case CompanionForm::inductorGear:
      // With L/h = 1000, j′ = 0.01 and j″ = 0.008, J = 1000·(0.02 − 0.004) = 16 V, and the
      // coefficient in the matrix is 1500 ohms.
      return formatText(
          "%s: indutor, Gear: 1.5·L/h = %g ohms na linha de %s; J = (L/h)·(2·j′ − 0.5·j″) = %g "
          "V; j′ = %g A e j″ = %g A nos dois pontos anteriores",
          n, v[0], nodeName(circuit, e.x), v[1], v[2], v[3]);
    case CompanionForm::nodalInductorBackwardEuler:
      // This inductor is stamped as a conductance between its nodes, with no current row. Its J
      // runs from a to b, along the conductance and opposite to a capacitor's. With h = 1e-6 and L
      // = 1e-3, G is 0.001 S.
      return formatText(
          "%s: indutor da análise nodal, Backward Euler: G = h/L = %g S entre %s e %s; J = %g A de "
          "%s para %s (a corrente no ponto anterior)",
          n, v[0], a, b, v[1], a, b);
    case CompanionForm::nodalInductorForwardEuler:
      // Without a conductance the record begins with J, so J is v[0] here and v[1] in the other
      // two forms.
      return formatText(
          "%s: indutor da análise nodal, Forward Euler: sem condutância; J = %g A de %s para %s "
          "(a corrente neste ponto, da tensão do anterior)",
          n, v[0], a, b);
    case CompanionForm::nodalInductorTrapezoidal:
      return formatText(
          "%s: indutor da análise nodal, trapézios%s: G = h/(2·L) = %g S entre %s e %s; J = %g A "
          "de %s para %s (a corrente no ponto anterior mais (h/(2·L))·v′)",
          n, recording.method == GEAR ? " (também sob GEAR)" : "", v[0], a, b, v[1], a, b);
    case CompanionForm::couplingBackwardEuler:
    case CompanionForm::couplingTrapezoidal:
    case CompanionForm::couplingGear: {
      const char* factor = c.form == CompanionForm::couplingTrapezoidal ? "2·"
                           : c.form == CompanionForm::couplingGear      ? "1.5·"
                                                                        : "";
      // For a coupling these two are the numbers of the coupled elements, not nodes, so they go to
      // elementLabel and never to nodeName. The rows of the two currents are e.x and e.y.
      const int first = e.a, second = e.b;
      return formatText(
          "%s: indutância mútua M = %g H entre %s e %s: %sM/h = %g ohms entre as linhas de %s e "
          "%s; Jx = %g V na linha de %s, Jy = %g V na linha de %s",
          n, e.p2, elementLabel(circuit, first).c_str(), elementLabel(circuit, second).c_str(),
          factor, v[0], nodeName(circuit, e.x), nodeName(circuit, e.y), v[1],
          nodeName(circuit, e.x), v[2], nodeName(circuit, e.y));
    }
    case CompanionForm::diode: {
      // The voltage across comes from the iterate that the stamps read, not from the solution of
      // this system. Ground needs no special case, since the iterate is kept from entry 0 on.
      const std::string at =
          junctionText(v[0], x[static_cast<size_t>(e.a)] - x[static_cast<size_t>(e.b)],
                       firstGuess(recording, system));
      // I0 is what makes the line G·v + I0 touch the diode's curve at vd: there G·vd + I0 =
      // Is·(exp(vd/Vt) − 1).
      return formatText(
          "%s: diodo linearizado em vd = %s: G = (Is/Vt)·exp(vd/Vt) = %g S entre %s e %s; I0 = "
          "Is·(exp(vd/Vt) − 1) − G·vd = %g A de %s para %s",
          n, at.c_str(), v[1], a, b, v[2], a, b);
    }
    case CompanionForm::bipolar: {
      // v holds two groups of five, the base-emitter junction in v[0] to v[4] and the
      // base-collector junction in v[5] to v[9], each starting with its voltage. Any type letter
      // other than 'N' is worded as PNP.
      const bool npn = e.y == 'N';
      const double base = x[static_cast<size_t>(e.b)];
      const double collector = x[static_cast<size_t>(e.a)];
      const double emitter = x[static_cast<size_t>(e.c)];
      const bool guess = firstGuess(recording, system);
      // For a PNP the difference is turned round, so that a conducting junction is positive: an
      // emitter at 5 and a base at 4.3 give 0.7. The sign must agree with the recorded voltage, or
      // junctionText would report a limiting.
      const std::string forward = junctionText(v[0], npn ? base - emitter : emitter - base, guess);
      const std::string reverse =
          junctionText(v[5], npn ? base - collector : collector - base, guess);
      return formatText(
          "%s: transistor %s: junção base-emissor em %s: gF = %g S, IF = %g A, alfa·IF = %g A, "
          "alfa·gF = %g S; junção base-coletor em %s: gR = %g S, IR = %g A, alfar·IR = %g A, "
          "alfar·gR = %g S",
          n, npn ? "NPN" : "PNP", forward.c_str(), v[1], v[2], v[3], v[4], reverse.c_str(), v[6],
          v[7], v[8], v[9]);
    }
    case CompanionForm::mosfetCutoff:
    case CompanionForm::mosfetLinear:
    case CompanionForm::mosfetSaturation: {
      // The record carries node numbers as doubles, which hold such integers exactly, so the casts
      // lose nothing. These are the drain and source the stamp used; a drain other than e.a means
      // that the two were exchanged.
      const int drain = static_cast<int>(v[1]);
      const int source = static_cast<int>(v[2]);
      const char* type = e.y == 'N' ? "NMOS" : "PMOS";
      const std::string roles = formatText("dreno efetivo %s, fonte %s%s", nodeName(circuit, drain),
                                           nodeName(circuit, source),
                                           drain == e.a ? "" : " (trocados em relação ao netlist)");
      const std::string gate = firstGuess(recording, system)
                                   ? formatText("vgs = %g V (estimativa inicial)", v[0])
                                   : formatText("vgs = %g V", v[0]);
      // In cutoff only v[0] to v[2] are read, the gate voltage and the two nodes; the currents and
      // conductances from v[3] on belong to the other two regions.
      if (c.form == CompanionForm::mosfetCutoff)
        return formatText("%s: %s em corte (%s ≤ VT = %g V): nada estampado; %s", n, type,
                          gate.c_str(), e.p4, roles.c_str());
      return formatText(
          "%s: %s na região %s, %s: %s, vds = %g V; id = %g A, gm = %g S, gds = %g S, I0 = %g A "
          "de %s para %s",
          n, type, c.form == CompanionForm::mosfetLinear ? "linear" : "de saturação", roles.c_str(),
          gate.c_str(), v[3], v[4], v[5], v[6], v[7], nodeName(circuit, drain),
          nodeName(circuit, source));
    }
    case CompanionForm::switchOn:
      // v[0] is the controlling voltage and v[1] the conductance chosen from it. At exactly vref
      // the switch is off, as the two texts' > and ≤ say.
      return formatText(
          "%s: chave ligada (v_cd = %g V > vref = %g V): G = gon = %g S entre %s e %s", n, v[0],
          e.p3, v[1], a, b);
    case CompanionForm::switchOff:
      return formatText(
          "%s: chave desligada (v_cd = %g V ≤ vref = %g V): G = goff = %g S entre %s e %s", n, v[0],
          e.p3, v[1], a, b);
    case CompanionForm::capacitorOpen:
      return formatText("%s: capacitor aberto no ponto de operação: nada estampado", n);
    case CompanionForm::controlledCapacitorOpen:
      return formatText("%s: capacitor controlado aberto no ponto de operação: nada estampado", n);
    case CompanionForm::inductorShort:
      return formatText(
          "%s: indutor em curto no ponto de operação: incidências ±1 e v(%s) − v(%s) = 0 na linha "
          "de %s",
          n, a, b, nodeName(circuit, e.x));
    case CompanionForm::nodalInductorShort:
      // This current's variable number comes from the record, in v[0], where the ordinary
      // inductor's comes from e.x. The circuit's variable names must reach as far as that number.
      return formatText(
          "%s: indutor da análise nodal em curto no ponto de operação, com uma corrente %s que só "
          "o "
          "sistema do ponto de operação tem: incidências ±1 e v(%s) − v(%s) = 0 na linha dela",
          n, nodeName(circuit, static_cast<int>(v[0])), a, b);
    case CompanionForm::couplingIgnored:
      return formatText("%s: acoplamento sem efeito no ponto de operação: nada estampado", n);
    case CompanionForm::piecewiseResistor: {
      // The segment counts from 1 and must lie in 1..3, as it picks two neighbours of the four
      // points. Segment 2 runs from points[1], at p3, to points[2], at p5.
      const int segment = static_cast<int>(v[3]);
      // Each pointer stands for a pair, voltage then current: from[1] reads the double that
      // follows the one pointed at. The element's fields p1 to p8 must therefore stay adjacent and
      // in this order.
      const double* points[] = {&e.p1, &e.p3, &e.p5, &e.p7};
      const double* from = points[segment - 1];
      const double* to = points[segment];
      return formatText(
          "%s: resistor linear por partes no segmento %d, de (%g V, %g A) a (%g V, %g A), com "
          "v_ab = %g V: G = %g S entre %s e %s; I0 = %g A de %s para %s",
          n, segment, from[0], from[1], to[0], to[1], v[0], v[1], a, b, v[2], a, b);
    }
  }
  // Reached only by a form without a case above; the line is then the bare name.
  return name;
}

}  // namespace

std::string elementLabel(const CircuitTables& circuit, int element) {
  const Element& e = circuit.elements[static_cast<size_t>(element)];
  // strnlen stops at the field's size, so a name that fills it without a terminating zero is still
  // read correctly.
  std::string name(e.name, strnlen(e.name, elementNameSize));
  // Only a C whose line number is 0 gets its transistor's name added; every other element is
  // labelled by its name alone.
  if (circuit.elementLines[static_cast<size_t>(element)] != 0 || letterOf(e) != 'C') return name;
  // Cgd follows its transistor, Cgs follows Cgd.
  for (int back = 1; back <= 2 && element - back >= 1; ++back) {
    // The nearest element is tried first. With a transistor at 5, the capacitor at 6 finds it at
    // back = 1; the one at 7 meets the capacitor at 6 first and finds the transistor at back = 2.
    // If neither is an M, the plain name is returned.
    const Element& owner = circuit.elements[static_cast<size_t>(element - back)];
    if (letterOf(owner) == 'M')
      return name + "(" + std::string(owner.name, strnlen(owner.name, elementNameSize)) + ")";
  }
  return name;
}

// Gives only what is written into the system. Voltages and past values that companionText prints
// from the same record are left out, since no contribution equals them by design.
std::vector<StampedQuantity> stampedQuantities(const CircuitTables& circuit,
                                               const SystemRecording& recording,
                                               const RecordedSystem& system, int element) {
  const Element& e = circuit.elements[static_cast<size_t>(element)];
  const std::string name = elementLabel(circuit, element);
  std::vector<StampedQuantity> q;
  const CompanionRecord* c = companionOf(system, element);
  if (!c) {
    linearQuantities(recording, e, name, q);
    return q;
  }
  const auto& v = c->values;
  // Names a quantity after its element, so that J of C1 reads J(C1) and cannot be mistaken for
  // another element's J.
  const std::string of = "(" + name + ")";
  switch (c->form) {
    case CompanionForm::capacitorBackwardEuler:
      add(q, name + "/h", v[0], false);
      add(q, "J" + of, v[1], true);
      break;
    case CompanionForm::capacitorTrapezoidal:
      add(q, "2·" + name + "/h", v[0], false);
      add(q, "J" + of, v[1], true);
      break;
    case CompanionForm::capacitorGear:
      add(q, "1.5·" + name + "/h", v[0], false);
      add(q, "J" + of, v[1], true);
      break;
    case CompanionForm::controlledCapacitorBackwardEuler:
    case CompanionForm::controlledCapacitorTrapezoidal:
    case CompanionForm::controlledCapacitorGear:
      add(q, "G1" + of, v[0], false);
      add(q, "G2" + of, v[1], false);
      add(q, "I0" + of, v[2], true);
      break;
    case CompanionForm::inductorBackwardEuler:
    case CompanionForm::inductorForwardEuler:
    case CompanionForm::inductorTrapezoidal:
    case CompanionForm::inductorGear: {
      const char* factor = c->form == CompanionForm::inductorTrapezoidal ? "2·"
                           : c->form == CompanionForm::inductorGear      ? "1.5·"
                                                                         : "";
      // The incidence comes before L/h for the same reason as in linearQuantities: a coefficient
      // of exactly 1 then still finds the symbol 1 first.
      add(q, "1", 1, false);
      add(q, factor + name + "/h", v[0], false);
      add(q, "J" + of, v[1], true);
      // Only these two forms add the past voltage to the right-hand side as a term of its own. In
      // the other two v[2] is a past current, already contained in J.
      if (c->form == CompanionForm::inductorForwardEuler ||
          c->form == CompanionForm::inductorTrapezoidal)
        add(q, "v′" + of, v[2], true);
      break;
    }
    case CompanionForm::nodalInductorBackwardEuler:
      add(q, "h/" + name, v[0], false);
      add(q, "J" + of, v[1], true);
      break;
    case CompanionForm::nodalInductorForwardEuler:
      // v[0] is the current here, as this form has no conductance to list.
      add(q, "J" + of, v[0], true);
      break;
    case CompanionForm::nodalInductorTrapezoidal:
      add(q, "h/(2·" + name + ")", v[0], false);
      add(q, "J" + of, v[1], true);
      break;
    case CompanionForm::couplingBackwardEuler:
    case CompanionForm::couplingTrapezoidal:
    case CompanionForm::couplingGear: {
      const char* factor = c->form == CompanionForm::couplingTrapezoidal ? "2·"
                           : c->form == CompanionForm::couplingGear      ? "1.5·"
                                                                         : "";
      // The inner parentheses make "M" + of a std::string first; without them two character
      // pointers would be added, which does not compile. For K1 in the trapezoidal form the symbol
      // is 2·M(K1)/h.
      add(q, factor + ("M" + of) + "/h", v[0], false);
      add(q, "Jx" + of, v[1], true);
      add(q, "Jy" + of, v[2], true);
      break;
    }
    case CompanionForm::diode:
      add(q, "G" + of, v[1], false);
      add(q, "I0" + of, v[2], true);
      break;
    case CompanionForm::bipolar:
      // The four conductances come first, then the four currents. v[0] and v[5] are skipped
      // because they are the junction voltages, which are not stamped.
      add(q, "gF" + of, v[1], false);
      add(q, "alfa·gF" + of, v[4], false);
      add(q, "gR" + of, v[6], false);
      add(q, "alfar·gR" + of, v[9], false);
      add(q, "IF" + of, v[2], true);
      add(q, "alfa·IF" + of, v[3], true);
      add(q, "IR" + of, v[7], true);
      add(q, "alfar·IR" + of, v[8], true);
      break;
    case CompanionForm::mosfetCutoff:
      // A transistor in cutoff stamps nothing, so the list stays empty, as it does for the open
      // capacitors and the ignored coupling below.
      break;
    case CompanionForm::mosfetLinear:
    case CompanionForm::mosfetSaturation:
      // The places before v[5] hold the voltages, the two nodes and id, which the drain-source
      // model takes in only through I0.
      add(q, "gm" + of, v[5], false);
      add(q, "gds" + of, v[6], false);
      add(q, "I0" + of, v[7], true);
      break;
    case CompanionForm::switchOn:
    case CompanionForm::switchOff:
      add(q, "G" + of, v[1], false);
      break;
    case CompanionForm::piecewiseResistor:
      add(q, "G" + of, v[1], false);
      add(q, "I0" + of, v[2], true);
      break;
    case CompanionForm::inductorShort:
    case CompanionForm::nodalInductorShort:
      // A short writes only incidences of ±1; its right-hand side is 0, so there is no source to
      // name.
      add(q, "1", 1, false);
      break;
    case CompanionForm::capacitorOpen:
    case CompanionForm::controlledCapacitorOpen:
    case CompanionForm::couplingIgnored:
      break;
  }
  return q;
}

// Chooses as stampedQuantities does, by whether a record exists and not by the letter, so the line
// and the list of symbols describe the same model.
std::string companionLine(const CircuitTables& circuit, const SystemRecording& recording,
                          const RecordedSystem& system, int element) {
  const Element& e = circuit.elements[static_cast<size_t>(element)];
  const std::string name = elementLabel(circuit, element);
  if (const CompanionRecord* c = companionOf(system, element))
    return companionText(circuit, recording, system, e, name, *c);
  return linearLine(circuit, recording, e, name);
}

std::vector<std::string> companionLines(const CircuitTables& circuit,
                                        const SystemRecording& recording,
                                        const RecordedSystem& system) {
  std::vector<std::string> lines;
  // Elements count from 1 and the vector from 0, so element i has its line at lines[i − 1].
  for (int i = 1; i <= circuit.elementCount; ++i)
    lines.push_back(companionLine(circuit, recording, system, i));
  return lines;
}
