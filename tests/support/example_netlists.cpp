// Finding, reading and shortening the example and benchmark netlists.
#include "tests/support/example_netlists.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gathers the netlists of two source folders and prepares them for whole-run tests. The paths are
// sorted because a directory is iterated in no fixed order, and a folder that does not exist is
// passed over. The remaining functions work on a path or on netlist text alone: one shortens the
// transient span, one makes a test name, and one tells which table the last analysis leaves.
std::vector<std::string> exampleAndBenchmarkNetlists() {
  std::vector<std::string> paths;
  for (const char* folder : {"examples", "bench/circuits"}) {
    const std::filesystem::path dir = std::filesystem::path(TRANZEL_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() == ".net") paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string withShortSpan(const std::string& netlist, int internalSteps) {
  std::istringstream in(netlist);
  std::string line, out;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '.') {
      double finalTime = 0, tableStep = 0;
      char method[16] = "";
      long internal = 1;
      // Three conversions are enough, because the internal step count may be left out and then
      // stays 1. A dot line without two numbers and a word after its command is kept as it is.
      if (sscanf(line.c_str(), ".%*s %lg %lg %15s %ld", &finalTime, &tableStep, method,
                 &internal) >= 3) {
        char text[128];
        // For 20 internal steps, a table step of 1e-7 and 4 internal steps per row, the final time
        // is 20 * 1e-7 / 4 = 5e-7, or five rows. Seventeen digits let the numbers read back as the
        // same doubles.
        snprintf(text, sizeof text, ".TRAN %.17g %.17g %s %ld",
                 internalSteps * tableStep / internal, tableStep, method, internal);
        line = text;
      }
    }
    out += line + "\n";
  }
  return out;
}

std::string netlistTestName(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  // An example and a benchmark circuit may share a stem (bjt_amp_ac).
  if (std::filesystem::path(path).parent_path().filename() == "circuits") name += "_bench";
  return name;
}

std::string lastTableOf(const std::string& netlist) {
  std::istringstream in(netlist);
  bool transient = false, sweep = false, operatingPoint = false, frequencyResponse = false;
  for (std::string line; std::getline(in, line);) {
    // The carriage return is a separator too, so that a bare .OP in a file with CRLF line ends is
    // still recognised.
    std::string word = line.substr(0, line.find_first_of(" \t\r"));
    for (char& c : word) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (word == ".DC") {
      sweep = true;
    } else if (word == ".OP") {
      operatingPoint = true;
    } else if (word == ".AC") {
      frequencyResponse = true;
    } else if (word == ".TRAN") {
      transient = true;
    }
  }
  // The order of these tests is the precedence: .OP with .DC gives circuit_dc.tab, and a netlist
  // without any of the commands counts as a transient.
  if (transient || (!sweep && !operatingPoint && !frequencyResponse)) return "circuit.tab";
  if (frequencyResponse) return "circuit_ac.tab";
  return sweep ? "circuit_dc.tab" : "circuit_op.tab";
}
