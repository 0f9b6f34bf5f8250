// Soak: one program analyses the same small nonlinear netlist 500 times in a row, as the desktop
// program does run after run, and every run writes the very same table. Whatever a run leaves
// behind in the program-wide tables must not change the next one; in the sanitizer build the leak
// checker, at the end of the process, sees whatever the 500 runs failed to free.
#include <gtest/gtest.h>

#include <string>

#include "app/analysis.h"
#include "app/program.h"
#include "tests/support/test_support.h"
#include "tools/soak_circuit.h"

namespace {

class CountingSink : public LogSink {
 public:
  void appendLine(const char*) override { ++lines; }
  long lines = 0;
};

}  // namespace

TEST(Soak, FiveHundredRunsOfOneProgramWriteTheSameTable) {
  TempFolder folder;
  const std::string netlist = folder.write("soak.net", soakNetlist);
  auto program = makeProgram();
  CountingSink sink;
  program->log.sink = &sink;
  RunOptions options;
  options.restartSeed = soakRestartSeed;

  ASSERT_TRUE(runAnalysis(*program, netlist.c_str(), options));
  const std::string first = folder.read("soak.tab");
  ASSERT_EQ(splitLines(first).size(), 102u);  // the header and 101 points
  const long linesPerRun = sink.lines;
  for (int run = 2; run <= 500; ++run) {
    ASSERT_TRUE(runAnalysis(*program, netlist.c_str(), options)) << "run " << run;
    ASSERT_EQ(folder.read("soak.tab"), first) << "run " << run;
  }
  EXPECT_EQ(sink.lines, 500 * linesPerRun);
}
