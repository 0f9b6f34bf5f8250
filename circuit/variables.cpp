// Numbering of the extra current variables and the variable list.
#include "circuit/variables.h"

#include <cstdio>
#include <cstring>

#include "app/log.h"
#include "app/program.h"

namespace {

bool addCurrent(Program& program, const char* prefix, const Element& e, int* field) {
  CircuitTables& circuit = program.circuit;
  ++circuit.variableCount;
  if (circuit.variableCount > maxVariables) {
    logLine(program, "As correntes extra excederam o número de variáveis permitido (%d)",
            maxVariables);
    return false;
  }
  // Formed apart first: the compiler cannot tell that the element's name and the variable table,
  // both inside the program, never overlap.
  char name[variableNameSize];
  snprintf(name, sizeof name, "%s%s", prefix, e.name);
  memcpy(circuit.variableNames[circuit.variableCount].data(), name, sizeof name);
  *field = circuit.variableCount;
  return true;
}

}  // namespace

bool allocateCurrentVariables(Program& program) {
  CircuitTables& circuit = program.circuit;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    Element& e = circuit.elements[i];
    switch (e.name[0]) {
      case 'V':
      case 'E':
      case 'F':
      case 'O':
      case 'L':
        if (!addCurrent(program, "j", e, &e.x)) return false;
        break;
      case 'H':
        // Both currents are counted before the limit is tested, as one addition of two.
        if (circuit.variableCount + 2 > maxVariables) {
          circuit.variableCount += 2;
          logLine(program, "As correntes extra excederam o número de variáveis permitido (%d)",
                  maxVariables);
          return false;
        }
        addCurrent(program, "jx", e, &e.x);
        addCurrent(program, "jy", e, &e.y);
        break;
      case 'K':
        e.x = circuit.elements[e.a].x;
        e.y = circuit.elements[e.b].x;
        break;
      default:
        break;
    }
  }
  logLine(program, "Variáveis: ");
  for (int v = 0; v <= circuit.variableCount; ++v)
    logLine(program, "%d: %s", v, circuit.variableNames[v].data());
  logLine(program, "O circuito tem %d nós, %d variáveis e %d elementos", circuit.nodeCount,
          circuit.variableCount, circuit.elementCount);
  return true;
}
