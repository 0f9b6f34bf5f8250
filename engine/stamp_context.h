// What the stamp of one element works on at one assembly: the system it adds itself to, the
// state of the run, which it only reads, and the element table, where C, B and X keep the state
// they carry from point to point and K finds its inductors.
#pragma once

#include "circuit/circuit_tables.h"

struct RunState;
struct SystemState;

struct StampContext {
  SystemState& system;  // the matrix is added to; the solution vectors are read
  const RunState& run;
  int method;  // the run's integration method, a Method code
  ElementTable& elements;
  int number;  // the element being stamped

  Element& element() const { return elements[number]; }
};

// Adds one element to the system.
using StampFunction = void (*)(const StampContext& stamp);
