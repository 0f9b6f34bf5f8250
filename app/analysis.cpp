// The analysis entry: forms the run's file names, reads the netlist, numbers the variables and
// hands the circuit to its analyses.
#include "app/analysis.h"

#include <cstdio>
#include <string>

#include "analyses/analysis_run.h"
#include "analyses/analysis_sequence.h"
#include "app/program.h"
#include "base/log.h"
#include "base/regular_file.h"
#include "circuit/netlist_reader.h"

namespace {

constexpr size_t maxPathLength = pathSize - 1;
// 2000 element lines take a few hundred kB; the limit leaves room for long comments and titles.
constexpr size_t maxNetlistBytes = 8u << 20;

// The table is named after the netlist, cut at the first '.' of its file-name part: a dot in a
// folder name must not send the table into another folder.
std::string tableName(const char* netlistPath) {
  std::string path = netlistPath;
  size_t fileStart = path.rfind('/');
  fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
  size_t dot = path.find('.', fileStart);
  return path.substr(0, dot) + ".tab";
}

}  // namespace

bool runAnalysis(Program& program, const char* currentNetlistName, const RunOptions& options) {
  return runAnalysis(program, currentNetlistName, options, program.log, program.parameterSource);
}

bool readAnalysedNetlist(Program& program, const char* currentNetlistName, Log& log) {
  AppState& app = program.app;
  logLine(log, "%s", "");
  clearCircuit(program.circuit);

  std::string name = currentNetlistName ? currentNetlistName : "";
  if (name.find('.') == std::string::npos) name += ".net";
  std::string table = tableName(name.c_str());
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
  if (!readAnalysedNetlist(program, currentNetlistName, log)) return false;
  const AnalysesOutcome outcome = runAnalyses(analysisRunOf(program, options, log, parameters));
  program.app.sweepTables = outcome.sweepTables;
  program.app.inspected = outcome.inspected;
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
