// Helpers shared by the tests: a log that keeps its lines, a temporary folder, a parameter source
// that answers the analysis dialog at once, and a whole run of a netlist text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/parameter_source.h"
#include "app/program.h"

class CapturedLog : public LogSink {
 public:
  void appendLine(const char* line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return folder; }
  // Writes contents into the file name (relative to the folder) and returns its full path.
  std::string write(const std::string& name, const std::string& contents) const;
  // The contents of a file of the folder, or "<missing>" when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string folder;
};

// The analysis dialog answered at once with fixed texts; counts how often it was shown.
class FixedParameters : public ParameterSource {
 public:
  FixedParameters(Program& program, AnalysisDialogTexts texts = {})
      : program(program), texts(std::move(texts)) {}
  void showAnalysisDialog() override {
    ++shown;
    program.run.parametersApplied = 1;
  }
  bool processPendingEvents() override { return true; }
  AnalysisDialogTexts readAnalysisDialog() override { return texts; }
  int shown = 0;

 private:
  Program& program;
  AnalysisDialogTexts texts;
};

// A program with a captured log and a dialog that answers at once.
struct TestProgram {
  explicit TestProgram(AnalysisDialogTexts texts = {});
  std::unique_ptr<Program> program;
  CapturedLog log;
  FixedParameters parameters;
  Program& operator*() { return *program; }
  Program* operator->() { return program.get(); }
};

struct RunResult {
  bool success;
  std::vector<std::string> log;  // the lines of the run, its leading empty line included
  std::string table;             // the result table's contents, or "<missing>"
};

// Writes text as circuit.net into folder and analyses it with a fresh program.
RunResult runNetlist(const TempFolder& folder, const std::string& text,
                     AnalysisDialogTexts dialog = {});

// The lines of text, split at line feeds (a final line feed ends the last line).
std::vector<std::string> splitLines(const std::string& text);
