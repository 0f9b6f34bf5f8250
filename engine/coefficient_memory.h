// The coefficients of the last system a solver saw, to tell whether the next has the same: on a
// fixed step a linear circuit assembles the same coefficients at every point (only the sources
// move the right-hand side), and a circuit whose nonlinear elements stamped the same values again
// does too. A solver that kept what it did to the last system then needs to redo only the
// right-hand side's part.
#pragma once

#include <array>

#include "circuit/circuit_tables.h"
#include "engine/index_set.h"

class SystemMatrix;

class CoefficientMemory {
 public:
  enum class Check {
    same,        // the coefficients are bitwise those remembered
    remembered,  // they differ, and are remembered now
    stale,       // not compared; what is remembered is some earlier system's
  };

  // Compares the coefficients of matrix (rows and columns 1..n: not the right-hand side, not
  // ground's row and column) with those remembered, entries in use and bits alike, and remembers
  // them. After several systems in a row that differed it compares only now and then, more
  // rarely the longer they keep differing: the comparison costs a pass over the entries, which a
  // circuit whose coefficients never repeat would pay for nothing.
  Check check(const SystemMatrix& matrix);
  // The same for coefficients held as the count values of a pattern (compressed columns), which
  // the caller numbers: values of different patterns always differ.
  Check check(const double* values, int count, unsigned pattern);

  // Forgets what is remembered: the next check remembers anew.
  void forget();

  // Counts the contents remembered: a solver that kept the work of a system keeps the count with
  // it, and uses that work again only while the count is the same.
  unsigned generation() const { return contents; }

 private:
  void remember(const SystemMatrix& matrix);
  void remember(const double* values, int count, unsigned pattern);
  // After a comparison that found other coefficients, now remembered.
  Check differed();

  int n = -1;  // the variables of the dense system remembered (-1: none)
  // The pattern whose values are remembered instead, and their count (-1: none).
  unsigned pattern = 0;
  int count = -1;
  unsigned contents = 0;
  int misses = 0;     // systems in a row that differed
  int countdown = 0;  // systems left before the next comparison
  std::array<IndexSet, maxVariables + 1> marks;
  // A dense system's values by row and column, or a pattern's, one after the other from the start.
  double values[maxVariables + 1][maxVariables + 1];
  static_assert(maxVariables * maxVariables <= (maxVariables + 1) * (maxVariables + 1));
};
