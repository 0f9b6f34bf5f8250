// The sparse mode against the reference elimination: the systems of every example and benchmark
// circuit solved by both within 1e-9 of their largest component, whole runs whose tables agree
// to the sixth significant digit, the singular circuits reported with the reference's messages,
// and the log line that names the solver. And how KLU's work is shared out: one analysis per
// pattern, a refactorisation per system, a new factorisation on trouble, the reference beyond.
#include "engine/sparse_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/compressed_matrix.h"
#include "engine/reference_solver.h"
#include "engine/run_driver.h"
#include "engine/solve_system.h"
#include "engine/system.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<double>>;

const char solverLine[] = "Solver: esparso (KLU)";

// Fewer steps under the sanitizers, which check memory rather than accuracy and run many times
// slower.
#ifdef TRANZEL_SANITIZE
constexpr int shortSpan = 300;
#else
constexpr int shortSpan = 2000;
#endif

uint64_t bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

// Writes rows of the augmented system (the right-hand side last) as an assembly does: every entry
// but +0 is written, so that −0 stands for an entry the stamps marked and left at zero. Ground's
// row and column are written too, as stamps write them.
template <class Matrix>
void writeRows(Matrix& m, const Rows& rows) {
  const int n = static_cast<int>(rows.size());
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) {
      const double v = rows[r - 1][c - 1];
      if (bits(v) != 0) m.entry(r, c) += v;
    }
    m.entry(r, 0) += 1;
    m.entry(0, r) += 1;
  }
}

// Fills the matrix as an assembly does.
void assemble(SystemMatrix& m, const Rows& rows) {
  m.clear(static_cast<int>(rows.size()));
  writeRows(m, rows);
}

// The same through the sparse mode's own writer, straight into the columns of the pattern.
void assembleCompressed(CompressedMatrix& c, SystemMatrix& dense, const Rows& rows) {
  c.clear(static_cast<int>(rows.size()), dense);
  writeRows(c, rows);
}

struct Solved {
  int status;
  SingularPivot singular;
  std::vector<double> solution;
};

Solved solveWith(SystemMatrix& m, SparseSolver* sparse) {
  Solved out{};
  out.status = sparse ? sparse->solve(m, out.singular) : solveSystemReference(m, out.singular);
  for (int r = 1; r <= m.variableCount(); ++r) out.solution.push_back(m[r][m.variableCount() + 1]);
  return out;
}

// The system of rows solved by the sparse solver and, from the same assembly, by the reference.
struct Both {
  Solved sparse, reference;
};

Both solveBoth(TestProgram& test, const Rows& rows) {
  SystemMatrix& m = test->system.systemMatrix;
  assemble(m, rows);
  auto copy = std::make_unique<SystemMatrix>(m);
  Both out;
  out.sparse = solveWith(m, &test->sparseSolver);
  out.reference = solveWith(*copy, nullptr);
  return out;
}

// The system of rows assembled into the sparse solver's compressed columns and solved there, and
// from a dense assembly by the reference.
Both solveBothCompressed(TestProgram& test, const Rows& rows) {
  SystemMatrix& m = test->system.systemMatrix;
  assembleCompressed(test->sparseSolver.compressedMatrix(), m, rows);
  auto copy = std::make_unique<SystemMatrix>();
  assemble(*copy, rows);
  Both out;
  out.sparse.status = test->sparseSolver.solveCompressed(m, out.sparse.singular);
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    out.sparse.solution.push_back(m[r][static_cast<int>(rows.size()) + 1]);
  out.reference = solveWith(*copy, nullptr);
  return out;
}

// Each component within 1e-9 of the reference's largest one.
void expectClose(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  double largest = 0;
  for (double x : expected) largest = std::max(largest, std::fabs(x));
  for (size_t r = 0; r < expected.size(); ++r)
    EXPECT_LE(std::fabs(actual[r] - expected[r]), 1e-9 * largest) << "variable " << r + 1;
}

// The counts these tests follow; the solver's statistics hold more.
struct Counts {
  long long solves, analyses, factorisations, refactorisations, referenceSolves;
};

void expectCounts(const SparseSolver& solver, const Counts& expected) {
  const SparseSolver::Statistics& c = solver.statistics();
  EXPECT_EQ(c.solves, expected.solves);
  EXPECT_EQ(c.analyses, expected.analyses);
  EXPECT_EQ(c.factorisations, expected.factorisations);
  EXPECT_EQ(c.refactorisations, expected.refactorisations);
  EXPECT_EQ(c.referenceSolves, expected.referenceSolves);
}

// A pattern is analysed once: new values, a right-hand side written elsewhere and ground's row
// and column leave it alone; an entry more, or another size, is a new pattern, and an entry
// fewer a zero of the pattern there is; a new run analyses afresh.
TEST(SparseSolver, AnalysesEachPatternOnceAndRefactorsItsSystems) {
  TestProgram test;
  SparseSolver& solver = test->sparseSolver;
  const Rows first = {{4, -1, 0, 1}, {-1, 4, -1, 0}, {0, -1, 4, 2}};
  const Rows newValues = {{5, -2, 0, 0}, {-2, 3, -1, 7}, {0, -1, 6, 0}};
  const Rows entryMore = {{5, -2, 1, 0}, {-2, 3, -1, 7}, {0, -1, 6, 0}};
  const Rows larger = {{2, 0, 0, 0, 1}, {0, 2, 0, 0, 1}, {0, 0, 2, 0, 1}, {0, 0, 0, 2, 1}};
  struct Step {
    const Rows* rows;
    Counts after;
  } steps[] = {
      {&first, {1, 1, 1, 0, 0}},     {&newValues, {2, 1, 1, 1, 0}}, {&first, {3, 1, 1, 2, 0}},
      {&entryMore, {4, 2, 2, 2, 0}}, {&entryMore, {5, 2, 2, 3, 0}}, {&first, {6, 2, 2, 4, 0}},
      {&larger, {7, 3, 3, 4, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after.solves);
    const Both solved = solveBoth(test, *step.rows);
    ASSERT_EQ(solved.sparse.status, 0);
    expectClose(solved.sparse.solution, solved.reference.solution);
    expectCounts(solver, step.after);
  }
  solver.startRun();
  expectCounts(solver, {0, 0, 0, 0, 0});
  solveBoth(test, larger);
  expectCounts(solver, {1, 1, 1, 0, 0});
}

// The sparse mode's stamps write into the columns of the analysed pattern. An entry outside it
// (every entry of a run's first system, then an entry more) goes to the dense matrix with the
// rest, and the pattern that holds both is analysed; an entry fewer is a zero of the pattern. A
// system assembled densely between them (a recorded point), and one the reference eliminated in
// place, leave nothing in the dense matrix for the next entries outside the pattern to add to.
TEST(SparseSolver, CompressedAssembliesAnalyseOnlyWhenAnEntryFallsOutsideThePattern) {
  TestProgram test;
  SparseSolver& solver = test->sparseSolver;
  const Rows first = {{4, -1, 0, 0, 1}, {-1, 4, -1, 0, 0}, {0, -1, 4, -1, 2}, {0, 0, -1, 4, 3}};
  const Rows newValues = {{5, -2, 0, 0, 0}, {-2, 3, -1, 0, 7}, {0, -1, 6, -2, 0}, {0, 0, -2, 5, 1}};
  const Rows entryMore = {{5, -2, 0, 1, 0}, {-2, 3, -1, 0, 7}, {0, -1, 6, -2, 0}, {0, 0, -2, 5, 1}};
  // Rows 3 and 4 alike: singular to KLU and to the reference.
  const Rows singular = {{4, -1, 0, 0, 1}, {-1, 4, -1, 0, 0}, {1, -1, 4, -1, 2}, {1, -1, 4, -1, 3}};
  const Rows entryOutside = {
      {4, -1, 0, 0, 1}, {-1, 4, -1, 2, 0}, {0, -1, 4, -1, 2}, {0, 0, -1, 4, 3}};
  struct Step {
    const Rows* rows;
    bool dense;
    Counts after;
  } steps[] = {
      {&first, false, {1, 1, 1, 0, 0}},        {&newValues, false, {2, 1, 1, 1, 0}},
      {&entryMore, false, {3, 2, 2, 1, 0}},    {&first, false, {4, 2, 2, 2, 0}},
      {&newValues, true, {5, 2, 2, 3, 0}},     {&singular, false, {6, 3, 3, 3, 1}},
      {&entryOutside, false, {7, 4, 4, 3, 1}}, {&newValues, false, {8, 4, 4, 4, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after.solves);
    const Both solved =
        step.dense ? solveBoth(test, *step.rows) : solveBothCompressed(test, *step.rows);
    ASSERT_EQ(solved.sparse.status, solved.reference.status);
    if (solved.reference.status == 0)
      expectClose(solved.sparse.solution, solved.reference.solution);
    expectCounts(solver, step.after);
  }
}

// Counts the allocations KLU makes, through SuiteSparse's allocation hooks, while it lives.
class CountedAllocations {
 public:
  CountedAllocations() : saved(SuiteSparse_config) {
    count = 0;
    SuiteSparse_config.malloc_func = [](size_t size) {
      ++count;
      return malloc(size);
    };
    SuiteSparse_config.calloc_func = [](size_t items, size_t size) {
      ++count;
      return calloc(items, size);
    };
    SuiteSparse_config.realloc_func = [](void* block, size_t size) {
      ++count;
      return realloc(block, size);
    };
  }
  ~CountedAllocations() { SuiteSparse_config = saved; }
  static inline int count;

 private:
  SuiteSparse_config_struct saved;
};

// Once a pattern is analysed and factored, systems of new values are refactored and solved in
// the memory KLU already has; only a new factorisation allocates again.
TEST(SparseSolver, RefactorisationsAllocateNothing) {
  TestProgram test;
  CountedAllocations allocations;
  auto ladder = [](double g) {
    Rows rows(20, std::vector<double>(21, 0.0));
    for (int r = 0; r < 20; ++r) {
      rows[r][r] = 2 * g + 1;
      if (r > 0) rows[r][r - 1] = -g;
      if (r < 19) rows[r][r + 1] = -g;
      rows[r][20] = r % 3;
    }
    return rows;
  };
  solveBoth(test, ladder(1));
  EXPECT_GT(CountedAllocations::count, 0);
  CountedAllocations::count = 0;
  for (int k = 0; k < 50; ++k) {
    const Both solved = solveBoth(test, ladder(1 + 0.1 * k));
    ASSERT_EQ(solved.sparse.status, 0);
  }
  EXPECT_EQ(CountedAllocations::count, 0);
  expectCounts(test->sparseSolver, {51, 1, 1, 50, 0});
  // The pivots of ladders of 1 to 5.9 S stay within a factor of ten of the first ones: the
  // growth is measured once, after the factorisation (the condition estimate every time).
  EXPECT_EQ(test->sparseSolver.statistics().growthChecks, 1);
  // A zero where a pivot was: the new factorisation allocates its factors.
  Rows stale = ladder(1);
  stale[0][0] = -0.0;
  solveBoth(test, stale);
  EXPECT_EQ(test->sparseSolver.statistics().factorisations, 2);
  EXPECT_GT(CountedAllocations::count, 0);
}

// Pivots chosen for one system can be wrong for the next: a zero where a pivot was, or a pivot
// grown tiny beside its column. The refactorisation is caught and the system factored anew,
// and the result is still KLU's own.
TEST(SparseSolver, RefactorisationInTroubleIsFactoredAnew) {
  const Rows diagonal = {{2, 1, 3}, {1, 2, 3}};
  struct Case {
    const char* what;
    Rows next;
  } cases[] = {
      {"a zero pivot", {{-0.0, 1, 1}, {1, -0.0, 2}}},
      {"a tiny pivot, and growth", {{1e-10, 1, 1}, {1, 1e-10, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram test;
    solveBoth(test, diagonal);
    const Both solved = solveBoth(test, c.next);
    ASSERT_EQ(solved.sparse.status, 0);
    expectClose(solved.sparse.solution, solved.reference.solution);
    expectCounts(test->sparseSolver, {2, 1, 2, 1, 0});
  }
}

// A refactorisation scales no row, yet its condition estimate is of the rows scaled to their
// largest entries, as a factorisation's: rows a millionfold apart are no trouble (their pivots
// unscaled are 1e-12 apart).
TEST(SparseSolver, RefactorisationOfRowsOfOtherScalesIsTrusted) {
  TestProgram test;
  solveBoth(test, {{2, 1, 3}, {1, 2, 3}});
  const Both solved = solveBoth(test, {{2e6, 1e6, 3e6}, {1e-6, 2e-6, 3e-6}});
  ASSERT_EQ(solved.sparse.status, 0);
  expectClose(solved.sparse.solution, solved.reference.solution);
  expectCounts(test->sparseSolver, {2, 1, 1, 1, 0});
}

// After a refactorisation the condition and growth are measured again only when a pivot bound
// moved tenfold, or when the estimate last measured lay within a hundredfold of the threshold.
TEST(SparseSolver, RefactorisationsAreMeasuredWhenTheirPivotsMove) {
  TestProgram test;
  struct Step {
    Rows rows;
    long long measured;
  } steps[] = {
      {{{2, 1, 3}, {1, 2, 3}}, 1},          // the factorisation
      {{{2.5, 1, 3}, {1, 2.5, 3}}, 1},      // pivots within tenfold
      {{{2, 1, 3}, {1, 2000, 3}}, 2},       // the largest a thousandfold
      {{{1, 1, 2}, {1, 1 + 1e-10, 3}}, 3},  // the smallest, to an estimate of 1e-10
      {{{1, 1, 2}, {1, 1 + 2e-10, 3}}, 4},  // within tenfold, but near the threshold
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.measured);
    const Both solved = solveBoth(test, step.rows);
    ASSERT_EQ(solved.sparse.status, 0);
    expectClose(solved.sparse.solution, solved.reference.solution);
    EXPECT_EQ(test->sparseSolver.statistics().growthChecks, step.measured);
  }
  expectCounts(test->sparseSolver, {5, 1, 1, 4, 0});
}

// The pivots a factorisation measures are those of the rows it chose them from: here the second
// row gives the first pivot, 0.002, and the first row, a thousand times larger, the second. A
// refactorisation whose pivots are near those is not measured again; one whose pivots are 1 and
// 1, near those of the rows taken the other way round, is, and its estimate of 1e-12 sends it to
// the reference.
TEST(SparseSolver, RefactorisationsCompareThePivotsOfTheRowsTheyCameFrom) {
  const Rows first = {{1e-3, 1e3, 1}, {0.002, 1, 2}};
  struct Case {
    const char* what;
    Rows next;
    long long growthChecks, referenceSolves;
  } cases[] = {
      {"pivots near the first ones", {{2e-3, 1.5e3, 1}, {0.003, 1, 2}}, 1, 0},
      {"pivots moved, ill-conditioned", {{1e12, 1e12 + 1, 1}, {1, 1, 2}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram test;
    solveBoth(test, first);
    const Both solved = solveBoth(test, c.next);
    ASSERT_EQ(solved.sparse.status, solved.reference.status);
    expectCounts(test->sparseSolver, {2, 1, 1 + c.referenceSolves, 1, c.referenceSolves});
    EXPECT_EQ(test->sparseSolver.statistics().growthChecks, c.growthChecks);
    if (c.referenceSolves > 0) {
      for (size_t r = 0; r < solved.reference.solution.size(); ++r)
        EXPECT_EQ(bits(solved.sparse.solution[r]), bits(solved.reference.solution[r]));
    } else {
      expectClose(solved.sparse.solution, solved.reference.solution);
    }
  }
}

// What KLU cannot be trusted with even after a new factorisation goes to the reference, which
// gives its own outcome to the bit: its solution, or the pivot and column it stopped at.
TEST(SparseSolver, SingularAndIllConditionedSystemsAreTheReferences) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Rows rows;
    int status;
  } cases[] = {
      {"an empty row", {{1, 2, 1}, {0, 0, 1}}, 1},
      {"an empty column", {{1, 0, 1}, {3, 0, 1}}, 1},
      {"two equal columns", {{1, 1, 1}, {2, 2, 1}}, 1},
      {"singular but for rounding", {{1, 1, 2}, {1, 1 + 1e-14, 2}}, 1},
      {"ill-conditioned, not singular", {{1, 1, 2}, {1, 1 + 4e-12, 3}}, 0},
      {"not a number", {{nan, 1, 1}, {1, 1, 2}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram test;
    const Both solved = solveBoth(test, c.rows);
    EXPECT_EQ(solved.reference.status, c.status);
    EXPECT_EQ(solved.sparse.status, solved.reference.status);
    if (c.status != 0) {
      EXPECT_EQ(bits(solved.sparse.singular.pivot), bits(solved.reference.singular.pivot));
      EXPECT_EQ(solved.sparse.singular.column, solved.reference.singular.column);
    } else {
      for (size_t r = 0; r < solved.reference.solution.size(); ++r)
        EXPECT_EQ(bits(solved.sparse.solution[r]), bits(solved.reference.solution[r]));
    }
    EXPECT_EQ(test->sparseSolver.statistics().referenceSolves, 1);
  }
}

// KLU scales every row to its largest entry: a system of small entries is not ill-conditioned
// to it, though the exact solvers' absolute threshold calls its pivot of 1e-13 singular.
TEST(SparseSolver, SolvesWhatTheExactSolversCallSingularForItsSmallPivot) {
  TestProgram test;
  const Both solved = solveBoth(test, {{1e-13, 0, 2e-13}, {0, 1, 3}});
  EXPECT_EQ(solved.reference.status, 1);
  EXPECT_EQ(solved.reference.singular.pivot, 1e-13);
  ASSERT_EQ(solved.sparse.status, 0);
  EXPECT_NEAR(solved.sparse.solution[0], 2, 1e-15);
  EXPECT_NEAR(solved.sparse.solution[1], 3, 1e-15);
}

// The whole-run tests.

Lines withoutSolverLine(Lines lines) {
  lines.erase(std::remove(lines.begin(), lines.end(), solverLine), lines.end());
  return lines;
}

struct RunOutcome {
  bool success;
  Lines log;
  std::string table;
  SparseSolver::Statistics counts;
};

RunOutcome runWith(const TempFolder& folder, const std::string& text, Solver solver) {
  TestProgram test;
  test.options.solver = solver;
  const std::string path = folder.write("circuit.net", text);
  RunOutcome out;
  out.success = test.analyse(path);
  out.log = test.log.lines;
  out.table = folder.read(lastTableOf(text));
  out.counts = test->sparseSolver.statistics();
  return out;
}

// The runs whose tables are not compared, as rounding alone moves them beyond the sixth digit;
// their systems are compared all the same, one at a time:
// - cmos_chain: a CMOS chain powering up from all zeros races to one of two states, and any
//   change of rounding can flip which;
// - ring_osc: the ring rises into its balanced state, every stage at one voltage, which is just
//   as unstable: rounding differences grow along the ring until the kick, and on in the phase;
// - bjt_amp of the examples: its point 0, a thousandth of a step, is ill-conditioned (capacitor
//   conductances of 2e4 S beside 2e-4 S), so that the two solvers' values there differ by some
//   1e-8 V; the trapezoidal rule carries the capacitor currents on from it, a thousand times
//   that, and hardly damps them;
// - adder4 and nand_nor: gates powering up from all zeros, like the chain; the nodes between
//   their series transistors sit at rounding (4e-16 V against 0) and carry it on through
//   transistors in cut-off, whose gate capacitors alone tie them.
bool tableLeftOut(const std::string& path) {
  const std::string name = netlistTestName(path);
  return name.rfind("cmos_chain", 0) == 0 || name.rfind("ring_osc", 0) == 0 ||
         name.rfind("adder4", 0) == 0 || name.rfind("nand_nor", 0) == 0 ||
         path.find("examples/bjt_amp.net") != std::string::npos;
}

std::vector<std::string> netlistsWithComparedTables() {
  std::vector<std::string> paths;
  for (const std::string& path : exampleAndBenchmarkNetlists())
    if (!tableLeftOut(path)) paths.push_back(path);
  return paths;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  return netlistTestName(info.param);
}

// Stops a sparse run after some points, assembles the next system and solves a copy of it with
// each solver: the sparse one refactors with the pivots the run left it.
class SparseSystems : public ::testing::TestWithParam<std::string> {};

TEST_P(SparseSystems, SolveWithinRoundingOfTheReference) {
  TempFolder folder;
  const std::string path =
      folder.write("circuit.net", withShortSpan(readTextFile(GetParam()), shortSpan));
  for (int points : {1, 2, 3, 10, 100, shortSpan / 2}) {
    SCOPED_TRACE(points);
    TestProgram test;
    test.options.solver = Solver::sparse;
    test.options.timePointCap = points;
    ASSERT_TRUE(test.analyse(path));
    assembleSystem(test->system, test->run, test->circuit);
    auto copy = std::make_unique<SystemMatrix>(test->system.systemMatrix);
    const Solved reference = solveWith(*copy, nullptr);
    const Solved sparse = solveWith(test->system.systemMatrix, &test->sparseSolver);
    ASSERT_EQ(reference.status, 0);
    ASSERT_EQ(sparse.status, 0);
    expectClose(sparse.solution, reference.solution);
    // KLU's own solutions, not the reference's.
    EXPECT_EQ(test->sparseSolver.statistics().referenceSolves, 0);
  }
}

// The transients' systems: an operating point found by gmin stepping solves systems whose smallest
// conductances reach 1e-12 S, ill-conditioned enough that the sparse mode hands some to the
// reference.
std::vector<std::string> netlistsWithATransient() {
  std::vector<std::string> paths;
  for (const std::string& path : exampleAndBenchmarkNetlists())
    if (lastTableOf(readTextFile(path)) == "circuit.tab") paths.push_back(path);
  return paths;
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndBenchmarks, SparseSystems,
                         ::testing::ValuesIn(netlistsWithATransient()), testName);

// One unit of the sixth significant digit of the larger of the two, as "%g" writes them.
double sixthDigit(double a, double b) {
  const double larger = std::max(std::fabs(a), std::fabs(b));
  return larger == 0 ? 0 : std::pow(10.0, std::floor(std::log10(larger)) - 5);
}

std::vector<std::vector<double>> tableValues(const std::string& table) {
  std::vector<std::vector<double>> rows;
  const Lines lines = splitLines(table);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// Each value within one unit of its sixth significant digit, plus 1e-12 of its column's largest
// value: a column that crosses zero holds values whose every digit is rounding.
void expectSameToTheSixthDigit(const std::string& actual, const std::string& expected,
                               size_t minimumRows = 11) {
  ASSERT_EQ(splitLines(actual)[0], splitLines(expected)[0]);
  const auto a = tableValues(actual), e = tableValues(expected);
  ASSERT_EQ(a.size(), e.size());
  ASSERT_GE(e.size(), minimumRows);
  std::vector<double> largest(e[0].size(), 0.0);
  for (const auto& row : e) {
    ASSERT_EQ(row.size(), largest.size());
    for (size_t c = 0; c < row.size(); ++c) largest[c] = std::max(largest[c], std::fabs(row[c]));
  }
  int differences = 0;
  for (size_t r = 0; r < e.size(); ++r) {
    ASSERT_EQ(a[r].size(), e[r].size()) << "row " << r + 1;
    for (size_t c = 0; c < e[r].size(); ++c) {
      const double tolerance = sixthDigit(a[r][c], e[r][c]) + 1e-12 * largest[c];
      if (std::fabs(a[r][c] - e[r][c]) > tolerance && ++differences <= 5)
        ADD_FAILURE() << "row " << r + 1 << ", column " << c + 1 << ": " << a[r][c] << " against "
                      << e[r][c];
    }
  }
  EXPECT_EQ(differences, 0);
}

class SparseTables : public ::testing::TestWithParam<std::string> {};

TEST_P(SparseTables, AgreeWithTheReferenceToTheSixthDigit) {
  TempFolder folder;
  const std::string text = withShortSpan(readTextFile(GetParam()), shortSpan);
  const RunOutcome reference = runWith(folder, text, Solver::reference);
  const RunOutcome sparse = runWith(folder, text, Solver::sparse);
  ASSERT_TRUE(reference.success);
  ASSERT_TRUE(sparse.success);
  EXPECT_EQ(withoutSolverLine(sparse.log), reference.log);
  // An operating point's table has one row.
  expectSameToTheSixthDigit(sparse.table, reference.table,
                            lastTableOf(text) == "circuit_op.tab" ? 1 : 11);
  EXPECT_EQ(sparse.counts.referenceSolves, 0);
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndBenchmarks, SparseTables,
                         ::testing::ValuesIn(netlistsWithComparedTables()), testName);

// The singular circuits of the exact solvers' tests: in sparse mode the reference reports them,
// so the log is the exact run's, with its pivot and the variable named, and the table its header.
TEST(SparseRuns, SingularCircuitsGiveTheReferencesMessages) {
  const std::string nodeAdvice = "verifique se o nó tem caminho DC para o terra";
  const std::string currentAdvice =
      "verifique laços de fontes de tensão, indutores ou saídas de fontes controladas";
  struct Case {
    const char* circuit;
    std::string variable;  // empty: the exact run's line, a floating node of either name
  } cases[] = {
      {"I1 0 1 DC 1\n.TRAN 1e-6 1e-7 BE\n",
       "Sem solução para a tensão do nó 1 (variável 1): " + nodeAdvice},
      {"V1 1 0 DC 1\nR1 1 0 1000\nF1 2 0 1 1 10\nR2 2 0 1000\n.TRAN 1e-6 1e-7 BE\n",
       "Sem solução para a corrente jF1 (variável 4): " + currentAdvice},
      {"V1 1 0 DC 1\nR1 1 0 1000\nH1 2 0 1 1 10\nR2 2 0 1000\n.TRAN 1e-6 1e-7 BE\n",
       "Sem solução para a corrente jyH1 (variável 5): " + currentAdvice},
      {"V1 1 0 DC 1\nR1 1 2 1000\nR2 2 3 1000\nO1 3 0 2 2\n.TRAN 1e-6 1e-7 BE\n",
       "Sem solução para a corrente jO1 (variável 5): " + currentAdvice},
      {"V1 a 0 DC 1\nR1 a 0 1k\nC1 b c 1n\nR2 b c 1k\n.TRAN 1u 1n BE\n", ""},
      {"V1 a 0 DC 1\nV2 a 0 DC 2\nR1 a 0 1k\n.TRAN 1u 1n BE\n",
       "Sem solução para a corrente jV2 (variável 3): " + currentAdvice},
      {"I1 1 0 DC 1\nX1 1 0 1e-3\n.TRAN 1e-5 1e-6 FE 1\n",
       "Sem solução para a tensão do nó 1 (variável 1): " + nodeAdvice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.circuit);
    TempFolder folder;
    const std::string text = std::string("circuito singular\n") + c.circuit;
    const RunOutcome exact = runWith(folder, text, Solver::fast);
    const RunOutcome sparse = runWith(folder, text, Solver::sparse);
    EXPECT_FALSE(sparse.success);
    EXPECT_EQ(withoutSolverLine(sparse.log), exact.log);
    ASSERT_GE(sparse.log.size(), 2u);
    EXPECT_EQ(sparse.log[sparse.log.size() - 2], "Sistema singular. Pivot=0 na análise # 0");
    if (!c.variable.empty()) {
      EXPECT_EQ(sparse.log.back(), c.variable);
    } else {
      EXPECT_EQ(sparse.log.back().rfind("Sem solução para a tensão do nó ", 0), 0u);
    }
    EXPECT_EQ(splitLines(sparse.table).size(), 1u);
    EXPECT_EQ(sparse.counts.referenceSolves, 1);
  }
}

// The line that names the solver stands right after the parameters' line, before the warning
// about the table step and the counts, whichever way the parameters came; the exact modes' logs
// have no such line.
TEST(SparseRuns, SolverLineFollowsTheParameters) {
  const char rc[] = "rc\nV1 1 0 DC 1\nR1 1 2 1k\nC1 2 0 1u\n";
  struct Case {
    std::string netlist;
    std::string parameters, after;
  } cases[] = {
      {std::string(rc) + ".TRAN 1e-5 1e-6 BE 1\n",
       "Tempo=1e-05 s, passo=1e-06 s, passos internos=1, método=1",
       "Total de passos: 10. Passos na tabela: 10 "},
      {std::string(rc) + ".TRAN 1e-6 1e-5 TRAP 1\n",
       "Tempo=1e-06 s, passo=1e-05 s, passos internos=1, método=3",
       "Aviso: o passo da tabela (1e-05) é maior que o tempo final (1e-06); a ordem é .TRAN "
       "<tempo> <passo> ..."},
      {rc, "Tempo=0.0001 s, passo=1e-07 s, passos internos=1, método=1",
       "Total de passos: 1000. Passos na tabela: 1000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netlist);
    TempFolder folder;
    const RunOutcome sparse = runWith(folder, c.netlist, Solver::sparse);
    EXPECT_TRUE(sparse.success);
    const auto at = std::find(sparse.log.begin(), sparse.log.end(), c.parameters);
    ASSERT_LE(at + 2, sparse.log.end());
    EXPECT_EQ(*(at + 1), solverLine);
    EXPECT_EQ(*(at + 2), c.after);
    EXPECT_EQ(std::count(sparse.log.begin(), sparse.log.end(), solverLine), 1);
    for (Solver exact : {Solver::fast, Solver::reference}) {
      const RunOutcome run = runWith(folder, c.netlist, exact);
      EXPECT_EQ(run.log, withoutSolverLine(sparse.log));
    }
  }
}

}  // namespace
