// Helpers shared by the tests.
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/analysis.h"
#include "circuit/netlist_reader.h"

// Gives a test its own folder, a program wired to a captured log and fixed dialog answers, and
// short ways to run or only read a netlist. A whole run writes circuit.net into the folder,
// analyses it, and then collects the log and the table from the same folder. Reading alone works
// on text in memory and hands the program back with its circuit tables. The folder disappears with
// its object, so files must be read before that.
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tranzel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort();
  folder = pattern;
}

TempFolder::~TempFolder() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& contents) const {
  std::string full = folder + "/" + name;
  // Lets name contain subfolders, which an output stream would not create.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << contents;
  return full;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(folder + "/" + name);
}

TestProgram::TestProgram(AnalysisDialogTexts texts)
    : program(makeProgram()), parameters(std::move(texts)) {
  // The program keeps pointers to members of this object, so a TestProgram must stay where it was
  // built while its program is in use.
  program->log.sink = &log;
  program->parameterSource = &parameters;
  options.restartSeed = 12345;
}

bool TestProgram::analyse(const std::string& netlist) {
  return runAnalysis(*program, netlist.c_str(), options);
}

RunResult runNetlist(const TempFolder& folder, const std::string& text,
                     AnalysisDialogTexts dialog) {
  TestProgram test(std::move(dialog));
  std::string path = folder.write("circuit.net", text);
  RunResult result;
  result.success = test.analyse(path);
  result.log = test.log.lines;
  result.table = folder.read("circuit.tab");
  return result;
}

ReadResult readNetlistText(const std::string& text) {
  ReadResult result;
  result.program = makeProgram();
  CapturedLog log;
  result.program->log.sink = &log;
  result.success = readCircuit(result.program->circuit, result.program->log, text);
  // The log is local while the program is returned, so the sink must be cleared or it would point
  // at a dead object.
  result.program->log.sink = nullptr;
  result.log = log.lines;
  return result;
}

std::vector<std::string> echoLines(const ReadResult& read) {
  std::vector<std::string> lines;
  for (const std::string& line : read.log) {
    if (line == "Variáveis: ") break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last line feed still counts as a line: "a\n\nb" gives a, an empty line and b.
  if (!line.empty()) lines.push_back(line);
  return lines;
}
