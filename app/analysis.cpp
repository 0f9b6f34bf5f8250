// The analysis entry: forms the run's file names, reads the netlist, numbers the variables and
// hands the circuit to the transient run driver.
#include "app/analysis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/log.h"
#include "app/program.h"
#include "app/text_scanner.h"
#include "circuit/netlist_reader.h"
#include "circuit/variables.h"
#include "engine/run_driver.h"

namespace {

constexpr size_t maxPathLength = pathSize - 1;

// The whole netlist, or false when it is not a regular file that reads without error: a folder
// would read as a circuit of nothing, and the open does not wait, as it would on a named pipe
// until another program wrote into it.
bool readWholeFile(const char* path, std::string& contents) {
  int descriptor = open(path, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return false;
  }
  FILE* file = fdopen(descriptor, "r");
  if (!file) {
    close(descriptor);
    return false;
  }
  bool good = true;
  char block[65536];
  while (good) {
    size_t n = fread(block, 1, sizeof block, file);
    contents.append(block, n);
    if (n < sizeof block) {
      good = !ferror(file);
      break;
    }
  }
  fclose(file);
  return good;
}

// The table is named after the netlist, cut at the first '.' of its file-name part: a dot in a
// folder name must not send the table into another folder.
std::string tableName(const char* netlistPath) {
  std::string path = netlistPath;
  size_t fileStart = path.rfind('/');
  fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
  size_t dot = path.find('.', fileStart);
  return path.substr(0, dot) + ".tab";
}

struct RunActiveGuard {
  bool& flag;
  explicit RunActiveGuard(bool& f) : flag(f) { flag = true; }
  ~RunActiveGuard() { flag = false; }
};

}  // namespace

bool runAnalysis(Program& program, const char* currentNetlistName) {
  CircuitTables& circuit = program.circuit;
  AppState& app = program.app;
  RunActiveGuard active(app.runActive);

  logLine(program, "%s", "");
  circuit.elementCount = 0;
  circuit.variableCount = 0;
  circuit.nodeLimitReached = false;
  snprintf(circuit.variableNames[0].data(), variableNameSize, "0");

  std::string name = currentNetlistName ? currentNetlistName : "";
  if (name.find('.') == std::string::npos) name += ".net";
  std::string table = tableName(name.c_str());
  if (name.size() > maxPathLength || table.size() > maxPathLength) {
    logLine(program, "Nome de arquivo muito longo (%zu caracteres; o máximo é %zu): %.200s...",
            name.size(), maxPathLength, name.c_str());
    return false;
  }
  snprintf(app.netlistPath, pathSize, "%s", name.c_str());
  snprintf(app.tablePath, pathSize, "%s", table.c_str());

  std::string contents;
  if (!readWholeFile(app.netlistPath, contents)) {
    logLine(program, "Arquivo %s inexistente", app.netlistPath);
    return false;
  }
  circuit.commandLineMissing = 1;
  logLine(program, "Lendo netlist %s:", app.netlistPath);
  circuit.nonlinearCircuit = 0;
  TextScanner netlist(std::move(contents));
  netlist.skipLine();  // the title line is never interpreted
  bool read = readNetlist(program, netlist);
  circuit.nodeCount = circuit.variableCount;
  if (!read) return false;
  if (!allocateCurrentVariables(program)) return false;
  return runTransient(program);
}
