// The matrix of the linear system of modified nodal analysis, with the marks of the entries
// written since it was last cleared. Row r is the equation of variable r, column c its
// coefficient, column n+1 the right-hand side (n the variable count given to the last clear).
// Row and column 0 belong to ground: stamps write into them like any other, so element code
// never tests for ground, and the solvers never read them.
//
// The matrix is written only through writers that mark what they write: a clear then touches
// only those entries, and the fast solver knows every other entry to be +0. Stamps only add to
// entries, which start at +0 after a clear, and adding to +0 never gives −0: an assembled
// system holds no −0.
#pragma once

#include <array>

#include "circuit/circuit_tables.h"
#include "engine/index_set.h"

static_assert(maxVariables + 2 <= IndexSet::capacity);

class SystemMatrix {
 public:
  using Row = double[maxVariables + 2];

  // An entry that a stamp adds to, and nothing else.
  class Entry {
   public:
    void operator+=(double v) { value += v; }
    void operator-=(double v) { value -= v; }

   private:
    friend class SystemMatrix;
    explicit Entry(double& value) : value(value) {}
    double& value;
  };

  // Sets every entry written since the last clear to +0 and starts the assembly of a system of
  // n variables.
  void clear(int n);
  int variableCount() const { return n; }
  int rightHandSideColumn() const { return n + 1; }
  // The clears so far: each assembly into this matrix begins with one.
  unsigned long long clears() const { return clearCount; }

  // The entry at (row, column), marked as written, for a stamp to add to.
  Entry entry(int row, int column) {
    marks[row].insert(column);
    return Entry(values[row][column]);
  }

  const Row& operator[](int row) const { return values[row]; }
  const Row* rows() const { return values; }
  // The columns of row written since the last clear.
  const IndexSet& written(int row) const { return marks[row]; }

  // For a solver that eliminates in place: the rows, every entry of rows 1..n and columns
  // 1..n+1 marked as written.
  Row* rowsForElimination();
  // For a solver that eliminates elsewhere: stores variable row's value in the right-hand side.
  void storeSolution(int row, double value) {
    marks[row].insert(n + 1);
    values[row][n + 1] = value;
  }

 private:
  // The sparse mode's assembly puts the entries outside its pattern here.
  friend class CompressedMatrix;

  Row values[maxVariables + 1];
  std::array<IndexSet, maxVariables + 1> marks;
  int n;
  unsigned long long clearCount = 0;
};
