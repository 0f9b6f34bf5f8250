// The stamp primitives and the reference Gauss-Jordan solver: entries touched, the pivot rule,
// the absolute singularity threshold and the right-hand side that moves with the variable count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/program.h"
#include "engine/solve_system.h"
#include "engine/system.h"
#include "tests/support/test_support.h"

namespace {

struct SolverFixture {
  TestProgram test;
  SystemMatrix& matrix() { return test->system.systemMatrix; }
  // Starts an assembly of n variables.
  void clear(int n) { matrix().clear(n); }
  // Loads an n × (n+1) augmented system into rows and columns 1..n+1.
  void load(const std::vector<std::vector<double>>& rows) {
    clear(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        matrix().entry(static_cast<int>(r + 1), static_cast<int>(c + 1)) += rows[r][c];
  }
  double at(int r, int c) { return matrix()[r][c]; }
  int solve(Solver solver = Solver::fast) {
    return solveSystem(matrix(), test->fastSolver, solver, singular);
  }
  SingularPivot singular{};
};

TEST(EngineStamps, ConductanceToGroundWritesTheGroundRowAndColumn) {
  SolverFixture f;
  f.clear(2);
  stampTransconductance(f.matrix(), 1, 0, 1, 0, 0.5);
  EXPECT_EQ(f.at(1, 1), 0.5);
  EXPECT_EQ(f.at(1, 0), -0.5);
  EXPECT_EQ(f.at(0, 1), -0.5);
  EXPECT_EQ(f.at(0, 0), 0.5);
  EXPECT_EQ(f.at(2, 2), 0.0);
}

TEST(EngineStamps, TransconductanceAndCoincidentIndices) {
  SolverFixture f;
  f.clear(4);
  stampTransconductance(f.matrix(), 1, 2, 3, 4, 2.0);
  EXPECT_EQ(f.at(1, 3), 2.0);
  EXPECT_EQ(f.at(2, 4), 2.0);
  EXPECT_EQ(f.at(1, 4), -2.0);
  EXPECT_EQ(f.at(2, 3), -2.0);
  // Both terminals on one node: +g twice and −g twice on one entry, nothing left.
  stampTransconductance(f.matrix(), 3, 3, 3, 3, 7.0);
  EXPECT_EQ(f.at(3, 3), 0.0);
}

TEST(EngineStamps, CurrentGoesToTheColumnAfterTheLastVariable) {
  SolverFixture f;
  f.clear(3);
  stampCurrent(f.matrix(), 1, 2, 0.25);
  EXPECT_EQ(f.at(1, 4), -0.25);
  EXPECT_EQ(f.at(2, 4), 0.25);
  EXPECT_EQ(f.at(1, 5), 0.0);
  f.clear(1);
  stampCurrent(f.matrix(), 0, 1, 1.0);
  EXPECT_EQ(f.at(1, 2), 1.0);
  EXPECT_EQ(f.at(0, 2), -1.0);
}

TEST(EngineSolver, SolvesAFullSystemWithRowExchangesAndIgnoresGroundAndBeyond) {
  SolverFixture f;
  // x = 1, y = −2, z = 3; the first column's largest entry is in row 3, so rows move.
  f.load({{1, 2, 1, 0}, {2, 1, -1, -3}, {4, -1, 2, 12}});
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {0, 4}}) f.matrix().entry(r, c) += 99;
  for (int r : {1, 2}) f.matrix().entry(r, 5) += 99;  // beyond the right-hand side
  ASSERT_EQ(f.solve(), 0);
  EXPECT_DOUBLE_EQ(f.at(1, 4), 1);
  EXPECT_DOUBLE_EQ(f.at(2, 4), -2);
  EXPECT_DOUBLE_EQ(f.at(3, 4), 3);
  EXPECT_TRUE(f.test.log.lines.empty());
}

TEST(EngineSolver, EqualPivotsOfOppositeSignKeepTheUpperRowAndItsSign) {
  SolverFixture f;
  // −2x + y = 3 and 2x + y = 5: x = 0.5, y = 4.
  f.load({{-2, 1, 3}, {2, 1, 5}});
  ASSERT_EQ(f.solve(), 0);
  // No exchange: the pivot column keeps its entries (it is neither divided nor cleared) ...
  EXPECT_EQ(f.at(1, 1), -2);
  EXPECT_EQ(f.at(2, 1), 2);
  // ... and the pivot row was divided by the signed −2 (column 2 is not touched by pass 2).
  EXPECT_EQ(f.at(1, 2), -0.5);
  EXPECT_EQ(f.at(1, 3), 0.5);
  EXPECT_EQ(f.at(2, 3), 4);
}

TEST(EngineSolver, SingularityThresholdIsAbsolute) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double pivot;
    bool singular;
  } cases[] = {{5e-13, true}, {-5e-13, true}, {0, true},      {-0.0, true},
               {nan, true},   {1e-12, false}, {-1e-12, false}};
  for (const Case& c : cases) {
    for (Solver solver : {Solver::fast, Solver::reference}) {
      SCOPED_TRACE(testing::Message() << c.pivot << (solver == Solver::fast ? " fast" : ""));
      SolverFixture f;
      f.load({{c.pivot, 1e-12}});
      EXPECT_EQ(f.solve(solver), c.singular ? 1 : 0);
      if (c.singular) {
        // The signed pivot as found (an entry that is -0 is added to +0 as the matrix's are).
        if (std::isnan(c.pivot)) {
          EXPECT_TRUE(std::isnan(f.singular.pivot));
        } else {
          EXPECT_EQ(f.singular.pivot, c.pivot);
        }
        EXPECT_EQ(f.singular.column, 1);
      } else {
        EXPECT_DOUBLE_EQ(f.at(1, 2), c.pivot > 0 ? 1 : -1);
      }
    }
  }
}

TEST(EngineSolver, ZeroColumnAfterEliminationStopsAtThatColumn) {
  for (Solver solver : {Solver::fast, Solver::reference}) {
    SolverFixture f;
    // Column 2 is a copy of column 1: after the first pass its remaining entry is exactly 0.
    f.load({{1, 1, 0, 1}, {2, 2, 0, 2}, {0, 0, 1, 3}});
    EXPECT_EQ(f.solve(solver), 1);
    EXPECT_EQ(f.singular.pivot, 0);
    EXPECT_EQ(f.singular.column, 2);
  }
}

TEST(EngineSolver, RowsAboveThePivotAreEliminatedToo) {
  SolverFixture f;
  // Upper triangular: only back substitution through the rows above reaches the answer.
  f.load({{1, 1, 1, 6}, {0, 1, 1, 5}, {0, 0, 1, 3}});
  ASSERT_EQ(f.solve(), 0);
  EXPECT_EQ(f.at(1, 4), 1);
  EXPECT_EQ(f.at(2, 4), 2);
  EXPECT_EQ(f.at(3, 4), 3);
}

}  // namespace
