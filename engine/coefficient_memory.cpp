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
  kind = Kind::none;
  ++contents;
  misses = 0;
  countdown = 0;
}

void CoefficientMemory::remember(const SystemMatrix& matrix) {
  kind = Kind::dense;
  n = matrix.variableCount();
  ++contents;
  const IndexSet columns = IndexSet::range(1, n);
  for (int r = 1; r <= n; ++r) {
    marks[r] = matrix.written(r) & columns;
    double* row = values + r * rowLength;
    const double* from = matrix[r];
    marks[r].forEach([&](int c) { row[c] = from[c]; });
  }
}

void CoefficientMemory::remember(const double* from, int entries, unsigned patternNumber) {
  kind = Kind::compressed;
  count = entries;
  pattern = patternNumber;
  ++contents;
  std::memcpy(values, from, sizeof(double) * entries);
}

bool CoefficientMemory::inGap() {
  if (countdown == 0) return false;
  // The last system of a gap is remembered, so that the next one is compared with it.
  return --countdown > 0;
}

CoefficientMemory::Check CoefficientMemory::differed() {
  ++misses;
  if (misses >= missesBeforeGaps)
    countdown = std::min(longestGap, 1 << std::min(misses - missesBeforeGaps + 1, 6));
  return Check::remembered;
}

CoefficientMemory::Check CoefficientMemory::check(const SystemMatrix& matrix) {
  const bool gapEnds = countdown > 0;
  if (inGap()) return Check::stale;
  if (gapEnds) {
    remember(matrix);
    return Check::remembered;
  }
  const int size = matrix.variableCount();
  bool same = kind == Kind::dense && size == n;
  const IndexSet columns = IndexSet::range(1, size);
  for (int r = 1; same && r <= size; ++r) {
    const IndexSet marked = matrix.written(r) & columns;
    if (marked.words[0] != marks[r].words[0] || marked.words[1] != marks[r].words[1]) {
      same = false;
      break;
    }
    const double* row = values + r * rowLength;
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

CoefficientMemory::Check CoefficientMemory::check(const double* from, int entries,
                                                  unsigned patternNumber) {
  const bool gapEnds = countdown > 0;
  if (inGap()) return Check::stale;
  if (gapEnds) {
    remember(from, entries, patternNumber);
    return Check::remembered;
  }
  bool same = kind == Kind::compressed && pattern == patternNumber && count == entries;
  if (same) {
    const double* kept = values;
    uint64_t differ = 0;
    for (int p = 0; p < entries; ++p) differ |= bitsOf(kept[p]) ^ bitsOf(from[p]);
    same = differ == 0;
  }
  if (same) {
    misses = 0;
    return Check::same;
  }
  remember(from, entries, patternNumber);
  return differed();
}
