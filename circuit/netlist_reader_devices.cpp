// The netlist lines of the reactive and semiconductor elements: C, L, X, K, B, N, D, Q, M and S,
// with their optional initial values, markers and parameters, and the two gate capacitors that
// every MOS transistor brings.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/text_scanner.h"
#include "circuit/circuit_tables.h"
#include "circuit/field_counts.h"
#include "circuit/line_reader.h"

namespace {

constexpr int markerSize = 81;  // "IC=", "L=", "W=" markers: at most 80 characters are kept
constexpr CharacterSet initialValueMarker("IC= ");
constexpr CharacterSet lengthMarkerSet("L= ");
constexpr CharacterSet widthMarkerSet("W= ");

constexpr double defaultSaturationCurrent = 3.7751345e-14;  // 1 mA at 0.6 V with Vt = 0.025 V
constexpr double defaultThermalVoltage = 0.025;

// C, L, X: <nó+> <nó-> <valor> [IC=<valor inicial>]
bool readStorageElement(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  const int count = Fields(netlist)
                        .word(na)
                        .word(nb)
                        .number(e.p1)
                        .run(marker, initialValueMarker)
                        .number(e.p2)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %g (%s) %g", e.name, na, nb, e.p1, marker, e.p2);
  bindNodes(circuit, log, e, {na, nb});
  if (e.name[0] == 'X' && e.p1 == 0) {  // its conductance h/L would divide by zero
    logLine(log, "Indutor %s com indutância nula", e.name);
    return false;
  }
  return true;
}

// B<nome> <nó+> <nó-> <controle+> <controle-> <capacitância por volt> [IC=<carga inicial>]
bool readControlledCapacitor(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  const int count = Fields(netlist)
                        .word(na)
                        .word(nb)
                        .word(nc)
                        .word(nd)
                        .number(e.p1)
                        .run(marker, initialValueMarker)
                        .number(e.p2)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s %g (%s) %g", e.name, na, nb, nc, nd, e.p1, marker, e.p2);
  bindNodes(circuit, log, e, {na, nb, nc, nd});
  circuit.nonlinearCircuit = 1;
  return true;
}

// N<nome> <nó+> <nó-> and four points v j
bool readPiecewiseResistor(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize];
  int count = Fields(netlist).word(na).word(nb).count();
  if (!requireFields(log, e, count)) return false;
  count = Fields(netlist)
              .number(e.p1)
              .number(e.p2)
              .number(e.p3)
              .number(e.p4)
              .number(e.p5)
              .number(e.p6)
              .number(e.p7)
              .number(e.p8)
              .skipRestOfLine()
              .count();
  if (count != 8) {
    logLine(log, "Número errado de parâmetros no resistor %s. Lidos %d e deviam ser 8", e.name,
            count);
    return false;
  }
  logLine(log, "%s %s %s %g %g %g %g %g %g %g %g", e.name, na, nb, e.p1, e.p2, e.p3, e.p4, e.p5,
          e.p6, e.p7, e.p8);
  bindNodes(circuit, log, e, {na, nb});
  circuit.nonlinearCircuit = 1;
  if (e.p1 == e.p3 || e.p3 == e.p5 || e.p5 == e.p7) {  // a segment's slope would divide by zero
    logLine(log, "Resistor %s com dois pontos de mesma tensão", e.name);
    return false;
  }
  return true;
}

// K<nome> <L1> <L2> <coeficiente de acoplamento>; the inductors come before it.
bool readCoupling(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char first[wordSize], second[wordSize];
  const int count = Fields(netlist).word(first).word(second).number(e.p1).skipRestOfLine().count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %g", e.name, first, second, e.p1);
  e.a = e.b = 0;
  for (int j = 1; j < i; ++j) {
    if (strcmp(circuit.elements[j].name, first) == 0) e.a = j;
    if (strcmp(circuit.elements[j].name, second) == 0) e.b = j;
  }
  if (e.a == 0 || e.b == 0) {
    logLine(log, "Indutor não encontrado.");
    return false;
  }
  // Only an L has the current variable that the coupling writes into.
  for (int j : {e.a, e.b}) {
    if (circuit.elements[j].name[0] != 'L') {
      logLine(log, "Acoplamento %s: o elemento %s não é um indutor L", e.name,
              circuit.elements[j].name);
      return false;
    }
  }
  logLine(log, "(%s está na linha %d, %s está na linha %d)", first, e.a, second, e.b);
  e.p2 = e.p1 * sqrt(circuit.elements[e.a].p1 * circuit.elements[e.b].p1);
  return true;
}

// D<nome> <nó+> <nó-> [<Is> <Vt>]
bool readDiode(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize];
  e.p1 = defaultSaturationCurrent;
  e.p2 = defaultThermalVoltage;
  const int count =
      Fields(netlist).word(na).word(nb).number(e.p1).number(e.p2).skipRestOfLine().count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %g %g", e.name, na, nb, e.p1, e.p2);
  bindNodes(circuit, log, e, {na, nb});
  circuit.nonlinearCircuit = 1;
  if (e.p2 == 0) {  // the exponent v/Vt would divide by zero
    logLine(log, "Diodo %s com Vt nulo", e.name);
    return false;
  }
  return true;
}

// Q<nome> <noc> <nob> <noe> <tipo> [<alfa> <alfar> <Isbe> <Vtbe> <Isbc> <Vtbc>]
bool readBipolar(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], type[wordSize];
  e.p1 = 0.99;
  e.p2 = 0.5;
  e.p3 = defaultSaturationCurrent;
  e.p4 = defaultThermalVoltage;
  e.p5 = defaultSaturationCurrent;
  e.p6 = defaultThermalVoltage;
  const int count = Fields(netlist)
                        .word(na)
                        .word(nb)
                        .word(nc)
                        .word(type)
                        .number(e.p1)
                        .number(e.p2)
                        .number(e.p3)
                        .number(e.p4)
                        .number(e.p5)
                        .number(e.p6)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s %g %g %g %g %g %g", e.name, na, nb, nc, type, e.p1, e.p2, e.p3, e.p4,
          e.p5, e.p6);
  bindNodes(circuit, log, e, {na, nb, nc});
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P') {
    logLine(log, "Transistor inválido %s", e.name);
    return false;
  }
  e.y = type[0];
  circuit.nonlinearCircuit = 1;
  if (e.p4 == 0 || e.p6 == 0) {  // a junction exponent would divide by zero
    logLine(log, "Transistor %s com Vtbe ou Vtbc nulo", e.name);
    return false;
  }
  return true;
}

// One of the two gate capacitors of a MOS transistor, between nodes a and b.
void addGateCapacitor(Element& capacitor, const char* name, int a, int b, double capacitance) {
  snprintf(capacitor.name, sizeof capacitor.name, "%s", name);
  capacitor.a = a;
  capacitor.b = b;
  capacitor.p1 = capacitance;
  capacitor.p2 = 0;
}

// M<nome> <nod> <nog> <nos> <nob> <tipo> [L=<comprimento> W=<largura>] [<K> <VT> <Lambda>]
bool readMosfet(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], type[wordSize];
  char lengthMarker[markerSize] = "", widthMarker[markerSize] = "";
  e.p1 = 1e-6;
  e.p2 = 1e-6;
  e.p3 = 1e-4;
  e.p4 = 1;
  e.p5 = 0.01;
  // The values are positional: the first after the type is always L, the second always W.
  const int count = Fields(netlist)
                        .word(na)
                        .word(nb)
                        .word(nc)
                        .word(nd)
                        .word(type)
                        .run(lengthMarker, lengthMarkerSet)
                        .number(e.p1)
                        .run(widthMarker, widthMarkerSet)
                        .number(e.p2)
                        .number(e.p3)
                        .number(e.p4)
                        .number(e.p5)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s %s (%s) %g (%s) %g %g %g %g\n", e.name, na, nb, nc, nd, type,
          lengthMarker, e.p1, widthMarker, e.p2, e.p3, e.p4, e.p5);
  bindNodes(circuit, log, e, {na, nb, nc, nd});
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P') {
    logLine(log, "Transistor invalido\n");
    return false;
  }
  e.y = type[0];
  circuit.nonlinearCircuit = 1;
  if (e.p1 == 0) {  // beta = K·W/L would divide by zero
    logLine(log, "Transistor %s com comprimento L nulo", e.name);
    return false;
  }
  if (circuit.elementCount + 2 > maxElements) {
    logLine(log, "Sem memoria para colocar os capacitores\n");
    return false;
  }
  const double mobilityFactor = type[0] == 'N' ? 0.05 : 0.02;
  const double capacitance = e.p2 * e.p1 * e.p3 / mobilityFactor;
  addGateCapacitor(circuit.elements[i + 1], "Cgd", e.a, e.b, capacitance);
  addGateCapacitor(circuit.elements[i + 2], "Cgs", e.b, e.c, capacitance);
  logLine(log, "Cgs=Cgd=%g\n", capacitance);
  circuit.elementCount += 2;
  return true;
}

// S<nome> <no+> <no-> <noctrl+> <noctrl-> [<gon> <goff> <vref>]
bool readSwitch(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  e.p1 = 1;
  e.p2 = 0;
  e.p3 = 1;
  const int count = Fields(netlist)
                        .word(na)
                        .word(nb)
                        .word(nc)
                        .word(nd)
                        .number(e.p1)
                        .number(e.p2)
                        .number(e.p3)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s %g %g %g", e.name, na, nb, nc, nd, e.p1, e.p2, e.p3);
  bindNodes(circuit, log, e, {na, nb, nc, nd});
  circuit.nonlinearCircuit = 1;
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
