// The sparse mode's system as its stamps write it: straight into the compressed columns that KLU
// factors, through a table of each entry's place built when a pattern is analysed, so that an
// assembly neither clears a dense matrix nor gathers one into columns. Every addition lands in
// its entry in the order the stamps make it, as in the dense matrix: the values are the bits a
// dense assembly would hold.
//
// An entry outside the analysed pattern (the first assembly of a run, a device that begins to
// write where it did not) goes to the system's dense matrix instead, marked there, and the
// assembly is told to have spilled: the solver then moves the columns' values beside it and
// analyses the pattern that holds both. An entry of the pattern that an assembly does not write
// holds +0, an explicit zero to KLU.
#pragma once

#include <cstdint>

#include "circuit/circuit_tables.h"
#include "engine/system_matrix.h"

class CompressedMatrix {
 public:
  // An entry that a stamp adds to, and nothing else.
  class Entry {
   public:
    void operator+=(double v) { value += v; }
    void operator-=(double v) { value -= v; }

   private:
    friend class CompressedMatrix;
    explicit Entry(double& value) : value(value) {}
    double& value;
  };

  // Starts the assembly of a system of n variables: every value and the right-hand side at +0,
  // and the dense matrix, where entries outside the pattern go, left with none of its entries in
  // rows and columns 1..n written (it keeps only a solution in its right-hand side column).
  void clear(int n, SystemMatrix& dense);
  int variableCount() const { return n; }

  // The part of a point's systems that its first assembly adds once: keepPointPart() after the
  // stamps that write the same at every assembly of the point, unless an entry fell outside the
  // pattern; startFromPointPart() starts a later assembly of the point with what they wrote, as
  // clear() would after them, and is false when nothing is kept (none since dropPointPart(), or a
  // pattern mapped since).
  void keepPointPart();
  void dropPointPart() { pointPartKept = false; }
  bool startFromPointPart(int n, SystemMatrix& dense);
  int rightHandSideColumn() const { return n + 1; }

  // The entry at (row, column) for a stamp to add to: its place in the columns, the right-hand
  // side, a place of ground's row and column that nothing reads, or, outside the pattern, the
  // dense matrix's entry.
  Entry entry(int row, int column) {
    const unsigned place = places[row][column];
    if (place == outside) [[unlikely]] {
      // Inline, so that the stamps call nothing and keep their values in registers.
      outsideWritten = true;
      spillTo->marks[row].insert(column);
      return Entry(spillTo->values[row][column]);
    }
    return Entry(store[place]);
  }

  // Whether an entry of this assembly fell outside the pattern.
  bool spilled() const { return outsideWritten; }

  // The places of the pattern of n variables whose columns are columnStarts and rowIndices (KLU's
  // compressed columns, numbered from 0); forget() leaves no pattern, every entry outside it.
  void map(int n, const int* columnStarts, const int* rowIndices);
  void forget();
  // The variables of the pattern mapped (-1: none).
  int mappedSize() const { return mapped; }

  // The values of the mapped pattern's columns, as KLU takes them, and the right-hand side of
  // rows 1..n (index 0 for row 1).
  double* values() { return store + 1 + mapped; }
  double* rightHandSide() { return store + 1; }

  // Takes the values of the mapped pattern from a dense assembly, whose entries must all lie in
  // the pattern: those it did not write are +0.
  void gather(const SystemMatrix& dense);

  // Adds the columns' values and the right-hand side to the dense matrix, marking every entry of
  // the pattern: the dense matrix then holds the whole system, as a dense assembly would have
  // left it. Only after an assembly into this matrix, with the dense one as clear() left it but
  // for the entries that spilled.
  void addTo(SystemMatrix& dense);

 private:
  // Every entry of rows 0..size and columns 0..size + 1 outside the pattern but ground's, which
  // go to place 0, and the right-hand side's.
  void placeNothing(int size);
  // Leaves the dense matrix with none of its entries in rows and columns 1..n but a solution.
  void prepareDense(SystemMatrix& dense);
  int storeSize() const { return 1 + n + (mapped == n ? entryCount : 0); }

  // No entry of the pattern there: the addition goes to the dense matrix.
  static constexpr uint16_t outside = 0xFFFF;
  static_assert(1 + maxVariables + maxVariables * maxVariables < outside);

  // places[row][column]: where in store the entry is. Place 0 takes ground's row and column,
  // places 1..n the right-hand side, the next ones the values of the pattern by columns.
  uint16_t places[maxVariables + 1][maxVariables + 2];
  double store[1 + maxVariables + maxVariables * maxVariables];
  // store as the point's first assembly left it after the stamps that write the same throughout.
  double pointStore[1 + maxVariables + maxVariables * maxVariables];
  bool pointPartKept = false;
  int n = 0;
  int placed = -1;     // the size places is laid out for (-1: none)
  int mapped = -1;     // the size of the pattern in places (-1: none)
  int entryCount = 0;  // the mapped pattern's
  bool outsideWritten = false;
  SystemMatrix* spillTo = nullptr;
  // The dense matrix holds entries of this system beside a solution (a spill, addTo).
  bool denseWritten = false;
  // The dense matrix last cleared here, and its count of clears then: any assembly of its own
  // since changes the count.
  const SystemMatrix* denseCleared = nullptr;
  unsigned long long denseAssemblies = 0;
};
