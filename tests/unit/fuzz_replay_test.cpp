// The inputs of the fuzz targets over whole runs, the models and Plotar replayed in the test suite
// (tests/fuzz/fuzz_replay.h); the fast targets replay their own (tests/fuzz/fuzz_target.h).
#include "tests/fuzz/fuzz_replay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/models_input.h"
#include "tests/fuzz/netlist_input.h"
#include "tests/fuzz/plot_loading_input.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

TEST(FuzzReplay, NetlistInputs) {
  replayFuzzInputs("netlist", runNetlistInput, 12);
}
TEST(FuzzReplay, PlotLoadingInputs) {
  replayFuzzInputs("plot_loading", runPlotLoadingInput, 12);
}
TEST(FuzzReplay, ModelsInputs) {
  replayFuzzInputs("models", runModelsInput, 12);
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
