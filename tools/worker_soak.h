// The soak of the desktop program's run path: many analyses in a row through one RunWorker and
// one program object, as the windows drive them but with a listener of the soak's own, about half
// of them interrupted at a time point drawn from a seeded generator (held there through the run
// options, then stopped as Interromper stops it). A run that finishes must write, byte for byte,
// the table tranzel-batch writes for the same netlist and seed; one that is interrupted must leave
// the rows of that table up to where it stopped, whole lines the plotter reads back, and end its
// log with the interruption. The resident memory is sampled as it goes.
//
// Used by tranzel-worker-soak (the long soak) and by the unit tests (a short one, under the
// sanitizers too).
#pragma once

#include <string>
#include <vector>

struct WorkerSoakOptions {
  std::vector<std::string> netlists;  // read here, analysed in turn
  std::string batch;                  // tranzel-batch, which writes the tables to compare with
  int runs = 500;
  unsigned seed = 1;        // of the interruptions' draw and of the restarts
  int memoryInterval = 50;  // runs between two samples of the resident memory
};

struct MemorySample {
  int runs;  // done when the sample was taken
  long residentKilobytes;
};

struct WorkerSoakReport {
  int finished = 0;
  int interrupted = 0;
  std::vector<std::string> problems;  // one line each, in Portuguese; none when all went well
  std::vector<MemorySample> memory;
};

// Runs the soak in a temporary folder of its own, removed at the end.
WorkerSoakReport soakWorker(const WorkerSoakOptions& options);
