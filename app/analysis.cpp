// The analysis entry: forms the run's file names, reads the netlist, numbers the variables and
// hands the circuit to its analyses.
#include "app/analysis.h"

#include <cstdio>
#include <memory>
#include <string>

#include "analyses/analysis_run.h"
#include "analyses/analysis_sequence.h"
#include "app/program.h"
#include "base/log.h"
#include "base/regular_file.h"
#include "circuit/netlist_reader.h"

namespace {

constexpr size_t maxPathLength = pathSize - 1;

// The table is the netlist's path with the last extension of its file name replaced by ".tab"
// (".tab" appended to a file name without one): aula3.rc.net and aula3.rlc.net keep tables of
// their own, and a dot in a folder name never sends the table into another folder.
std::string tableName(const char* netlistPath) {
  std::string path = netlistPath;
  size_t fileStart = path.rfind('/');
  fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
  const size_t dot = path.rfind('.');
  return path.substr(0, dot != std::string::npos && dot >= fileStart ? dot : path.size()) + ".tab";
}

}  // namespace

std::string netlistFileOf(const char* name) {
  std::string file = name ? name : "";
  if (file.find('.') == std::string::npos) file += ".net";
  return file;
}

bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options) {
  return runAnalysis(program, currentNetlistName, options, program.log, program.parameterSource);
}

RunFileNames runFileNames(const char* currentNetlistName) {
  const std::string name = netlistFileOf(currentNetlistName);
  return {name, tableName(name.c_str())};
}

bool readAnalysedNetlist(Program& program, const char* currentNetlistName, Log& log) {
  AppState& app = program.app;
  logLine(log, "%s", "");
  clearCircuit(program.circuit);

  const RunFileNames files = runFileNames(currentNetlistName);
  const std::string &name = files.netlist, &table = files.table;
  if (name.size() > maxPathLength || table.size() > maxPathLength) {
    logLine(log, "Nome de arquivo muito longo (%zu caracteres; o máximo é %zu): %.200s...",
            name.size(), maxPathLength, name.c_str());
    return false;
  }
  snprintf(app.netlistPath, pathSize, "%s", name.c_str());
  snprintf(app.tablePath, pathSize, "%s", table.c_str());

  // Read whole and closed at once: the reading phase works on the text in memory. No netlist
  // comes near the limit; a file beyond it (a log, a disk image) is not held in memory.
  std::string contents;
  switch (readRegularFile(app.netlistPath, contents, maxNetlistBytes)) {
    case FileRead::read:
      break;
    case FileRead::tooLarge:
      logLine(log, "O netlist %s tem mais de %zu MB: não parece um netlist e não foi lido",
              app.netlistPath, maxNetlistBytes >> 20);
      return false;
    case FileRead::notOpened:
    case FileRead::failed:
      logLine(log, "Arquivo %s inexistente", app.netlistPath);
      return false;
  }
  logLine(log, "Lendo netlist %s:", app.netlistPath);
  return readCircuit(program.circuit, log, std::move(contents));
}

namespace {

AnalysisRun analysisRunOf(Program& program, const RunOptions& options, Log& log,
                          ParameterSource* parameters) {
  return {program.circuit,
          program.system,
          program.run,
          program.fastSolver,
          program.sparseSolver,
          log,
          parameters,
          program.app.tablePath,
          program.app.netlistPath,
          options};
}

}  // namespace

bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options,
                 Log& log, ParameterSource* parameters) {
  RunActiveGuard active(program.app.runActive);
  // Until the time loop starts, no point of this run has been computed.
  program.run.computedPoints = 0;
  program.app.sweepTables.clear();
  program.app.inspected = AnalysisChoice::transient;
  program.app.frequencyTable.clear();
  program.app.frequencyColumn = 0;
  if (!readAnalysedNetlist(program, currentNetlistName, log)) return false;
  const AnalysesOutcome outcome = runAnalyses(analysisRunOf(program, options, log, parameters));
  program.app.sweepTables = outcome.sweepTables;
  program.app.inspected = outcome.inspected;
  program.app.frequencyTable = outcome.frequencyTable;
  // f, then each variable's magnitude and phase (and its parts, with complexParts).
  if (!outcome.frequencyTable.empty())
    program.app.frequencyColumn =
        2 + (options.complexParts ? 4 : 2) * (defaultComparedVariable(program.circuit) - 1);
  return outcome.success;
}

ComparisonResult runComparison(Program& program, const char* netlistName,
                               const ComparisonRequest& request, const RunOptions& options,
                               Log& log, ParameterSource* parameters) {
  RunActiveGuard active(program.app.runActive);
  if (!readAnalysedNetlist(program, netlistName, log)) return {};
  return runComparison(analysisRunOf(program, options, log, parameters), request);
}

ComparisonResult runComparison(Program& program, const char* netlistName,
                               const ComparisonRequest& request, const RunOptions& options) {
  return runComparison(program, netlistName, request, options, program.log,
                       program.parameterSource);
}
bool hasFrequencySweep(const char* netlistName) {
  std::string contents;
  if (readRegularFile(netlistFileOf(netlistName).c_str(), contents, maxNetlistBytes) !=
      FileRead::read)
    return true;
  const auto circuit = std::make_unique<CircuitTables>();
  Log quiet;
  // A netlist that stops its reading: the run says why.
  if (!readCircuit(*circuit, quiet, std::move(contents))) return true;
  return circuit->requests.frequencyResponse != 0;
}

bool comparableVariables(const char* netlistName, ComparableVariables& variables) {
  std::string contents;
  if (readRegularFile(netlistFileOf(netlistName).c_str(), contents, maxNetlistBytes) !=
      FileRead::read)
    return false;
  const auto circuit = std::make_unique<CircuitTables>();
  Log quiet;
  if (!readCircuit(*circuit, quiet, std::move(contents)) || circuit->variableCount < 1)
    return false;
  variables.names.clear();
  for (int v = 1; v <= circuit->variableCount; ++v)
    variables.names.emplace_back(circuit->variableNames[v].data());
  variables.preferred = defaultComparedVariable(*circuit) - 1;
  return true;
}
