// Node lookup over the variable names.
#include "circuit/circuit_tables.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "base/log.h"

// Numbers node names in order of first use by a linear search, with variableCount as the index of
// the last slot taken. clearCircuit has to run before the first lookup, because it names slot 0
// and lowers the limit flag, which nodeIndex only raises.
void clearCircuit(CircuitTables& circuit) {
  circuit.elementCount = 0;
  circuit.variableCount = 0;
  circuit.nodeLimitReached = false;
  snprintf(circuit.variableNames[0].data(), variableNameSize, "0");
}

int nodeIndex(CircuitTables& circuit, Log& log, const char* name) {
  for (int i = 0; i <= circuit.variableCount; ++i)
    if (strcmp(circuit.variableNames[i].data(), name) == 0) return i;
  // Slot 0 is taken by ground, so 100 other names fit and the 101st sets the flag.
  if (circuit.variableCount == maxVariables) {
    logLine(log, "O programa so aceita até %d nós", maxVariables);
    circuit.nodeLimitReached = true;
    return maxVariables;
  }
  ++circuit.variableCount;
  snprintf(circuit.variableNames[circuit.variableCount].data(), variableNameSize, "%s", name);
  return circuit.variableCount;
}

void bindNodes(CircuitTables& circuit, Log& log, Element& element,
               std::initializer_list<const char*> names) {
  int* fields[] = {&element.a, &element.b, &element.c, &element.d};
  assert(names.size() <= 4);
  int i = 0;
  for (const char* name : names) *fields[i++] = nodeIndex(circuit, log, name);
}
