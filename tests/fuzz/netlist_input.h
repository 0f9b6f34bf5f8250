// Fuzz case of the netlist reader and the whole analysis: any bytes as the netlist file, through
// runAnalysis (reading, variable numbering, parameters, the transient run) with a dialog that
// answers at once and a cap on the time points, so that a fuzzed .TRAN line cannot ask for a
// hundred thousand of them. Writes circuito.net and circuito.tab in the current directory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/analysis.h"
#include "app/program.h"
#include "tests/fuzz/fuzz_session.h"

inline void runNetlistInput(const uint8_t* data, size_t size) {
  if (!writeFuzzFile("circuito.net", data, size)) return;
  onStartProgram([](Program& program) {
    ImmediateParameters parameters;
    program.parameterSource = &parameters;
    RunOptions options;
    options.restartSeed = 1;
    options.timePointCap = 20;
    runAnalysis(program, "circuito.net", options);
  });
}
