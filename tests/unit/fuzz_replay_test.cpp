// The fuzz targets' inputs replayed in the test suite (and so under the sanitizers in their
// build): every seed of tests/fuzz/corpus, and every input of tests/fuzz/regressions, the folder
// where an input that once found a fault is kept with its fix (none has yet). An input passes
// when it runs to its end: a crash, a hang or a sanitizer report is the failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/models_input.h"
#include "tests/fuzz/netlist_input.h"
#include "tests/fuzz/plot_loading_input.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

using FuzzInput = void (*)(const uint8_t* data, size_t size);

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(TRANZEL_SOURCE_DIR) / "tests/fuzz" / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// Runs every input of target in a fresh current folder, where the inputs write their files.
void replay(const std::string& target, FuzzInput run, size_t atLeast) {
  const std::vector<fs::path> files = inputsOf(target);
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

}  // namespace

TEST(FuzzReplay, NetlistInputs) {
  replay("netlist", runNetlistInput, 12);
}
TEST(FuzzReplay, PlotLoadingInputs) {
  replay("plot_loading", runPlotLoadingInput, 12);
}
TEST(FuzzReplay, ModelsInputs) {
  replay("models", runModelsInput, 12);
}

std::string seed(const std::string& path) {
  std::ifstream in(fs::path(TRANZEL_SOURCE_DIR) / "tests/fuzz/corpus" / path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// The seeds reach what they were made for, so that mutations start from there: the models seed of
// an example reads its circuit, steps it, loads two curves, zooms and draws; a table seed loads
// its table, a given-scales seed takes its edits and plots two curves.
TEST(FuzzReplay, SeedsReachWhatTheyWereMadeFor) {
  const std::string models = seed("models/rlc_trap");
  ASSERT_FALSE(models.empty());
  TestProgram test;
  runModelsInput(*test, bytesOf(models), models.size());
  const PlotState& plot = test->plot;
  EXPECT_GT(test->circuit.elementCount, 0);
  EXPECT_EQ(test->run.stepIndex, 1);
  EXPECT_EQ(plot.curveCount, 2);
  EXPECT_EQ(plot.curves[1].pointCount, 100);
  EXPECT_EQ(plot.curves[2].pointCount, 200);
  EXPECT_TRUE(test->graph.graphDrawn);
  EXPECT_TRUE(plot.graphReady);
  EXPECT_STREQ(plot.curves[1].yName, "v");
  // The drag from (200, 100) to (400, 300) zoomed into the window the keys had left.
  EXPECT_GT(plot.plotWindow.xMin, 0);
  EXPECT_LT(plot.plotWindow.yMax, 1);

  TempFolder folder;
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  for (const char* name : {"rc", "given_scales"}) {
    SCOPED_TRACE(name);
    const std::string table = seed(std::string("plot_loading/") + name);
    TestProgram loading;
    runPlotLoadingInput(*loading, bytesOf(table), table.size());
    EXPECT_TRUE(loading->plot.graphReady);
    EXPECT_EQ(loading->plot.curves[1].pointCount, 2);
  }
  fs::current_path(previous);
}
