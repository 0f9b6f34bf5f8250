// The sparse solver against the reference elimination, and how KLU's work is shared out: one
// analysis per pattern, a refactorisation per system, a new factorisation on trouble, and the
// reference's own outcome, to the bit, for what KLU cannot be trusted with.
#include "engine/sparse_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/reference_solver.h"
#include "engine/solve_system.h"
#include "engine/system.h"
#include "tests/support/test_support.h"

namespace {

using Rows = std::vector<std::vector<double>>;

uint64_t bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

// Fills the matrix as an assembly does, from rows of the augmented system (the right-hand side
// last): every entry but +0 is written, so that −0 stands for an entry the stamps marked and left
// at zero. Ground's row and column are written too, as stamps write them.
void assemble(SystemMatrix& m, const Rows& rows) {
  const int n = static_cast<int>(rows.size());
  m.clear(n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) {
      const double v = rows[r - 1][c - 1];
      if (bits(v) != 0) m.entry(r, c) += v;
    }
    m.entry(r, 0) += 1;
    m.entry(0, r) += 1;
  }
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

// Each component within 1e-9 of the reference's largest one.
void expectClose(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  double largest = 0;
  for (double x : expected) largest = std::max(largest, std::fabs(x));
  for (size_t r = 0; r < expected.size(); ++r)
    EXPECT_LE(std::fabs(actual[r] - expected[r]), 1e-9 * largest) << "variable " << r + 1;
}

using Counts = SparseSolver::Statistics;

void expectCounts(const SparseSolver& solver, const Counts& expected) {
  const Counts& c = solver.statistics();
  EXPECT_EQ(c.solves, expected.solves);
  EXPECT_EQ(c.analyses, expected.analyses);
  EXPECT_EQ(c.factorisations, expected.factorisations);
  EXPECT_EQ(c.refactorisations, expected.refactorisations);
  EXPECT_EQ(c.referenceSolves, expected.referenceSolves);
}

// A pattern is analysed once: new values, a right-hand side written elsewhere and ground's row
// and column leave it alone; an entry more, or another size, is a new pattern; a new run
// analyses afresh.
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
      {&entryMore, {4, 2, 2, 2, 0}}, {&entryMore, {5, 2, 2, 3, 0}}, {&larger, {6, 3, 3, 3, 0}},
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

}  // namespace
