// What the fuzz targets share: a dialog that answers at once, and the writing of an input as a
// file of the current directory (run_fuzzer.sh runs each target in a scratch folder of its own).
// Their programs have no log sink: the lines are dropped.
#pragma once

#include <cstdio>

#include "engine/parameter_source.h"

class ImmediateParameters : public ParameterSource {
 public:
  void showAnalysisDialog() override {}
  DialogOutcome processPendingEvents() override { return DialogOutcome::applied; }
  AnalysisDialogTexts readAnalysisDialog() override { return {}; }
};

// Writes bytes into a file of the current directory.
inline bool writeFuzzFile(const char* name, const void* bytes, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) return false;
  bool written = fwrite(bytes, 1, size, file) == size;
  return fclose(file) == 0 && written;
}
