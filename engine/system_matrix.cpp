// Clearing the matrix by its marks.
#include "engine/system_matrix.h"

#include <bit>
#include <cstdint>

#include "engine/elimination_kernels.h"

void SystemMatrix::clear(int variables) {
  for (int r = 0; r <= maxVariables; ++r) {
    IndexSet& row = marks[r];
    if (row.empty()) continue;
    double* entries = values[r];
    for (int w = 0; w < 2; ++w) {
      const uint64_t bits = row.words[w];
      if (bits == 0) continue;
      // After an elimination in place the marks of a row are one run, cleared at once; after an
      // assembly they are scattered, and cleared one by one.
      const int start = std::countr_zero(bits);
      const uint64_t shifted = bits >> start;
      if ((shifted & (shifted + 1)) == 0) {
        elimination::clearRun(entries, w * 64 + start,
                              w * 64 + start + std::countr_one(shifted) - 1);
      } else {
        for (uint64_t rest = bits; rest != 0; rest &= rest - 1)
          entries[w * 64 + std::countr_zero(rest)] = 0.0;
      }
    }
    row.clear();
  }
  n = variables;
  ++clearCount;
}

SystemMatrix::Row* SystemMatrix::rowsForElimination() {
  const IndexSet block = IndexSet::range(1, n + 1);
  for (int r = 1; r <= n; ++r) marks[r] |= block;
  return values;
}
