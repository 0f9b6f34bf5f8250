// The extra current variables of modified nodal analysis, numbered after the nodes: the branch
// currents of V, E, F, O and L ("j" + name) and the two of H ("jx" and "jy" + name); K takes the
// currents of its two inductors. Then the variable list and the circuit summary are logged.
#pragma once

struct CircuitTables;
struct Log;

// Returns false when the variables exceed the limit (the message has been logged).
bool allocateCurrentVariables(CircuitTables& circuit, Log& log);
