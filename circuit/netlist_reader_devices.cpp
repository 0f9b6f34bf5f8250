// The netlist lines of the reactive and semiconductor elements: C, L, X, K, B, N, D, Q, M and S,
// with their optional initial values, markers and parameters, and the two gate capacitors that
// every MOS transistor brings.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/log.h"
#include "app/program.h"
#include "app/text_scanner.h"
#include "circuit/line_readers.h"

namespace {

constexpr int markerSize = 81;  // "IC=", "L=", "W=" markers: at most 80 characters are kept

constexpr double defaultSaturationCurrent = 3.7751345e-14;  // 1 mA at 0.6 V with Vt = 0.025 V
constexpr double defaultThermalVoltage = 0.025;

// C, L, X: <nó+> <nó-> <valor> [IC=<valor inicial>]
bool readStorageElement(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  int count = netlist.scan("%10s%10s%lg%80[IC= ]%lg%*[^\n]", na, nb, &e.p1, marker, &e.p2);
  if (!requireFields(program, e.name, count, 3)) return false;
  logLine(program, "%s %s %s %g (%s) %g", e.name, na, nb, e.p1, marker, e.p2);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  if (e.name[0] == 'X' && e.p1 == 0) {  // its conductance h/L would divide by zero
    logLine(program, "Indutor %s com indutância nula", e.name);
    return false;
  }
  return true;
}

// B<nome> <nó+> <nó-> <controle+> <controle-> <capacitância por volt> [IC=<carga inicial>]
bool readControlledCapacitor(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], marker[markerSize] = "";
  e.p2 = 0;
  int count =
      netlist.scan("%10s%10s%10s%10s%lg%80[IC= ]%lg%*[^\n]", na, nb, nc, nd, &e.p1, marker, &e.p2);
  if (!requireFields(program, e.name, count, 5)) return false;
  logLine(program, "%s %s %s %s %s %g (%s) %g", e.name, na, nb, nc, nd, e.p1, marker, e.p2);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  e.d = nodeIndex(program, nd);
  program.circuit.nonlinearCircuit = 1;
  return true;
}

// N<nome> <nó+> <nó-> and four points v j
bool readPiecewiseResistor(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize];
  int count = netlist.scan("%10s%10s", na, nb);
  if (!requireFields(program, e.name, count, 2)) return false;
  count = netlist.scan("%lg%lg%lg%lg%lg%lg%lg%lg%*[^\n]", &e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6,
                       &e.p7, &e.p8);
  if (count != 8) {
    logLine(program, "Número errado de parâmetros no resistor %s. Lidos %d e deviam ser 8", e.name,
            count);
    return false;
  }
  logLine(program, "%s %s %s %g %g %g %g %g %g %g %g", e.name, na, nb, e.p1, e.p2, e.p3, e.p4, e.p5,
          e.p6, e.p7, e.p8);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  program.circuit.nonlinearCircuit = 1;
  if (e.p1 == e.p3 || e.p3 == e.p5 || e.p5 == e.p7) {  // a segment's slope would divide by zero
    logLine(program, "Resistor %s com dois pontos de mesma tensão", e.name);
    return false;
  }
  return true;
}

// K<nome> <L1> <L2> <coeficiente de acoplamento>; the inductors come before it.
bool readCoupling(Program& program, TextScanner& netlist, int i) {
  CircuitTables& circuit = program.circuit;
  Element& e = circuit.elements[i];
  char first[wordSize], second[wordSize];
  int count = netlist.scan("%10s%10s%lg%*[^\n]", first, second, &e.p1);
  if (!requireFields(program, e.name, count, 3)) return false;
  logLine(program, "%s %s %s %g", e.name, first, second, e.p1);
  e.a = e.b = 0;
  for (int j = 1; j < i; ++j) {
    if (strcmp(circuit.elements[j].name, first) == 0) e.a = j;
    if (strcmp(circuit.elements[j].name, second) == 0) e.b = j;
  }
  if (e.a == 0 || e.b == 0) {
    logLine(program, "Indutor não encontrado.");
    return false;
  }
  // Only an L has the current variable that the coupling writes into.
  for (int j : {e.a, e.b}) {
    if (circuit.elements[j].name[0] != 'L') {
      logLine(program, "Acoplamento %s: o elemento %s não é um indutor L", e.name,
              circuit.elements[j].name);
      return false;
    }
  }
  logLine(program, "(%s está na linha %d, %s está na linha %d)", first, e.a, second, e.b);
  e.p2 = e.p1 * sqrt(circuit.elements[e.a].p1 * circuit.elements[e.b].p1);
  return true;
}

// D<nome> <nó+> <nó-> [<Is> <Vt>]
bool readDiode(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize];
  e.p1 = defaultSaturationCurrent;
  e.p2 = defaultThermalVoltage;
  int count = netlist.scan("%10s%10s%lg%lg%*[^\n]", na, nb, &e.p1, &e.p2);
  if (!requireFields(program, e.name, count, 2)) return false;
  logLine(program, "%s %s %s %g %g", e.name, na, nb, e.p1, e.p2);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  program.circuit.nonlinearCircuit = 1;
  if (e.p2 == 0) {  // the exponent v/Vt would divide by zero
    logLine(program, "Diodo %s com Vt nulo", e.name);
    return false;
  }
  return true;
}

// Q<nome> <noc> <nob> <noe> <tipo> [<alfa> <alfar> <Isbe> <Vtbe> <Isbc> <Vtbc>]
bool readBipolar(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], type[wordSize];
  e.p1 = 0.99;
  e.p2 = 0.5;
  e.p3 = defaultSaturationCurrent;
  e.p4 = defaultThermalVoltage;
  e.p5 = defaultSaturationCurrent;
  e.p6 = defaultThermalVoltage;
  int count = netlist.scan("%10s%10s%10s%10s%lg%lg%lg%lg%lg%lg%*[^\n]", na, nb, nc, type, &e.p1,
                           &e.p2, &e.p3, &e.p4, &e.p5, &e.p6);
  if (!requireFields(program, e.name, count, 4)) return false;
  logLine(program, "%s %s %s %s %s %g %g %g %g %g %g", e.name, na, nb, nc, type, e.p1, e.p2, e.p3,
          e.p4, e.p5, e.p6);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P') {
    logLine(program, "Transistor inválido %s", e.name);
    return false;
  }
  e.y = type[0];
  program.circuit.nonlinearCircuit = 1;
  if (e.p4 == 0 || e.p6 == 0) {  // a junction exponent would divide by zero
    logLine(program, "Transistor %s com Vtbe ou Vtbc nulo", e.name);
    return false;
  }
  return true;
}

// M<nome> <nod> <nog> <nos> <nob> <tipo> [L=<comprimento> W=<largura>] [<K> <VT> <Lambda>]
bool readMosfet(Program& program, TextScanner& netlist, int i) {
  CircuitTables& circuit = program.circuit;
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize], type[wordSize];
  char lengthMarker[markerSize] = "", widthMarker[markerSize] = "";
  e.p1 = 1e-6;
  e.p2 = 1e-6;
  e.p3 = 1e-4;
  e.p4 = 1;
  e.p5 = 0.01;
  // The values are positional: the first after the type is always L, the second always W.
  int count = netlist.scan("%10s%10s%10s%10s%10s%80[L= ]%lg%80[W= ]%lg%lg%lg%lg%*[^\n]", na, nb, nc,
                           nd, type, lengthMarker, &e.p1, widthMarker, &e.p2, &e.p3, &e.p4, &e.p5);
  if (!requireFields(program, e.name, count, 5)) return false;
  logLine(program, "%s %s %s %s %s %s (%s) %g (%s) %g %g %g %g\n", e.name, na, nb, nc, nd, type,
          lengthMarker, e.p1, widthMarker, e.p2, e.p3, e.p4, e.p5);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  e.d = nodeIndex(program, nd);
  type[0] = upper(type[0]);
  if (type[0] != 'N' && type[0] != 'P') {
    logLine(program, "Transistor invalido\n");
    return false;
  }
  e.y = type[0];
  circuit.nonlinearCircuit = 1;
  if (e.p1 == 0) {  // beta = K·W/L would divide by zero
    logLine(program, "Transistor %s com comprimento L nulo", e.name);
    return false;
  }
  if (circuit.elementCount + 2 > maxElements) {
    logLine(program, "Sem memoria para colocar os capacitores\n");
    return false;
  }
  const double mobilityFactor = type[0] == 'N' ? 0.05 : 0.02;
  const double capacitance = e.p2 * e.p1 * e.p3 / mobilityFactor;
  Element& gateDrain = circuit.elements[i + 1];
  snprintf(gateDrain.name, sizeof gateDrain.name, "Cgd");
  gateDrain.a = e.a;
  gateDrain.b = e.b;
  gateDrain.p1 = capacitance;
  gateDrain.p2 = 0;
  Element& gateSource = circuit.elements[i + 2];
  snprintf(gateSource.name, sizeof gateSource.name, "Cgs");
  gateSource.a = e.b;
  gateSource.b = e.c;
  gateSource.p1 = capacitance;
  gateSource.p2 = 0;
  logLine(program, "Cgs=Cgd=%g\n", capacitance);
  circuit.elementCount += 2;
  return true;
}

// S<nome> <no+> <no-> <noctrl+> <noctrl-> [<gon> <goff> <vref>]
bool readSwitch(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  e.p1 = 1;
  e.p2 = 0;
  e.p3 = 1;
  int count = netlist.scan("%10s%10s%10s%10s%lg%lg%lg%*[^\n]", na, nb, nc, nd, &e.p1, &e.p2, &e.p3);
  if (!requireFields(program, e.name, count, 4)) return false;
  logLine(program, "%s %s %s %s %s %g %g %g", e.name, na, nb, nc, nd, e.p1, e.p2, e.p3);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  e.d = nodeIndex(program, nd);
  program.circuit.nonlinearCircuit = 1;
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
