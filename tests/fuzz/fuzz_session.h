// What the fuzz targets share: a log that discards its lines, a dialog that answers at once, and
// the writing of an input as a file of the current directory (run_fuzzer.sh runs each target in a
// scratch folder of its own).
#pragma once

#include <cstdio>

#include "app/log.h"
#include "app/parameter_source.h"
#include "app/program.h"

class DiscardingSink : public LogSink {
 public:
  void appendLine(const char*) override {}
};

class ImmediateParameters : public ParameterSource {
 public:
  explicit ImmediateParameters(Program& program) : program(program) {}
  void showAnalysisDialog() override { program.run.parametersApplied = 1; }
  bool processPendingEvents() override { return true; }
  AnalysisDialogTexts readAnalysisDialog() override { return {}; }

 private:
  Program& program;
};

// Writes bytes into a file of the current directory.
inline bool writeFuzzFile(const char* name, const void* bytes, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) return false;
  bool written = fwrite(bytes, 1, size, file) == size;
  return fclose(file) == 0 && written;
}
