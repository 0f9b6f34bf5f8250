// The exact mode's dense elimination shared among threads: the same table, bit for bit, and the
// same log at every count, the hint that names the sparse mode where the fill went dense, and the
// workers kept from one run to the next of a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "engine/fast_solver.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

std::string benchmarkNetlist(const std::string& file) {
  for (const std::string& path : exampleAndBenchmarkNetlists()) {
    if (path.size() >= file.size() &&
        path.compare(path.size() - file.size(), file.size(), file) == 0)
      return readTextFile(path);
  }
  ADD_FAILURE() << file << " not found";
  return "";
}

struct ThreadedRun {
  bool success;
  std::vector<std::string> log;
  std::string table;
  FastSolver::Statistics solved;
};

ThreadedRun runWithThreads(TestProgram& test, const TempFolder& folder, const std::string& text,
                           int threads) {
  test.options.threads = threads;
  test.log.lines.clear();
  const std::string path = folder.write("circuit.net", text);
  ThreadedRun run;
  run.success = test.analyse(path);
  run.log = test.log.lines;
  run.table = folder.read("circuit.tab");
  run.solved = test->fastSolver.statistics();
  return run;
}

// The CMOS chain written supply first fills in at the first step: from there every system is
// eliminated densely, its later columns shared among the threads asked for. One program runs the
// counts in turn, as the desktop program runs netlist after netlist.
TEST(EngineRun, DenseEliminationGivesTheSameTableAtEveryThreadCount) {
  TempFolder folder;
  const std::string text = withShortSpan(benchmarkNetlist("cmos_chain_trap.net"), 150);
  TestProgram test;
  const ThreadedRun alone = runWithThreads(test, folder, text, 1);
  ASSERT_TRUE(alone.success);
  EXPECT_EQ(alone.solved.sharedDenseBlocks, 0);
  EXPECT_GT(alone.solved.denseEliminations, 0);
  for (int threads : {2, 4, 3, 1, 2}) {
    SCOPED_TRACE(threads);
    const ThreadedRun run = runWithThreads(test, folder, text, threads);
    ASSERT_TRUE(run.success);
    EXPECT_TRUE(run.table == alone.table) << "the tables differ";
    EXPECT_EQ(run.log, alone.log);
    EXPECT_EQ(test->fastSolver.threads(), threads);
    if (threads > 1) {
      EXPECT_GT(run.solved.sharedDenseBlocks, 0);
    }
  }
}

// The dense chain ends with the hint, its share of a full matrix's updates measured; the same
// chain written supply last has a sparse fill and no hint.
TEST(EngineRun, DenseFillEndsWithTheHintOfTheSparseMode) {
  TempFolder folder;
  TestProgram test;
  const ThreadedRun dense =
      runWithThreads(test, folder, withShortSpan(benchmarkNetlist("cmos_chain_trap.net"), 50), 0);
  ASSERT_TRUE(dense.success);
  ASSERT_GE(dense.log.size(), 2u);
  EXPECT_EQ(dense.log[dense.log.size() - 2],
            "Dica: a eliminação ficou densa nesta ordem das variáveis (98% das contas de uma "
            "matriz cheia); o solver esparso costuma ser bem mais rápido neste circuito: Opções "
            "→ Solver esparso (KLU)");
  const ThreadedRun sparse = runWithThreads(
      test, folder, withShortSpan(benchmarkNetlist("cmos_chain_present_trap.net"), 50), 0);
  ASSERT_TRUE(sparse.success);
  for (const std::string& line : sparse.log) EXPECT_NE(line.rfind("Dica: ", 0), 0u) << line;
}

}  // namespace
