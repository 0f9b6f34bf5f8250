// The transient analysis of a netlist as the analyses make it: the run driver (engine/run_driver.h)
// with the transient's letter table and, for a transient that starts at its operating point (PO),
// the operating point search as its start.
#pragma once

#include "engine/run_driver.h"

struct AnalysisRun;

// The start of a transient at its operating point: the search from rest (its systems recorded as
// those of point 0 when the run records that point), then the reactive elements' carried state
// set so that point 1 follows from it: a capacitor's voltage behind its trapezoidal conductance
// is its voltage there, a controlled capacitor's last current 0, an X inductor's current the one
// its short carried.
class TransientFromOperatingPoint : public TransientStart {
 public:
  explicit TransientFromOperatingPoint(const TransientRun& transient) : transient(transient) {}
  bool find() override;

 private:
  const TransientRun& transient;
};

// Runs the transient of the circuit into run.tablePath. Returns true when it ended with
// "Terminado com sucesso. Resultados salvos em %s.".
bool runTransientAnalysis(const AnalysisRun& run);
