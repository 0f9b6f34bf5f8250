// The order of the analyses and their sections in the log. A netlist with no .OP and no .DC
// makes its transient alone, and logs exactly as a transient always has; the sections of .OP and
// .DC open with a heading, and a transient after them with its own.
#include "analyses/analysis_sequence.h"

#include "analyses/analysis_run.h"
#include "analyses/dc_sweep.h"
#include "analyses/frequency_response.h"
#include "analyses/operating_point_analysis.h"
#include "analyses/transient_analysis.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"

namespace {

// Opens the next section of the log: an empty line between sections, then the heading.
void openSection(const AnalysisRun& run, bool& first, const char* heading) {
  if (!first) logLine(run.log, "%s", "");
  first = false;
  logLine(run.log, "%s", heading);
}

}  // namespace

AnalysesOutcome runAnalyses(const AnalysisRun& run) {
  const CircuitTables& circuit = run.circuit;
  const AnalysisRequests& requests = circuit.requests;
  bool operatingPoint = false, sweep = false, frequencyResponse = false, transient = false;
  switch (run.options.analysis) {
    case AnalysisChoice::asWritten:
      operatingPoint = requests.operatingPoint;
      sweep = requests.sweepCount > 0;
      frequencyResponse = requests.frequencyResponse;
      transient = !circuit.commandLineMissing || (!operatingPoint && !sweep && !frequencyResponse);
      break;
    case AnalysisChoice::operatingPoint:
      operatingPoint = true;
      break;
    case AnalysisChoice::sweep:
      sweep = true;
      break;
    case AnalysisChoice::transient:
      transient = true;
      break;
    case AnalysisChoice::frequencyResponse:
      frequencyResponse = true;
      break;
  }
  AnalysesOutcome outcome;
  outcome.inspected = transient           ? AnalysisChoice::transient
                      : frequencyResponse ? AnalysisChoice::frequencyResponse
                                          : AnalysisChoice::operatingPoint;
  if (sweep && requests.sweepCount == 0) {
    logLine(run.log, "O netlist não tem linha .DC: não há varredura a fazer");
    return outcome;
  }
  bool first = true;
  if (operatingPoint) {
    openSection(run, first, "Análise do ponto de operação");
    // A recorder follows the transient when there is one.
    if (!runOperatingPointAnalysis(run, transient ? nullptr : run.options.recorder)) return outcome;
  }
  if (sweep) {
    openSection(run, first, "Varredura DC");
    if (!runDcSweep(run, outcome.sweepTables)) return outcome;
  }
  if (frequencyResponse) {
    openSection(run, first, "Resposta em frequência");
    // The operating point's systems are recorded once: by .OP when it ran, here when no transient
    // follows.
    SystemRecorder* recorder = operatingPoint || transient ? nullptr : run.options.recorder;
    if (!runFrequencyResponse(run, outcome.frequencyTable, recorder)) return outcome;
  }
  if (transient) {
    if (!first) openSection(run, first, "Análise no tempo");
    if (!runTransientAnalysis(run)) return outcome;
  }
  outcome.success = true;
  return outcome;
}
