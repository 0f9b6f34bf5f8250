// Fuzz target: any bytes as a netlist file, through the whole analysis (reading, variable
// numbering, parameters, the transient run) with a dialog that answers at once and a cap on the
// time points, so that a fuzzed .TRAN line cannot ask for a hundred thousand of them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/analysis.h"
#include "app/program.h"

namespace {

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

// One folder for the whole fuzzing session: the netlist and its table are rewritten each time.
const std::string& workFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tranzel-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    return std::string(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = workFolder() + "/circuito.net";
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);

  auto program = makeProgram();
  DiscardingSink sink;
  ImmediateParameters parameters(*program);
  program->logSink = &sink;
  program->parameterSource = &parameters;
  program->restartSeed = 1;
  program->timePointCap = 20;
  runAnalysis(*program, path.c_str());
  return 0;
}
