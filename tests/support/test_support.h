// Helpers shared by the tests: a log that keeps its lines, a temporary folder, a parameter source
// that answers the analysis dialog at once, a whole run of a netlist file, and the reading of a
// netlist text held in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/log.h"
#include "engine/parameter_source.h"
#include "engine/run_options.h"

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

// The analysis dialog answered at once with fixed texts, as if Aplicar were pressed as it shows;
// counts how often it was shown.
class FixedParameters : public ParameterSource {
 public:
  explicit FixedParameters(AnalysisDialogTexts texts = {}) : texts(std::move(texts)) {}
  void showAnalysisDialog() override { ++shown; }
  DialogOutcome processPendingEvents() override { return DialogOutcome::applied; }
  AnalysisDialogTexts readAnalysisDialog() override { return texts; }
  int shown = 0;

 private:
  AnalysisDialogTexts texts;
};

// A program with a captured log, a dialog that answers at once and run options with a fixed
// restart seed.
struct TestProgram {
  explicit TestProgram(AnalysisDialogTexts texts = {});
  std::unique_ptr<Program> program;
  CapturedLog log;
  FixedParameters parameters;
  RunOptions options;
  Program& operator*() { return *program; }
  Program* operator->() { return program.get(); }
  // runAnalysis of the netlist with the options.
  bool analyse(const std::string& netlist);
};

struct RunResult {
  bool success;
  std::vector<std::string> log;  // the lines of the run, its leading empty line included
  std::string table;             // the result table's contents, or "<missing>"
};

// Writes text as circuit.net into folder and analyses it with a fresh program.
RunResult runNetlist(const TempFolder& folder, const std::string& text,
                     AnalysisDialogTexts dialog = {});

// The reading phase over a netlist text in memory (title line first), with a fresh program: the
// log lines of the echo and the variable list, or of the message that stopped the reading.
struct ReadResult {
  bool success;
  std::vector<std::string> log;
  std::unique_ptr<Program> program;  // the circuit tables as read
};
ReadResult readNetlistText(const std::string& text);
// The lines of the element echoes only: those before "Variáveis: " (or all, after an error).
std::vector<std::string> echoLines(const ReadResult& read);

// The lines of text, split at line feeds (a final line feed ends the last line).
std::vector<std::string> splitLines(const std::string& text);
