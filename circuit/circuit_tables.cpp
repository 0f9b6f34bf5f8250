// Node lookup over the variable names.
#include "circuit/circuit_tables.h"

#include <cstdio>
#include <cstring>

#include "app/log.h"
#include "app/program.h"

int nodeIndex(Program& program, const char* name) {
  CircuitTables& circuit = program.circuit;
  for (int i = 0; i <= circuit.variableCount; ++i)
    if (strcmp(circuit.variableNames[i].data(), name) == 0) return i;
  if (circuit.variableCount == maxVariables) {
    logLine(program, "O programa so aceita até %d nós", maxVariables);
    circuit.nodeLimitReached = true;
    return maxVariables;
  }
  ++circuit.variableCount;
  snprintf(circuit.variableNames[circuit.variableCount].data(), variableNameSize, "%s", name);
  return circuit.variableCount;
}
