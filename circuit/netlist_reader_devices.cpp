// The netlist lines of the reactive and semiconductor elements: C, L, X, K, B, N, D, Q, M and S,
// with their optional initial values, markers and parameters, and the two gate capacitors that
// every MOS transistor brings.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/text_scanner.h"
#include "circuit/circuit_tables.h"
#include "circuit/line_reader.h"

namespace {

constexpr int markerSize = 81;  // "IC=", "L=", "W=" markers: at most 80 characters are kept
// The markers in either case. The MOS values are positional, so both of its markers take L or W:
// a W= written first is read, as the first value, as L (with a warning).
constexpr CharacterSet initialValueMarker("IiCc= ");
constexpr CharacterSet lengthOrWidthMarker("LlWw= ");

constexpr double defaultSaturationCurrent = 3.7751345e-14;  // 1 mA at 0.6 V with Vt = 0.025 V
constexpr double defaultThermalVoltage = 0.025;

Element& elementOf(NetlistLine& line) {
  return line.circuit.elements[line.element];
}

// C, L, X: <nó+> <nó-> <valor> [IC=<valor inicial>]
bool readStorageElement(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  Fields fields(line.netlist);
  fields.word(na).word(nb).quantity(e.p1).run(marker, initialValueMarker).quantity(e.p2);
  if (!fieldsRead(line, fields, {na, nb})) return false;
  echo(line, "%s %s %s %g (%s) %g", e.name, na, nb, e.p1, marker, e.p2);
  bindNodes(line, e);
  // Its conductance h/L would divide by zero.
  if (e.name[0] == 'X' && e.p1 == 0)
    return refuseField(line, &e.p1, "Indutor %s com indutância nula", e.name);
  return true;
}

// B<nome> <nó+> <nó-> <controle+> <controle-> <capacitância por volt> [IC=<carga inicial>]
bool readControlledCapacitor(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  Fields fields(line.netlist);
  fields.word(na)
      .word(nb)
      .word(nc)
      .word(nd)
      .quantity(e.p1)
      .run(marker, initialValueMarker)
      .quantity(e.p2);
  if (!fieldsRead(line, fields, {na, nb, nc, nd})) return false;
  echo(line, "%s %s %s %s %s %g (%s) %g", e.name, na, nb, nc, nd, e.p1, marker, e.p2);
  bindNodes(line, e);
  line.circuit.nonlinearCircuit = 1;
  return true;
}

// N<nome> <nó+> <nó-> and four points v j
bool readPiecewiseResistor(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize];
  Fields nodes(line.netlist);
  nodes.word(na).word(nb);
  if (!fieldsRead(line, nodes, {na, nb})) return false;
  Fields values(line.netlist);
  for (double* p : {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8}) values.quantity(*p);
  if (!takeNumbers(line, values)) return false;
  if (values.count() != 8)
    return refuse(line, "Número errado de parâmetros no resistor %s. Lidos %d e deviam ser 8",
                  e.name, values.count());
  echo(line, "%s %s %s %g %g %g %g %g %g %g %g", e.name, na, nb, e.p1, e.p2, e.p3, e.p4, e.p5, e.p6,
       e.p7, e.p8);
  bindNodes(line, e);
  line.circuit.nonlinearCircuit = 1;
  // A segment's slope would divide by zero.
  if (e.p1 == e.p3 || e.p3 == e.p5 || e.p5 == e.p7)
    return refuseField(line,
                       e.p1 == e.p3   ? &e.p3
                       : e.p3 == e.p5 ? &e.p5
                                      : &e.p7,
                       "Resistor %s com dois pontos de mesma tensão", e.name);
  return true;
}

// K<nome> <L1> <L2> <coeficiente de acoplamento>; the inductors come before it.
bool readCoupling(NetlistLine& line) {
  CircuitTables& circuit = line.circuit;
  Element& e = elementOf(line);
  char first[wordSize], second[wordSize];
  Fields fields(line.netlist);
  fields.word(first).word(second).quantity(e.p1);
  if (!fieldsRead(line, fields)) return false;
  echo(line, "%s %s %s %g", e.name, first, second, e.p1);
  // A coupling beyond 1 is no physical circuit: the run would only grow without bound.
  if (!(std::fabs(e.p1) <= 1))
    return refuseField(line, &e.p1, "Acoplamento inválido em %s: |k| deve ser no máximo 1", e.name);
  e.a = e.b = 0;
  for (int j = 1; j < line.element; ++j) {
    if (strcmp(circuit.elements[j].name, first) == 0) e.a = j;
    if (strcmp(circuit.elements[j].name, second) == 0) e.b = j;
  }
  if (e.a == 0 || e.b == 0)
    return refuseField(line, e.a == 0 ? first : second, "Indutor não encontrado.");
  // Only an L has the current variable that the coupling writes into.
  for (int j : {e.a, e.b}) {
    if (circuit.elements[j].name[0] != 'L')
      return refuseField(line, j == e.a ? first : second,
                         "Acoplamento %s: o elemento %s não é um indutor L", e.name,
                         circuit.elements[j].name);
  }
  logLine(line.log, "(%s está na linha %d, %s está na linha %d)", first, e.a, second, e.b);
  e.p2 = e.p1 * sqrt(circuit.elements[e.a].p1 * circuit.elements[e.b].p1);
  return true;
}

// D<nome> <nó+> <nó-> [<Is> <Vt>]
bool readDiode(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize];
  e.p1 = defaultSaturationCurrent;
  e.p2 = defaultThermalVoltage;
  Fields fields(line.netlist);
  fields.word(na).word(nb).quantity(e.p1).quantity(e.p2);
  if (!fieldsRead(line, fields, {na, nb})) return false;
  echo(line, "%s %s %s %g %g", e.name, na, nb, e.p1, e.p2);
  bindNodes(line, e);
  line.circuit.nonlinearCircuit = 1;
  // The exponent v/Vt would divide by zero.
  if (e.p2 == 0) return refuseField(line, &e.p2, "Diodo %s com Vt nulo", e.name);
  return true;
}

// Q<nome> <noc> <nob> <noe> <tipo> [<alfa> <alfar> <Isbe> <Vtbe> <Isbc> <Vtbc>]
bool readBipolar(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize], nc[wordSize], type[wordSize];
  e.p1 = 0.99;
  e.p2 = 0.5;
  e.p3 = defaultSaturationCurrent;
  e.p4 = defaultThermalVoltage;
  e.p5 = defaultSaturationCurrent;
  e.p6 = defaultThermalVoltage;
  Fields fields(line.netlist);
  fields.word(na).word(nb).word(nc).word(type);
  for (double* p : {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6}) fields.quantity(*p);
  if (!fieldsRead(line, fields, {na, nb, nc})) return false;
  echo(line, "%s %s %s %s %s %g %g %g %g %g %g", e.name, na, nb, nc, type, e.p1, e.p2, e.p3, e.p4,
       e.p5, e.p6);
  bindNodes(line, e);
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P')
    return refuseField(line, type, "Transistor inválido %s", e.name);
  e.y = type[0];
  line.circuit.nonlinearCircuit = 1;
  // A junction exponent would divide by zero.
  if (e.p4 == 0 || e.p6 == 0)
    return refuseField(line, e.p4 == 0 ? &e.p4 : &e.p6, "Transistor %s com Vtbe ou Vtbc nulo",
                       e.name);
  return true;
}

// One of the two gate capacitors of a MOS transistor, between nodes a and b; it has no line.
void addGateCapacitor(CircuitTables& circuit, int i, const char* name, int a, int b,
                      double capacitance) {
  Element& capacitor = circuit.elements[i];
  snprintf(capacitor.name, sizeof capacitor.name, "%s", name);
  capacitor.a = a;
  capacitor.b = b;
  capacitor.p1 = capacitance;
  capacitor.p2 = 0;
  circuit.elementLines[i] = 0;
}

bool holdsLetter(const char* marker, char letter) {
  return strchr(marker, letter) || strchr(marker, upper(letter));
}

// M<nome> <nod> <nog> <nos> <nob> <tipo> [L=<comprimento> W=<largura>] [<K> <VT> <Lambda>]
bool readMosfet(NetlistLine& line) {
  CircuitTables& circuit = line.circuit;
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], type[wordSize];
  char lengthMarker[markerSize] = "", widthMarker[markerSize] = "";
  e.p1 = 1e-6;
  e.p2 = 1e-6;
  e.p3 = 1e-4;
  e.p4 = 1;
  e.p5 = 0.01;
  // The values are positional: the first after the type is always L, the second always W.
  Fields fields(line.netlist);
  fields.word(na)
      .word(nb)
      .word(nc)
      .word(nd)
      .word(type)
      .run(lengthMarker, lengthOrWidthMarker)
      .quantity(e.p1)
      .run(widthMarker, lengthOrWidthMarker)
      .quantity(e.p2)
      .quantity(e.p3)
      .quantity(e.p4)
      .quantity(e.p5);
  if (!fieldsRead(line, fields, {na, nb, nc, nd})) return false;
  if (holdsLetter(lengthMarker, 'w') && firstOfItsKind(line, ReadingWarning::widthFirst))
    warn(line, "Aviso: em %s os valores são lidos na ordem L, W", e.name);
  echo(line, "%s %s %s %s %s %s (%s) %g (%s) %g %g %g %g\n", e.name, na, nb, nc, nd, type,
       lengthMarker, e.p1, widthMarker, e.p2, e.p3, e.p4, e.p5);
  bindNodes(line, e);
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P') return refuseField(line, type, "Transistor invalido\n");
  e.y = type[0];
  circuit.nonlinearCircuit = 1;
  // beta = K·W/L would divide by zero.
  if (e.p1 == 0) return refuseField(line, &e.p1, "Transistor %s com comprimento L nulo", e.name);
  if (circuit.elementCount + 2 > maxElements)
    return refuse(line, "Sem memoria para colocar os capacitores\n");
  const double mobilityFactor = type[0] == 'N' ? 0.05 : 0.02;
  const double capacitance = e.p2 * e.p1 * e.p3 / mobilityFactor;
  addGateCapacitor(circuit, line.element + 1, "Cgd", e.a, e.b, capacitance);
  addGateCapacitor(circuit, line.element + 2, "Cgs", e.b, e.c, capacitance);
  logLine(line.log, "Cgs=Cgd=%g\n", capacitance);
  circuit.elementCount += 2;
  return true;
}

// S<nome> <no+> <no-> <noctrl+> <noctrl-> [<gon> <goff> <vref>]
bool readSwitch(NetlistLine& line) {
  Element& e = elementOf(line);
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  e.p1 = 1;
  e.p2 = 0;
  e.p3 = 1;
  Fields fields(line.netlist);
  fields.word(na).word(nb).word(nc).word(nd).quantity(e.p1).quantity(e.p2).quantity(e.p3);
  if (!fieldsRead(line, fields, {na, nb, nc, nd})) return false;
  echo(line, "%s %s %s %s %s %g %g %g", e.name, na, nb, nc, nd, e.p1, e.p2, e.p3);
  bindNodes(line, e);
  line.circuit.nonlinearCircuit = 1;
  return true;
}

}  // namespace

void addDeviceLineReaders(LineReaderTable& table) {
  table['C'] = table['L'] = table['X'] = readStorageElement;
  table['B'] = readControlledCapacitor;
  table['N'] = readPiecewiseResistor;
  table['K'] = readCoupling;
  table['D'] = readDiode;
  table['Q'] = readBipolar;
  table['M'] = readMosfet;
  table['S'] = readSwitch;
}
