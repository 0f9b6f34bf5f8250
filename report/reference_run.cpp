// The reference's reading, its run in a temporary folder, and its rows.
#include "report/reference_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/analysis.h"
#include "base/file_replace.h"
#include "base/regular_file.h"
#include "report/log_reading.h"
#include "report/result_reader.h"

namespace {


// "turma/a.net" gives "a.net"; a path without a slash comes back whole.
std::string fileNamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder of its own under TMPDIR, removed with what the run wrote in it.
class PrivateFolder {
 public:
  // mkdtemp writes the final name over the X's in pattern. path is set only once the folder
  // exists, so after a failure the destructor has nothing to remove.
  bool make() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tranzel-gabarito-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
  // Names are registered before their files exist, so that an early return cleans up too; unlink
  // on a file that was never written merely fails.
  void add(const std::string& name) { files.push_back(path + "/" + name); }
  ~PrivateFolder() {
    if (path.empty()) return;
    for (const std::string& file : files) unlink(file.c_str());
    // rmdir removes only an empty folder: a file the run leaves without its name having been added
    // would keep the folder in place.
    rmdir(path.c_str());
  }
  std::string path;

 private:
  std::vector<std::string> files;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

}  // namespace

// Fills the reference by appending to its variables and isNode, so it should come in with both
// empty. On false, why holds the message for the user and the reference is only partly filled.
bool prepareReference(Program& program, const std::string& netlist,
                      const std::string& variablesText, Reference& reference, std::string& why) {
  reference.netlist = netlist;
  reference.table = runFileNames(netlist.c_str()).table;
  reference.facts = readNetlistFacts(program, netlist);
  const NetlistFacts& facts = reference.facts;
  if (!facts.read) {
    std::vector<std::string_view> lines(facts.readerLines.begin(), facts.readerLines.end());
    std::vector<std::string> messages = lineMessages(lines);
    // lineMessages picks out only warnings and messages tied to a netlist line; for any other
    // failure the reader's last line serves as the reason.
    if (messages.empty() && !lines.empty()) messages.emplace_back(lines.back());
    why = "o gabarito " + netlist + " não pôde ser lido: " + joined(messages);
    return false;
  }
  // With no choice given, every node is compared, each under its own name; the variables after the
  // nodes are left out.
  if (variablesText.empty()) {
    for (int v = 0; v < facts.nodeCount; ++v)
      reference.variables.push_back({facts.variables[v], {facts.variables[v]}});
  } else if (!readVariableChoice(variablesText, reference.variables, why)) {
    return false;
  }
  if (reference.variables.empty()) {
    why = "o gabarito " + netlist + " não tem nós a comparar";
    return false;
  }
  // Each chosen name must exist in the reference, or the whole preparation fails. isNode grows in
  // step with variables, one entry for each.
  for (const ChosenVariable& variable : reference.variables) {
    int index = -1;
    for (size_t v = 0; v < facts.variables.size(); ++v)
      if (facts.variables[v] == variable.name) index = static_cast<int>(v);
    if (index < 0) {
      why = "o gabarito " + netlist + " não tem a variável " + variable.name;
      return false;
    }
    // The nodes come first among the variables: with 3 nodes, indices 0 to 2 are nodes and 3 is
    // not.
    reference.isNode.push_back(index < facts.nodeCount);
  }
  return true;
}

// Expects a reference that prepareReference has accepted, since the chosen variables are looked up
// in the table this run writes.
bool runReference(const std::string& program, Reference& reference, const StopRequest& stop,
                  std::string& why) {
  std::string text;
  if (readRegularFile(reference.netlist.c_str(), text, maxNetlistBytes) != FileRead::read) {
    why = "o gabarito " + reference.netlist + " não pôde ser lido";
    return false;
  }
  PrivateFolder folder;
  if (!folder.make()) {
    why = "não foi possível criar uma pasta temporária para o gabarito";
    return false;
  }
  const std::string name = fileNamePart(runFileNames(reference.netlist.c_str()).netlist);
  // Derived from the bare name, not from the reference's path, so the table is looked for in the
  // temporary folder and not beside the original netlist.
  const std::string table = runFileNames(name.c_str()).table;
  folder.add(name);
  folder.add(table);
  std::string reason;
  if (!replaceFile(folder.path + "/" + name, text, reason)) {
    why = "o gabarito não pôde ser copiado para a pasta temporária: " + reason;
    return false;
  }
  // The seed is fixed so that the restarts repeat from one run of the reference to the next.
  const BatchResult run = runBatchProcess({program, {"--semente", "1", name}, folder.path}, stop);
  // Kept before any check, so that the log is there for a failed run too.
  reference.log = run.output;
  const std::vector<std::string_view> lines = logLines(run.output);
  if (!run.started) {
    why = "tranzel-batch não pôde ser iniciado: " + run.why;
    return false;
  }
  // Tested before the exit status, so that a stopped run is reported as interrupted and not as a
  // failed analysis.
  if (run.stopPassedOn || endsInterrupted(lines)) {
    why = "interrompido durante a análise do gabarito";
    return false;
  }
  if (!run.exited || run.status != 0) {
    why = "a análise do gabarito " + reference.netlist + " falhou: " + joined(failureLines(lines));
    return false;
  }

  ResultReader reader;
  if (!reader.open(folder.path + "/" + table)) {
    why = "a tabela do gabarito não pôde ser lida: " + reader.why();
    return false;
  }
  const std::vector<VariableColumn> columns = findVariables(reference.variables, reader.names());
  // Column 0, the time, is put in front of the chosen ones, hence row[0] for the time and row[k +
  // 1] for variable k below.
  std::vector<int> chosen = {0};
  for (const VariableColumn& column : columns) chosen.push_back(column.column);
  reader.choose(chosen);
  ReferenceCurves& curves = reference.curves;
  curves.values.assign(columns.size(), {});
  std::vector<double> row(chosen.size());
  while (reader.nextRow(row.data())) {
    curves.time.push_back(row[0]);
    for (size_t k = 0; k < columns.size(); ++k) curves.values[k].push_back(row[k + 1]);
  }
  // nextRow returns false both at the table's end and on an error; only this check keeps a table
  // cut short from passing as a complete reference.
  if (reader.failed()) {
    why = "a tabela do gabarito não pôde ser lida: " + reader.why();
    return false;
  }
  // Has to wait for the last row, since the scales and the row-by-row copy are made from all the
  // values.
  completeReference(curves);
  for (const std::vector<double>& values : curves.values)
    reference.prepared.push_back(prepareCurve(curves.time, values));
  return true;
}
