// Laying out the places of a pattern, starting an assembly, and the way back to the dense matrix.
#include "engine/compressed_matrix.h"

#include <algorithm>
#include <cstring>

void CompressedMatrix::placeNothing(int size) {
  for (int r = 0; r <= size; ++r) {
    uint16_t* row = places[r];
    std::fill(row, row + size + 2, r == 0 ? 0 : outside);
    row[0] = 0;
    row[size + 1] = static_cast<uint16_t>(r);
  }
  placed = size;
  mapped = -1;
  entryCount = 0;
  pointPartKept = false;
}

void CompressedMatrix::forget() {
  placed = -1;
  mapped = -1;
  entryCount = 0;
  pointPartKept = false;
}

void CompressedMatrix::map(int size, const int* columnStarts, const int* rowIndices) {
  placeNothing(size);
  for (int j = 0; j < size; ++j) {
    for (int p = columnStarts[j]; p < columnStarts[j + 1]; ++p)
      places[rowIndices[p] + 1][j + 1] = static_cast<uint16_t>(1 + size + p);
  }
  mapped = size;
  entryCount = columnStarts[size];
}

void CompressedMatrix::prepareDense(SystemMatrix& dense) {
  // The dense matrix holds entries of its own after an assembly of its own, after a spill, and
  // after a solve by the reference: it is cleared then, and otherwise left as it is.
  if (outsideWritten || denseWritten || denseCleared != &dense ||
      dense.clears() != denseAssemblies || dense.variableCount() != n) {
    dense.clear(n);
    denseCleared = &dense;
    denseAssemblies = dense.clears();
  }
  outsideWritten = false;
  denseWritten = false;
  spillTo = &dense;
}

void CompressedMatrix::clear(int variables, SystemMatrix& dense) {
  n = variables;
  if (placed != n) placeNothing(n);
  std::memset(store, 0, sizeof(double) * storeSize());
  prepareDense(dense);
}

void CompressedMatrix::keepPointPart() {
  pointPartKept = !outsideWritten && mapped == n;
  if (pointPartKept) std::memcpy(pointStore, store, sizeof(double) * storeSize());
}

bool CompressedMatrix::startFromPointPart(int variables, SystemMatrix& dense) {
  if (!pointPartKept || variables != n) return false;
  std::memcpy(store, pointStore, sizeof(double) * storeSize());
  prepareDense(dense);
  return true;
}

void CompressedMatrix::gather(const SystemMatrix& dense) {
  n = mapped;
  std::memset(store, 0, sizeof(double) * (1 + n + entryCount));
  const IndexSet variables = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    const uint16_t* row = places[r];
    const double* from = dense[r];
    (dense.written(r) & variables).forEach([&](int c) {
      if (row[c] != outside) store[row[c]] = from[c];
    });
  }
}

void CompressedMatrix::addTo(SystemMatrix& dense) {
  // The dense entries of the pattern are +0, or a solution in the right-hand side's column: the
  // values are set, which is the addition to +0 they would have been.
  for (int r = 1; r <= n; ++r) {
    dense.marks[r].insert(n + 1);
    dense.values[r][n + 1] = store[r];
  }
  if (mapped == n) {
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) {
        const unsigned place = places[r][c];
        if (place == outside) continue;
        dense.marks[r].insert(c);
        dense.values[r][c] = store[place];
      }
    }
  }
  // From here on the dense matrix holds the system: the next assembly clears it.
  denseWritten = true;
}
