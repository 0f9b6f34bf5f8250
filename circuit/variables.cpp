// Numbering of the extra current variables and the variable list.
#include "circuit/variables.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "circuit/circuit_tables.h"

namespace {

bool addCurrent(CircuitTables& circuit, Log& log, const char* prefix, const Element& e,
                int* field) {
  ++circuit.variableCount;
  if (circuit.variableCount > maxVariables) {
    logLine(log, "As correntes extra excederam o número de variáveis permitido (%d)", maxVariables);
    return false;
  }
  // Formed apart first: the compiler cannot tell that the element's name and the variable table,
  // both in the circuit tables, never overlap.
  char name[variableNameSize];
  snprintf(name, sizeof name, "%s%s", prefix, e.name);
  memcpy(circuit.variableNames[circuit.variableCount].data(), name, sizeof name);
  *field = circuit.variableCount;
  return true;
}

}  // namespace

bool allocateCurrentVariables(CircuitTables& circuit, Log& log) {
  for (int i = 1; i <= circuit.elementCount; ++i) {
    Element& e = circuit.elements[i];
    switch (e.name[0]) {
      case 'V':
      case 'E':
      case 'F':
      case 'O':
      case 'L':
        if (!addCurrent(circuit, log, "j", e, &e.x)) return false;
        break;
      case 'H':
        // Both currents are counted before the limit is tested, as one addition of two.
        if (circuit.variableCount + 2 > maxVariables) {
          circuit.variableCount += 2;
          logLine(log, "As correntes extra excederam o número de variáveis permitido (%d)",
                  maxVariables);
          return false;
        }
        addCurrent(circuit, log, "jx", e, &e.x);
        addCurrent(circuit, log, "jy", e, &e.y);
        break;
      case 'K':
        e.x = circuit.elements[e.a].x;
        e.y = circuit.elements[e.b].x;
        break;
      default:
        break;
    }
  }
  logLine(log, "Variáveis: ");
  for (int v = 0; v <= circuit.variableCount; ++v)
    logLine(log, "%d: %s", v, circuit.variableNames[v].data());
  logLine(log, "O circuito tem %d nós, %d variáveis e %d elementos", circuit.nodeCount,
          circuit.variableCount, circuit.elementCount);
  return true;
}
