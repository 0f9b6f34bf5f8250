// The replay of a fuzz target's inputs in the test suite (and so under the sanitizers in their
// build): the seeds of tests/fuzz/corpus/<target> and the inputs of
// tests/fuzz/regressions/<target>, the folder where an input that once found a fault is kept with
// its fix. An input passes when it runs to its end without a failed check: a crash, a hang or a
// sanitizer report is the failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using FuzzInput = void (*)(const uint8_t* data, size_t size);

inline std::vector<std::filesystem::path> fuzzInputsOf(const std::string& target) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(TRANZEL_SOURCE_DIR) / "tests/fuzz" / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // In one order everywhere: the fast targets' tables carry over from one input to the next.
  std::sort(files.begin(), files.end());
  return files;
}

// Runs every input of target in a fresh current folder, where the inputs write their files.
inline void replayFuzzInputs(const std::string& target, FuzzInput run, size_t atLeast) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files = fuzzInputsOf(target);
  EXPECT_GE(files.size(), atLeast);
  TempFolder folder;
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    run(bytes.data(), bytes.size());
  }
  fs::current_path(previous);
}
