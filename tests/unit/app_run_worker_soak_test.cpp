// A short soak of the desktop program's run path (tools/worker_soak.h): forty runs of the examples
// through one worker, half of them interrupted at drawn time points, each finished table the one
// tranzel-batch writes and each interrupted one its first whole lines. Under the sanitizers the
// leak checker sees, at the end of the process, whatever the runs and their threads failed to
// free; tranzel-worker-soak is the long soak, with the memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/worker_soak.h"

TEST(RunWorker, SoakOfFortyRunsHalfOfThemInterrupted) {
  WorkerSoakOptions options;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TRANZEL_SOURCE_DIR) + "/examples"))
    if (entry.path().extension() == ".net") options.netlists.push_back(entry.path().string());
  std::sort(options.netlists.begin(), options.netlists.end());
  ASSERT_GE(options.netlists.size(), 10u);
  options.batch = TRANZEL_BATCH;
  options.runs = 40;

  const WorkerSoakReport report = soakWorker(options);
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
  EXPECT_EQ(report.finished, 20);
  EXPECT_EQ(report.interrupted, 20);
}
