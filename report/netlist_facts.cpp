// The reading, with the reader's lines kept.
#include "report/netlist_facts.h"

#include <cstdio>

#include "app/analysis.h"
#include "app/program.h"
#include "base/log.h"

namespace {

class KeptLines : public LogSink {
 public:
  // Appends straight into the caller's vector, which must outlive the sink.
  explicit KeptLines(std::vector<std::string>& lines) : lines(lines) {}
  void appendLine(const char* line) override { lines.emplace_back(line); }

 private:
  std::vector<std::string>& lines;
};

}  // namespace

NetlistFacts readNetlistFacts(Program& program, const std::string& netlist) {
  NetlistFacts facts;
  KeptLines kept(facts.readerLines);
  Log log{&kept};
  // A failed reading doesn't return early: the counts and names below are copied from the tables
  // all the same, so callers must look at read first.
  facts.read = readAnalysedNetlist(program, netlist.c_str(), log);
  const CircuitTables& circuit = program.circuit;
  facts.elementCount = circuit.elementCount;
  facts.nodeCount = circuit.nodeCount;
  // The circuit counts its variables from 1, the facts from 0: variable 1 becomes variables[0].
  for (int v = 1; v <= circuit.variableCount; ++v)
    facts.variables.emplace_back(circuit.variableNames[v].data());
  facts.hasCommandLine = circuit.commandLineMissing == 0;
  facts.parameters = circuit.analysisParameters;
  return facts;
}

std::string transientText(const AnalysisParameters& parameters) {
  const char* methods[] = {"?", "BE", "FE", "TRAP", "GEAR"};
  // The value indexes the names above, whose order must therefore follow the enumeration from BE
  // to GEAR. A method outside that span shows as "?" instead of reading past the array.
  const int method = parameters.method >= BE && parameters.method <= GEAR ? parameters.method : 0;
  char text[96];
  snprintf(text, sizeof text, "%g %g %s %d", parameters.finalTime, parameters.tableStep,
           methods[method], parameters.internalSteps);
  return text;
}
