// What the stamps work on at one assembly: the system they add themselves to, the state of the
// run, which they only read, and the element table, where C, B and X keep the state they carry
// from point to point and K finds its inductors. A stamp is called with the context and the
// number of its element.
//
// Every stamp is a template on `recorded` and `compressed`: the plain copy, the default, writes
// the matrix; the recorded copy, called only while a system is being recorded, writes through a
// recording writer (engine/recording_matrix.h) and describes its companion model to the recorder
// that the context then carries; the compressed copy, the sparse mode's, writes straight into
// the columns KLU factors (engine/compressed_matrix.h), which the context then carries. The
// three make the same additions in the same order.
#pragma once

#include "circuit/circuit_tables.h"

class CompressedMatrix;
class SystemRecorder;
struct RunState;
struct SystemState;

struct StampContext {
  SystemState& system;  // the matrix is added to; the solution vectors are read
  const RunState& run;
  int method;  // the run's integration method, a Method code
  ElementTable& elements;
  SystemRecorder* recorder = nullptr;      // for the recorded copies of the stamps only
  CompressedMatrix* compressed = nullptr;  // for the compressed copies only
};

// Adds element number element to the system. The number travels apart from the context, in a
// register: the stamps' first loads wait for it.
using StampFunction = void (*)(const StampContext& stamp, int element);
