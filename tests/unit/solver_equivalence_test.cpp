// The fast ways against the plain ones. The fast solver against the reference elimination, bit
// for bit: on many thousands of random systems (dense and sparse like those of circuits, with
// zeros of both signs, pivot ties, zero columns, pivots near the threshold and values that are
// not finite), on systems that repeat with new values (the replayed plan), and on whole runs of
// every example and benchmark netlist, whose tables must come out byte for byte the same. And
// the table's number formatting against printf's "%g", character for character.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/program.h"
#include "engine/fast_solver.h"
#include "engine/general_format.h"
#include "engine/reference_solver.h"
#include "engine/run_driver.h"
#include "engine/solve_system.h"
#include "engine/system.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

uint64_t bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

// An augmented system of rows and columns 1..n+1, as the solver sees it.
struct System {
  int n;
  std::vector<double> entries;  // (n + 1) rows of (n + 2) columns; row and column 0 unused
  double& at(int r, int c) { return entries[r * (n + 2) + c]; }
};

// Draws the values of the systems: mostly ordinary numbers, and often the values at which a
// sparse solver could go wrong.
class Values {
 public:
  explicit Values(unsigned seed) : generator(seed) {}

  double ordinary() { return std::uniform_real_distribution<double>(-4, 4)(generator); }
  int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(generator); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(generator) < p; }

  double special() {
    static const double table[] = {0.0,   -0.0,   1.0,    -1.0,    2.0,     -2.0,   0.5,
                                   5e-13, -5e-13, 1e-12,  -1e-12,  1.5e-12, 1e-300, -1e-300,
                                   1e300, -1e300, 4e-320, -4e-320, 1e-310,  inf,    -inf,
                                   nan,   3.0,    -3.0,   1e-20,   1e20,    -1e-20, 0.25};
    return table[below(sizeof table / sizeof table[0])];
  }

  // Small integers of both signs give many pivot ties and exact cancellations.
  double tie() { return static_cast<double>(below(5) - 2); }

  double any() {
    const int kind = below(10);
    if (kind < 5) return ordinary();
    if (kind < 8) return tie();
    return special();
  }

 private:
  std::mt19937 generator;
};

System denseSystem(Values& values, int n) {
  System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
  const bool ties = values.chance(0.3);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) s.at(r, c) = ties ? values.tie() : values.any();
  }
  return s;
}

// Conductances between random nodes, branch rows of voltage sources with their ±1 entries,
// currents into the right-hand side, then a few special values anywhere.
System sparseSystem(Values& values, int n) {
  System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
  const int sources = n > 2 ? values.below(n / 3 + 1) : 0;
  const int nodes = n - sources;
  auto add = [&](int r, int c, double g) {
    if (r > 0 && c > 0) s.at(r, c) += g;
  };
  const int elements = nodes + values.below(2 * nodes + 1);
  for (int k = 0; k < elements; ++k) {
    const int a = values.below(nodes + 1), b = values.below(nodes + 1);
    const double g = values.chance(0.8) ? std::fabs(values.ordinary()) + 0.01 : values.any();
    add(a, a, g);
    add(b, b, g);
    add(a, b, -g);
    add(b, a, -g);
  }
  for (int x = nodes + 1; x <= n; ++x) {
    const int a = values.below(nodes + 1), b = values.below(nodes + 1);
    add(a, x, 1);
    add(b, x, -1);
    add(x, a, 1);
    add(x, b, -1);
    add(x, n + 1, values.ordinary());
  }
  for (int k = values.below(n + 1); k > 0; --k) add(1 + values.below(n), n + 1, values.any());
  for (int k = values.below(4); k > 0; --k)
    s.at(1 + values.below(n), 1 + values.below(n + 1)) = values.special();
  if (values.chance(0.1)) {
    const int c = 1 + values.below(n);
    for (int r = 1; r <= n; ++r) s.at(r, c) = values.chance(0.5) ? 0.0 : -0.0;
  }
  return s;
}

// Two rows whose leading entries are equal in magnitude and opposite in sign, and a negative
// pivot column whose division leaves −0 in the pivot row.
System tieAndNegativeZeroSystem(Values& values, int n) {
  System s = sparseSystem(values, n);
  const int r = 1 + values.below(n), c = 1 + values.below(n);
  const double v = values.ordinary();
  s.at(r, c) = v;
  s.at(1 + values.below(n), c) = -v;
  if (values.chance(0.5)) s.at(1 + values.below(n), 1) = -8;
  return s;
}

struct Outcome {
  int status;
  uint64_t pivot;                  // bits of the pivot a singular system stopped at
  int column;                      // and its column
  std::vector<uint64_t> solution;  // bits of rows 1..n of column n+1
  std::vector<uint64_t> matrix;    // bits of rows 1..n, columns 1..n+1 (in-place solvers only)
};

// The way a run fills it: cleared, then added to through the marking writer; ground entries
// are written too, as stamps write them.
void fillAsAssembly(Program& program, const System& s) {
  SystemMatrix& m = program.system.systemMatrix;
  m.clear(s.n);
  for (int r = 1; r <= s.n; ++r) {
    for (int c = 1; c <= s.n + 1; ++c) {
      const double v = s.entries[r * (s.n + 2) + c];
      if (bits(v) != 0) m.entry(r, c) += v;
    }
    m.entry(r, 0) += 7;
    m.entry(0, r) -= 7;
  }
}

enum class Way { reference, fast, sparse };

Outcome solve(TestProgram& test, Way way) {
  Program& program = *test;
  SystemMatrix& m = program.system.systemMatrix;
  const int n = m.variableCount();
  SingularPivot singular{};
  Outcome out;
  out.status = way == Way::reference ? solveSystemReference(m, singular)
               : way == Way::fast    ? program.fastSolver.solve(m, singular)
                                     : program.fastSolver.solveSparse(m, singular);
  out.pivot = out.status != 0 ? bits(singular.pivot) : 0;
  out.column = out.status != 0 ? singular.column : 0;
  for (int r = 1; r <= n; ++r) out.solution.push_back(bits(m[r][n + 1]));
  // The reference and the fast solver's small systems eliminate in place, the same operations on
  // every entry: they leave the same matrix behind.
  if (way != Way::sparse && n <= denseSolverLimit) {
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n + 1; ++c) out.matrix.push_back(bits(m[r][c]));
    }
  }
  return out;
}

// Solves s with the reference and with the fast solver, each in a long-lived program (so that
// what one system leaves behind meets the next), both filled as an assembly does it; the fast
// solver either as it chooses (dense for small systems) or always the sparse way.
struct Solvers {
  TestProgram reference, fast, sparse;
};

void expectSameSolve(Solvers& solvers, const System& s, Way way, int caseNumber) {
  TestProgram& reference = solvers.reference;
  TestProgram& fast = way == Way::fast ? solvers.fast : solvers.sparse;
  SCOPED_TRACE(::testing::Message() << "case " << caseNumber << ", n=" << s.n
                                    << (way == Way::fast ? ", fast" : ", sparse"));
  fillAsAssembly(*reference, s);
  fillAsAssembly(*fast, s);
  const Outcome expected = solve(reference, Way::reference);
  const Outcome actual = solve(fast, way);
  ASSERT_EQ(actual.status, expected.status);
  ASSERT_EQ(actual.pivot, expected.pivot);
  ASSERT_EQ(actual.column, expected.column);
  ASSERT_EQ(actual.solution, expected.solution);
  if (!actual.matrix.empty()) {
    ASSERT_EQ(actual.matrix, expected.matrix);
  }
  // The clear after a fast elimination leaves nothing behind.
  const SystemMatrix& m = fast->system.systemMatrix;
  fast->system.systemMatrix.clear(s.n);
  for (int r = 0; r <= maxVariables; ++r) {
    for (int c = 0; c <= maxVariables + 1; ++c) ASSERT_EQ(bits(m[r][c]), 0u) << r << "," << c;
  }
}

TEST(SolverEquivalence, RandomSystemsGiveTheSameBits) {
  Solvers solvers;
  Values values(20240601);
  int caseNumber = 0;
  for (int round = 0; round < 6000; ++round) {
    // Every other large system is eliminated on the basic vector registers.
    solvers.sparse->fastSolver.setBasicRegistersOnly(round % 20 == 19);
    solvers.fast->fastSolver.setBasicRegistersOnly(round % 20 == 19);
    const int n = round % 10 == 9 ? 20 + values.below(81) : 1 + values.below(12);
    const int kind = values.below(3);
    const System s = kind == 0   ? denseSystem(values, n)
                     : kind == 1 ? sparseSystem(values, n)
                                 : tieAndNegativeZeroSystem(values, n);
    for (Way way : {Way::fast, Way::sparse}) {
      expectSameSolve(solvers, s, way, caseNumber++);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The coefficients of a system again and again with new right-hand sides, as a linear circuit's
// time points bring them: from the third on only the right-hand side is worked, by the last
// elimination's operations, and must give the reference's bits whatever it holds (zeros, values
// that are not finite, quotients that give −0 after negative pivots), on both register widths.
TEST(SolverEquivalence, RepeatedCoefficientsGiveTheSameBitsFromTheRightHandSide) {
  Solvers solvers;
  Values values(20260101);
  solvers.fast->fastSolver.setReuseUnchanged(true);
  int caseNumber = 0;
  for (int round = 0; round < 1500; ++round) {
    solvers.fast->fastSolver.setBasicRegistersOnly(round % 7 == 6);
    const int n = round % 3 == 2 ? 20 + values.below(81) : 1 + values.below(12);
    const int kind = values.below(3);
    System s = kind == 0   ? denseSystem(values, n)
               : kind == 1 ? sparseSystem(values, n)
                           : tieAndNegativeZeroSystem(values, n);
    for (int repeat = 0; repeat < 4; ++repeat) {
      SCOPED_TRACE(::testing::Message() << "case " << caseNumber++ << ", n=" << n);
      if (repeat > 0) {
        for (int r = 1; r <= n; ++r)
          s.at(r, n + 1) = values.chance(0.3)   ? 0.0
                           : values.chance(0.9) ? values.ordinary()
                                                : values.special();
      }
      fillAsAssembly(*solvers.reference, s);
      fillAsAssembly(*solvers.fast, s);
      const Outcome expected = solve(solvers.reference, Way::reference);
      SystemMatrix& m = solvers.fast->system.systemMatrix;
      SingularPivot singular{};
      const int status = solvers.fast->fastSolver.solve(m, singular);
      ASSERT_EQ(status, expected.status);
      if (status != 0) {
        ASSERT_EQ(bits(singular.pivot), expected.pivot);
        ASSERT_EQ(singular.column, expected.column);
        continue;
      }
      std::vector<uint64_t> solution;
      for (int r = 1; r <= n; ++r) solution.push_back(bits(m[r][n + 1]));
      ASSERT_EQ(solution, expected.solution);
    }
  }
  // Most of the repeats were solved from the right-hand side alone.
  EXPECT_GT(solvers.fast->fastSolver.statistics().rightHandSideOnly, 1000);
}

// The same entries in use with new values, again and again, as Newton's iterations and time
// points give them: the plan of one elimination is replayed on the next, and must give way to
// the full elimination whenever the values take another pivot row, a pivot of the other sign, a
// quotient that underflows to −0 or a value that is not finite.
// A network of positive conductances fed by currents: every pivot is positive and on the
// diagonal, so that its elimination can be recorded and replayed.
System conductanceNetwork(Values& values, int n, bool fed = true) {
  System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
  auto conductance = [&](int a, int b, double g) {
    if (a > 0) s.at(a, a) += g;
    if (b > 0) s.at(b, b) += g;
    if (a > 0 && b > 0) {
      s.at(a, b) -= g;
      s.at(b, a) -= g;
    }
  };
  for (int a = 1; a <= n; ++a) conductance(a, values.below(a), 0.1 + std::fabs(values.ordinary()));
  for (int k = values.below(n); k > 0; --k)
    conductance(1 + values.below(n), 1 + values.below(n), std::fabs(values.ordinary()));
  if (fed) {
    for (int k = 1 + values.below(n); k > 0; --k)
      s.at(1 + values.below(n), n + 1) += values.ordinary();
  }
  return s;
}

TEST(SolverEquivalence, RepeatedSystemsReplayThePlanOrGiveWay) {
  Solvers solvers;
  Values values(7);
  int caseNumber = 0;
  for (int family = 0; family < 600; ++family) {
    const int n = 2 + values.below(family % 5 == 0 ? 90 : 20);
    // Every other family replays on the basic vector registers, wherever wider ones are present.
    solvers.sparse->fastSolver.setBasicRegistersOnly(family % 2 == 1);
    // Without currents every value is a zero, and a negative pivot at the last step leaves −0.
    const System base = conductanceNetwork(values, n, family % 4 != 0);
    for (int round = 0; round < 12; ++round) {
      // Small changes that keep every pivot, so that the plan of one round applies to the next;
      // every other round also one change that makes a step go otherwise.
      System s = base;
      for (int k = 0; k < n * (n + 2); ++k) {
        if (bits(s.entries[k]) != 0) s.entries[k] *= 1 + 1e-3 * values.ordinary();
      }
      const int c = 1 + values.below(n), r = 1 + values.below(n);
      int right = c;  // an entry in use right of the diagonal in row c, the right-hand side last
      while (right <= n && (right == c || bits(s.at(c, right)) == 0)) ++right;
      int above = 1;  // an entry in use above the diagonal in column c
      while (above < c && bits(s.at(above, c)) == 0) ++above;
      switch (round % 2 == 0 ? -1 : values.below(10)) {
        case 0:  // another row becomes the largest of a column: a new pivot row
          s.at(r, c) = 3 * std::fabs(s.at(c, c)) + 1;
          break;
        case 1:  // a negative pivot, which leaves −0 in its row
          s.at(c, c) = -s.at(c, c);
          break;
        case 7:  // the last pivot negative
          s.at(n, n) = -s.at(n, n);
          break;
        case 8:  // a pivot-row entry that is not finite, met first as a divided value
          if (above < c) s.at(above, c) = nan;
          break;
        case 9:  // a huge entry whose products overflow: multipliers above the pivot turn infinite
          if (above < c) s.at(above, c) = 1e308;
          break;
        case 2:  // a value that is not finite, as a multiplier or in the pivot row
          s.at(r, c) = values.chance(0.5) ? nan : -inf;
          break;
        case 3:  // a zero where an entry was in use
          s.at(r, c) = 0.0;
          break;
        case 4:  // a pivot too small
          s.at(c, c) = 1e-13;
          break;
        case 5:  // a right-hand side that is not finite
          s.at(r, n + 1) = nan;
          break;
        case 6:  // a pivot-row entry whose division underflows to −0
          if (right <= n + 1 && bits(s.at(c, right)) != 0) s.at(c, right) = -5e-324;
          break;
      }
      expectSameSolve(solvers, s, Way::sparse, caseNumber++);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Negative pivots, and the −0 their divisions leave, are part of the plan: a family whose
// systems keep them is replayed after its first system, bit for bit.
TEST(SolverEquivalence, NegativePivotsAreReplayed) {
  Values values(11);
  for (int n : {40, 90}) {
    SCOPED_TRACE(n);
    Solvers solvers;
    const System base = conductanceNetwork(values, n);
    const int rounds = 8;
    int caseNumber = 0;
    for (int round = 0; round < rounds; ++round) {
      System s = base;
      for (int k = 0; k < n * (n + 2); ++k) {
        if (bits(s.entries[k]) != 0) s.entries[k] *= 1 + 1e-3 * values.ordinary();
      }
      for (int c : {1, n / 2, n}) s.at(c, c) = -s.at(c, c);
      expectSameSolve(solvers, s, Way::sparse, caseNumber++);
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(solvers.sparse->fastSolver.statistics().replays, rounds - 1);
  }
}

// Systems whose elimination fills in are finished by the dense elimination, in blocks of steps:
// a value that is not finite among a block's multipliers, in its pivot rows or in the right-hand
// side, and a singular pivot at the start, in the middle and at the end of a block, on either
// register width.
TEST(SolverEquivalence, DenseBlocksAtTheirEdges) {
  enum Edge { dependentColumn, twoNans, infinitePivotRowEntry, infiniteRightHandSide, tie };
  // Each edge at steps that start, split and end blocks of the dense elimination.
  const struct {
    Edge edge;
    int step;
  } cases[] = {{dependentColumn, 3},
               {dependentColumn, 9},
               {dependentColumn, 17},
               {dependentColumn, 32},
               {twoNans, 8},
               {twoNans, 16},
               {twoNans, 31},
               {infinitePivotRowEntry, 2},
               {infinitePivotRowEntry, 24},
               {infiniteRightHandSide, 17},
               {tie, 16},
               {tie, 33}};
  const uint64_t quietNan = 0x7ff8000000000001, otherNan = 0xfff8000000000002;
  Values values(5);
  int caseNumber = 0;
  for (bool basic : {false, true}) {
    SCOPED_TRACE(basic ? "basic vector registers" : "widest vector registers");
    Solvers solvers;
    solvers.sparse->fastSolver.setBasicRegistersOnly(basic);
    for (int n : {33, 47, 90, 100}) {
      for (const auto& c : cases) {
        System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
        for (int r = 1; r <= n; ++r) {
          for (int col = 1; col <= n + 1; ++col) s.at(r, col) = values.ordinary();
          s.at(r, r) += 4 * n;
        }
        const int k = std::min(c.step, n - 1);
        switch (c.edge) {
          case dependentColumn:  // the sum of the two before: its pivot is rounding alone
            for (int r = 1; r <= n; ++r) s.at(r, k) = s.at(r, k - 1) + s.at(r, k - 2);
            break;
          case twoNans:
            // A NaN multiplier of step k below its pivot, which hands the pivot search on to the
            // rows after it; their right-hand sides, the pivot row's among them, hold a NaN of
            // another payload. The product of the two must be the multiplier's NaN.
            s.at(k + 1, k) = std::bit_cast<double>(quietNan);
            for (int r = k + 2; r <= n; ++r) s.at(r, n + 1) = std::bit_cast<double>(otherNan);
            break;
          case infinitePivotRowEntry:
            s.at(k, 1 + values.below(n)) = -inf;
            break;
          case infiniteRightHandSide:
            s.at(k, n + 1) = inf;
            break;
          case tie:  // opposite signs for step k's pivot
            s.at(n + 1 - k, k) = -s.at(k, k);
            break;
        }
        expectSameSolve(solvers, s, Way::sparse, caseNumber++);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Found by search: the plan of the first system applies to the second, whose huge entry makes a
// product overflow at step 1, so that a multiplier of a later step, in a row above its pivot
// where the pivot search never looks, is infinite. Its step must be done in full: infinity
// times the zeros of the pivot row gives NaN where a zero multiplier would change nothing.
TEST(SolverEquivalence, PlanGivesWayToAMultiplierThatOverflowed) {
  const std::vector<std::vector<double>> base = {
      {1.2359444235994494, -0.99574718116701066, 0, 0, -0.84541239870196483, -0.16612588894331148,
       0.63138605436457618},
      {-0.75900673158328014, 1.0331892841842574, 0, 0, 0, 0, 0},
      {0, 0, 2.0141033316148631, 0, 0, 0, -0.053308727995764471},
      {0, 0, 0, 2.3580891690528505, 0, 0, 0.94897387249969922},
      {0, 0, 0, 0.16108228982071315, 2.5947097829315435, 0, 0},
      {0, 0, 0, 0.67218379053382793, 0, 2.795106866786881, 0}};
  std::vector<std::vector<double>> huge = base;
  huge[0][4] = -1e308;
  Solvers solvers;
  int caseNumber = 0;
  for (const auto& rows : {base, huge}) {
    const int n = static_cast<int>(rows.size());
    System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c <= n; ++c) s.at(r + 1, c + 1) = rows[r][c];
    }
    expectSameSolve(solvers, s, Way::sparse, caseNumber++);
  }
}

// Cases picked by hand: each is a way the fast solver could skip an update that changes a bit.
TEST(SolverEquivalence, SignedZerosAndNonFiniteValuesAtTheirEdges) {
  Solvers solvers;
  const std::vector<std::vector<double>> cases[] = {
      // A negative pivot divides the +0 of its row into −0; the multipliers of later steps then
      // meet −0 targets with products of either sign.
      {{-2, 0, 0, 0}, {0, 3, 0, -0.0}, {1, 0, -5, 0}},
      {{-1, 0, 0}, {0.5, -1, 0}},
      // −0 already in the system, in the right-hand side and as a multiplier.
      {{4, -0.0, -0.0}, {-0.0, 2, -0.0}},
      {{-0.0, 1, 1}, {2, -0.0, -0.0}},
      // A subnormal quotient that rounds to −0.
      {{-1e300, 4e-320, 1}, {1, 1, -0.0}},
      // Infinities and NaN in the multipliers, the pivot row and the right-hand side.
      {{1, inf, 0}, {0, 1, 0}},
      {{1, 0, 0}, {inf, 1, 0}},
      {{nan, 1, 1}, {1, 1, 2}},
      {{1, 1, 1}, {nan, 0, 0}},
      {{inf, 0, 1}, {0, 1, 0}},
      {{1e300, 1e300, 1}, {1e300, -1e300, 1}},
      // Pivots at the threshold, ties of opposite sign, a zero column.
      {{1e-12, 1, 1}, {0, 1, 0}},
      {{5e-13, 1, 1}, {0, 1, 0}},
      {{-2, 1, 3}, {2, 1, 5}},
      {{0, 1, 1}, {-0.0, 2, 3}},
  };
  int caseNumber = 0;
  for (const auto& rows : cases) {
    const int n = static_cast<int>(rows.size());
    System s{n, std::vector<double>((n + 1) * (n + 2), 0.0)};
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c <= n; ++c) s.at(r + 1, c + 1) = rows[r][c];
    }
    for (Way way : {Way::fast, Way::sparse}) {
      expectSameSolve(solvers, s, way, caseNumber++);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The netlists whose runs must give the same table with either solver: every example and every
// benchmark circuit, shortened. The internal steps of the shortened runs: about 2000, fewer under
// the sanitizers, which check memory rather than equivalence and run many times slower.
#ifdef TRANZEL_SANITIZE
constexpr int shortSpan = 300;
#else
constexpr int shortSpan = 2000;
#endif

// Every letter once, with the coupling of two inductors, a switch and a piecewise-linear
// resistor, so that every stamp's way of writing the matrix meets the fast solver.
const char everyLetter[] =
    "todas as letras\n"
    "V1 a 0 SIN (0 2 1000 0 0 0 100)\n"
    "R1 a b 100\n"
    "G1 b 0 a 0 0.001\n"
    "E1 c 0 b 0 2\n"
    "R2 c d 50\n"
    "F1 d 0 e 0 0.5\n"
    "R3 d e 20\n"
    "H1 f 0 q 0 10\n"
    "R10 d q 30\n"
    "R4 f 0 1000\n"
    "O1 g 0 h 0\n"
    "R5 h c 1000\n"
    "R6 g h 2000\n"
    "I1 0 b PULSE (0 1e-3 1e-5 1e-5 1e-5 1e-4 4e-4 10)\n"
    "C1 b 0 1e-7\n"
    "B1 c 0 a 0 1e-8\n"
    "L1 d k 1e-3\n"
    "L2 k 0 2e-3\n"
    "K1 L1 L2 0.5\n"
    "X1 k 0 1e-3\n"
    "D1 c m\n"
    "R7 m 0 100\n"
    "Q1 n m 0 NPN\n"
    "R8 a n 1000\n"
    "M1 p n 0 0 NMOS L=1e-6 W=1e-5\n"
    "R9 a p 1000\n"
    "S1 p 0 a 0 10 0.001 1\n"
    "N1 n 0 -1 -1e-3 0 0 1 1e-3 2 3e-3\n"
    ".TRAN 1e-3 1e-6 TRAP 1\n";

struct RunOutcome {
  bool success;
  std::vector<std::string> log;
  std::string table;
};

RunOutcome runWith(const TempFolder& folder, const std::string& text, Solver solver,
                   bool basicRegistersOnly = false) {
  TestProgram test;
  test.options.solver = solver;
  test.options.basicRegistersOnly = basicRegistersOnly;
  const std::string path = folder.write("circuit.net", text);
  RunOutcome out;
  out.success = test.analyse(path);
  out.log = test.log.lines;
  out.table = folder.read(lastTableOf(text));
  return out;
}

// The log without the hint that only the fast solver, which measures its fill, gives.
std::vector<std::string> withoutHint(std::vector<std::string> log) {
  std::erase_if(log, [](const std::string& line) { return line.rfind("Dica: ", 0) == 0; });
  return log;
}

void expectSameRuns(const std::string& text) {
  TempFolder folder;
  const RunOutcome expected = runWith(folder, text, Solver::reference);
  for (bool basicRegistersOnly : {false, true}) {
    SCOPED_TRACE(basicRegistersOnly ? "basic vector registers" : "widest vector registers");
    const RunOutcome actual = runWith(folder, text, Solver::fast, basicRegistersOnly);
    EXPECT_EQ(actual.success, expected.success);
    EXPECT_EQ(withoutHint(actual.log), expected.log);
    EXPECT_TRUE(actual.table == expected.table) << "the tables differ";
  }
  // An operating point's table has one row.
  EXPECT_GT(splitLines(expected.table).size(), lastTableOf(text) == "circuit_op.tab" ? 1u : 10u);
}

class NetlistEquivalence : public ::testing::TestWithParam<std::string> {};

TEST_P(NetlistEquivalence, SameTableWithEitherSolver) {
  expectSameRuns(withShortSpan(readTextFile(GetParam()), shortSpan));
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndBenchmarks, NetlistEquivalence,
                         ::testing::ValuesIn(exampleAndBenchmarkNetlists()),
                         [](const auto& info) { return netlistTestName(info.param); });

// A system of up to 32 variables goes the way its fill pays: a ladder of 31 diodes, whose plan
// makes a sixteenth of the updates in place, replays it; a diode bridge of 5 variables, whose
// plan saves little, is eliminated in place. The tables are the reference's either way.
TEST(SolverEquivalence, SmallSystemsGoTheWayTheirFillPays) {
  std::string ladder = "Escada de diodos\nVin n0 0 SIN (0 1 10000 0 0 0 1e9)\n";
  for (int i = 1; i <= 31; ++i) {
    const std::string node = "n" + std::to_string(i), previous = "n" + std::to_string(i - 1);
    ladder += "R" + std::to_string(i) + " " + previous + " " + node + " 100\n";
    ladder += "C" + std::to_string(i) + " " + node + " 0 1e-9\n";
    ladder += "D" + std::to_string(i) + " " + node + " 0\n";
  }
  ladder += ".TRAN 2e-5 1e-8 TRAP 1\n";
  const std::string bridge =
      "Ponte\nVs s 0 SIN (0 10 1000 0 0 0 1e9)\nRs s a 1\nD1 a p\nD2 0 p\nD3 m a\nD4 m 0\n"
      "Rl p m 1000\nCl p m 1e-5\nRbp p 0 100000\nRbm m 0 100000\n.TRAN 2e-4 1e-7 TRAP 1\n";
  struct Case {
    const std::string* netlist;
    bool replays;
  } cases[] = {{&ladder, true}, {&bridge, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replays ? "ladder" : "bridge");
    expectSameRuns(*c.netlist);
    TempFolder folder;
    TestProgram test;
    ASSERT_TRUE(test.analyse(folder.write("circuit.net", *c.netlist)));
    const FastSolver::Statistics& solved = test->fastSolver.statistics();
    if (c.replays) {
      EXPECT_GT(solved.replays, solved.solves * 9 / 10);
    } else {
      EXPECT_EQ(solved.replays, 0);
    }
  }
}

TEST(SolverEquivalence, EveryElementLetterGivesTheSameTable) {
  expectSameRuns(everyLetter);
}

// One program through runs of different sizes and both solvers in turn, as the desktop program
// runs netlist after netlist: what a run leaves in the matrix and its marks, the reference's
// unmarked writes included, must not reach the next.
TEST(SolverEquivalence, RunsInTurnWithBothSolversInOneProgram) {
  TempFolder folder;
  const std::string small =
      "divisor\nV1 a 0 DC 3\nR1 a b 1000\nR2 b 0 2000\n.TRAN 1e-4 1e-6 BE 1\n";
  const std::string large = everyLetter;
  struct Run {
    const std::string* netlist;
    Solver solver;
  } runs[] = {{&large, Solver::reference}, {&small, Solver::fast}, {&large, Solver::fast},
              {&small, Solver::reference}, {&large, Solver::fast}, {&small, Solver::fast}};
  TestProgram shared;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.netlist == &small ? "small" : "large");
    const std::string path = folder.write("circuit.net", *run.netlist);
    shared.options.solver = run.solver;
    shared.log.lines.clear();
    ASSERT_TRUE(shared.analyse(path));
    const std::string table = folder.read("circuit.tab");
    const RunOutcome fresh = runWith(folder, *run.netlist, Solver::reference);
    EXPECT_TRUE(table == fresh.table);
  }
}

// A stamp that wrote the matrix without marking the entry would leave it out of the fast
// solver's system: after an assembly of every letter, at several points of a run, every entry
// that is not +0 is marked.
TEST(SolverEquivalence, AssemblyMarksEveryEntryItWrites) {
  TempFolder folder;
  const std::string path = folder.write("circuit.net", everyLetter);
  for (int points : {1, 2, 3, 50}) {
    SCOPED_TRACE(points);
    TestProgram test;
    test.options.timePointCap = points;
    ASSERT_TRUE(test.analyse(path));
    assembleSystem(test->system, test->run, test->circuit);
    const int n = test->circuit.variableCount;
    const SystemMatrix& m = test->system.systemMatrix;
    for (int r = 0; r <= n; ++r) {
      for (int c = 0; c <= n + 1; ++c) {
        if (bits(m[r][c]) != 0) {
          EXPECT_TRUE(m.written(r).contains(c)) << r << "," << c;
        }
      }
    }
  }
}

// formatGeneral works most digits out itself: against printf at the edges of "%g" (powers of
// ten just below and above, the switches between fixed and exponent notation, ties of the
// seventh digit, subnormals, zeros of both signs, infinities, NaN) and on random values.
TEST(TableNumbers, FormatGeneralWritesWhatPrintfWrites) {
  std::vector<double> cases = {
      0.0,        -0.0,     1,        -1,        0.5,      1e-5,          1e-4,
      9.99995e-5, 99999.95, 999999.5, 9999995.0, 123456.5, 100000,        1e6,
      999999,     0.1,      1e100,    1e-100,    5e-324,   4e-310,        1.7976931348623157e308,
      inf,        -inf,     nan,      -nan,      2.5,      0.000123456789};
  for (int e = -330; e <= 310; ++e) {
    for (double m : {1.0, 9.99999, 9.999995, 9.9999949999, 5.0, 1.000005, 1.0000049999999}) {
      const double v = m * std::pow(10.0, e);
      for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, inf)}) {
        cases.push_back(x);
        cases.push_back(-x);
      }
    }
  }
  std::mt19937_64 generator(99);
  for (int k = 0; k < 20000; ++k) {
    // Exact ties of the seventh digit: six digits and a half, times a power of two.
    const double tie = static_cast<double>(100000 + generator() % 900000) + 0.5;
    cases.push_back(std::ldexp(tie, static_cast<int>(generator() % 40) - 20));
  }
  for (int k = 0; k < 200000; ++k) {
    const uint64_t r = generator();
    switch (k % 3) {
      case 0:
        cases.push_back(std::bit_cast<double>(r));
        break;
      case 1:
        cases.push_back(std::ldexp(static_cast<double>(r >> 11) / 9007199254740992.0,
                                   static_cast<int>(generator() % 120) - 60));
        break;
      default:
        cases.push_back((static_cast<double>(r % 20000001) - 1e7) /
                        std::pow(10.0, static_cast<int>(generator() % 12)));
        break;
    }
  }
  int mismatches = 0;
  for (double v : cases) {
    char ours[generalFormatLength + 1], theirs[64];
    *formatGeneral(ours, v) = '\0';
    snprintf(theirs, sizeof theirs, "%g", v);
    if (strcmp(ours, theirs) != 0 && ++mismatches <= 10) {
      ADD_FAILURE() << "formatGeneral(" << std::hexfloat << v << ") gave " << ours << ", printf "
                    << theirs;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
