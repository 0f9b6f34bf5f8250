// Comparing and remembering the coefficients of a system.
#include "engine/coefficient_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/system_matrix.h"

namespace {

uint64_t bitsOf(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// After this many systems in a row that differed, the comparisons thin out: the gap between
// two doubles with every further miss, up to the longest gap.
constexpr int missesBeforeGaps = 4;
constexpr int longestGap = 64;

}  // namespace

void CoefficientMemory::forget() {
  n = -1;
  count = -1;
  ++contents;
  misses = 0;
  countdown = 0;
}

void CoefficientMemory::remember(const SystemMatrix& matrix) {
  n = matrix.variableCount();
  count = -1;
  ++contents;
  const IndexSet columns = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    marks[r] = matrix.written(r) & columns;
    double* row = values[r];
    const double* from = matrix[r];
    marks[r].forEach([&](int c) { row[c] = from[c]; });
  }
}

CoefficientMemory::Check CoefficientMemory::check(const SystemMatrix& matrix) {
  if (countdown > 0) {
    // The last system of a gap is remembered, so that the next one is compared with it.
    if (--countdown > 0) return Check::stale;
    remember(matrix);
    return Check::remembered;
  }
  const int size = matrix.variableCount();
  bool same = size == n;
  const IndexSet columns = IndexSet::range(1, size);
  for (int r = 1; same && r <= size; ++r) {
    const IndexSet marked = matrix.written(r) & columns;
    if (marked.words[0] != marks[r].words[0] || marked.words[1] != marks[r].words[1]) {
      same = false;
      break;
    }
    const double* row = values[r];
    const double* from = matrix[r];
    uint64_t differ = 0;
    marked.forEach([&](int c) { differ |= bitsOf(row[c]) ^ bitsOf(from[c]); });
    same = differ == 0;
  }
  if (same) {
    misses = 0;
    return Check::same;
  }
  remember(matrix);
  return differed();
}

CoefficientMemory::Check CoefficientMemory::differed() {
  ++misses;
  if (misses >= missesBeforeGaps)
    countdown = std::min(longestGap, 1 << std::min(misses - missesBeforeGaps + 1, 6));
  return Check::remembered;
}

void CoefficientMemory::remember(const double* from, int entries, unsigned patternNumber) {
  n = -1;
  count = entries;
  pattern = patternNumber;
  ++contents;
  std::memcpy(values, from, sizeof(double) * entries);
}

CoefficientMemory::Check CoefficientMemory::check(const double* from, int entries,
                                                  unsigned patternNumber) {
  if (countdown > 0) {
    if (--countdown > 0) return Check::stale;
    remember(from, entries, patternNumber);
    return Check::remembered;
  }
  // Byte for byte: the bits, −0 against +0 and NaNs' payloads included.
  if (count == entries && pattern == patternNumber &&
      std::memcmp(values, from, sizeof(double) * entries) == 0) {
    misses = 0;
    return Check::same;
  }
  remember(from, entries, patternNumber);
  return differed();
}
