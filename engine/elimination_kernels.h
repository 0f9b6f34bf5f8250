// The inner loops of the fast elimination, on columns of the working copy: an update of a run
// of consecutive rows, the check that values are finite, the pivot search and the clear of a run.
// The elimination that works every step out, and the small systems eliminated in place, use them
// two doubles at a time; the replay of a plan (elimination_plan.cpp) uses the "Wide" ones, four
// doubles at a time. Every one gives each element the same IEEE operation as a plain loop (there
// is no fused multiply-add in our builds), so that the bits are those of the plain elimination.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The replay of a plan and the dense elimination are compiled twice: for any x86-64 and for the
// processors with the 256-bit vector registers. Both do the same IEEE operations in the same
// order (there are no fused multiply-adds in our builds), so they give the same bits; the second
// is taken where the processor has those registers.
#if defined(__x86_64__)
#define WIDE_REGISTERS __attribute__((target("avx2")))
#define WIDE_REGISTERS_PRESENT __builtin_cpu_supports("avx2")
#else
#define WIDE_REGISTERS
#define WIDE_REGISTERS_PRESENT false
#endif

namespace elimination {

using DoublePair = double __attribute__((vector_size(16)));
using BitsPair = int64_t __attribute__((vector_size(16)));
// The finiteness check adds into the sign bit, which only unsigned lanes may do.
using UnsignedBitsPair = uint64_t __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* p) {
  DoublePair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline BitsPair loadBits(const double* p) {
  BitsPair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A value is not finite when its exponent bits are all ones, and then adding one to its
// exponent field carries into the sign bit.
constexpr uint64_t exponentBits = 0x7ff0000000000000, exponentUnit = 0x0010000000000000;

// column[first..last] −= multipliers[first..last] · y
inline void updateRun(double* __restrict column, const double* __restrict multipliers, double y,
                      int first, int last) {
  const DoublePair factor = {y, y};
  int r = first;
  for (; r < last; r += 2) {
    const DoublePair updated = loadPair(column + r) - loadPair(multipliers + r) * factor;
    std::memcpy(column + r, &updated, sizeof updated);
  }
  if (r == last) column[r] -= multipliers[r] * y;
}

// column[first..last] = +0, two entries at a time: runs are short, and a call of memset, which a
// plain loop would become, costs more than the stores.
inline void clearRun(double* column, int first, int last) {
  const DoublePair zeros = {0, 0};
  int r = first;
  for (; r < last; r += 2) std::memcpy(column + r, &zeros, sizeof zeros);
  if (r == last) column[r] = 0.0;
}

// The same loops four doubles at a time, for the replay of a plan (elimination_plan.cpp), which
// is compiled for the wider registers where the processor has them. Four doubles of a generic
// vector are two operations on processors without them, so the results are the same bits
// everywhere; only the speed differs. The vectors are never passed or returned: the wide
// registers change how a function would take them.
using DoubleQuad = double __attribute__((vector_size(32)));
using UnsignedBitsQuad = uint64_t __attribute__((vector_size(32)));

// updateRun, four rows at a time.
[[gnu::always_inline]] inline void updateRunWide(double* __restrict column,
                                                 const double* __restrict multipliers, double y,
                                                 int first, int last) {
  const DoubleQuad factor = {y, y, y, y};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    DoubleQuad f, x;
    std::memcpy(&f, multipliers + r, sizeof f);
    std::memcpy(&x, column + r, sizeof x);
    x -= f * factor;
    std::memcpy(column + r, &x, sizeof x);
  }
  for (; r <= last; ++r) column[r] -= multipliers[r] * y;
}

// updateRunWide on two columns at once, reading the multipliers once.
[[gnu::always_inline]] inline void updateRunTwoWide(double* __restrict column,
                                                    double* __restrict other,
                                                    const double* __restrict multipliers, double y,
                                                    double z, int first, int last) {
  const DoubleQuad factor = {y, y, y, y}, otherFactor = {z, z, z, z};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    DoubleQuad f, x, w;
    std::memcpy(&f, multipliers + r, sizeof f);
    std::memcpy(&x, column + r, sizeof x);
    std::memcpy(&w, other + r, sizeof w);
    x -= f * factor;
    w -= f * otherFactor;
    std::memcpy(column + r, &x, sizeof x);
    std::memcpy(other + r, &w, sizeof w);
  }
  for (; r <= last; ++r) {
    column[r] -= multipliers[r] * y;
    other[r] -= multipliers[r] * z;
  }
}

// updateRunTwoWide (or, with one column, updateRunWide) that also tells whether the multipliers
// are all finite, in the same pass.
template <bool twoColumns>
[[gnu::always_inline]] inline bool updateRunsWideChecking(double* __restrict column,
                                                          double* __restrict other,
                                                          const double* __restrict multipliers,
                                                          double y, double z, int first, int last) {
  const UnsignedBitsQuad exponents = {exponentBits, exponentBits, exponentBits, exponentBits};
  const UnsignedBitsQuad units = {exponentUnit, exponentUnit, exponentUnit, exponentUnit};
  const DoubleQuad factor = {y, y, y, y}, otherFactor = {z, z, z, z};
  UnsignedBitsQuad carried = {0, 0, 0, 0};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    DoubleQuad f, x;
    std::memcpy(&f, multipliers + r, sizeof f);
    carried |= ((UnsignedBitsQuad)f & exponents) + units;
    std::memcpy(&x, column + r, sizeof x);
    x -= f * factor;
    std::memcpy(column + r, &x, sizeof x);
    if constexpr (twoColumns) {
      DoubleQuad w;
      std::memcpy(&w, other + r, sizeof w);
      w -= f * otherFactor;
      std::memcpy(other + r, &w, sizeof w);
    }
  }
  bool finite = ((carried[0] | carried[1] | carried[2] | carried[3]) >> 63) == 0;
  for (; r <= last; ++r) {
    finite = finite && std::isfinite(multipliers[r]);
    column[r] -= multipliers[r] * y;
    if constexpr (twoColumns) other[r] -= multipliers[r] * z;
  }
  return finite;
}

// Whether x[first..last] are all finite.
inline bool runFinite(const double* x, int first, int last) {
  const UnsignedBitsPair exponents = {exponentBits, exponentBits};
  const UnsignedBitsPair units = {exponentUnit, exponentUnit};
  UnsignedBitsPair carried = {0, 0};
  int r = first;
  for (; r < last; r += 2) carried |= ((UnsignedBitsPair)loadBits(x + r) & exponents) + units;
  bool finite = ((carried[0] | carried[1]) >> 63) == 0;
  if (r == last) finite = finite && std::isfinite(x[r]);
  return finite;
}

// updateRun that also tells whether the multipliers are all finite, in the same pass.
inline bool updateRunChecking(double* __restrict column, const double* __restrict multipliers,
                              double y, int first, int last) {
  const UnsignedBitsPair exponents = {exponentBits, exponentBits};
  const UnsignedBitsPair units = {exponentUnit, exponentUnit};
  const DoublePair factor = {y, y};
  UnsignedBitsPair carried = {0, 0};
  int r = first;
  for (; r < last; r += 2) {
    const DoublePair f = loadPair(multipliers + r);
    carried |= ((UnsignedBitsPair)f & exponents) + units;
    const DoublePair updated = loadPair(column + r) - f * factor;
    std::memcpy(column + r, &updated, sizeof updated);
  }
  bool finite = ((carried[0] | carried[1]) >> 63) == 0;
  if (r == last) {
    finite = finite && std::isfinite(multipliers[r]);
    column[r] -= multipliers[r] * y;
  }
  return finite;
}

// The end of a pivot search, given the greatest magnitude of x[first..last] and whether one of
// them is NaN.
inline void pivotOfLargest(const double* x, int first, int last, double largest, bool hasNan,
                           double& p, int& row) {
  p = 0.0;
  row = first;
  if (hasNan) {
    double magnitude = 0.0;
    for (int k = first; k <= last; ++k) {
      if (!(std::fabs(x[k]) <= magnitude)) {
        p = x[k];
        magnitude = std::fabs(p);
        row = k;
      }
    }
    return;
  }
  if (largest == 0) return;
  for (int k = first;; ++k) {
    if (std::fabs(x[k]) == largest) {
      p = x[k];
      row = k;
      return;
    }
  }
}

// The pivot of x[first..last] as the plain elimination finds it: starting from p = 0, each row
// whose magnitude is not at most |p| becomes the pivot. Without a NaN that is the first entry of
// the greatest magnitude (p stays +0 when every entry is a zero), which is found two doubles at
// a time; with a NaN the plain loop runs.
inline void searchPivot(const double* x, int first, int last, double& p, int& row) {
  const BitsPair magnitudeBits = {0x7fffffffffffffff, 0x7fffffffffffffff};
  // Two running maxima, so that each comparison waits for the one two pairs back.
  DoublePair greatest = {0, 0}, greatestToo = {0, 0};
  BitsPair nan = {0, 0};
  int r = first;
  for (; r + 2 < last; r += 4) {
    const DoublePair v = loadPair(x + r), w = loadPair(x + r + 2);
    const DoublePair vMagnitude = (DoublePair)((BitsPair)v & magnitudeBits);
    const DoublePair wMagnitude = (DoublePair)((BitsPair)w & magnitudeBits);
    nan |= (v != v) | (w != w);
    greatest = vMagnitude > greatest ? vMagnitude : greatest;
    greatestToo = wMagnitude > greatestToo ? wMagnitude : greatestToo;
  }
  for (; r < last; r += 2) {
    const DoublePair v = loadPair(x + r);
    const DoublePair magnitude = (DoublePair)((BitsPair)v & magnitudeBits);
    nan |= v != v;
    greatest = magnitude > greatest ? magnitude : greatest;
  }
  greatest = greatestToo > greatest ? greatestToo : greatest;
  double largest = greatest[0] > greatest[1] ? greatest[0] : greatest[1];
  bool hasNan = (nan[0] | nan[1]) != 0;
  if (r == last) {
    hasNan = hasNan || std::isnan(x[r]);
    largest = std::max(largest, std::fabs(x[r]));
  }
  pivotOfLargest(x, first, last, largest, hasNan, p, row);
}

// searchPivot, eight rows at a time in two running maxima (as in searchPivot, so that each
// comparison waits for the one two vectors back), then four, then one.
[[gnu::always_inline]] inline void searchPivotWide(const double* x, int first, int last, double& p,
                                                   int& row) {
  const UnsignedBitsQuad magnitudeBits = {0x7fffffffffffffff, 0x7fffffffffffffff,
                                          0x7fffffffffffffff, 0x7fffffffffffffff};
  DoubleQuad greatest = {0, 0, 0, 0}, greatestToo = {0, 0, 0, 0};
  UnsignedBitsQuad nan = {0, 0, 0, 0};
  int r = first;
  for (; r + 7 <= last; r += 8) {
    DoubleQuad v, w;
    std::memcpy(&v, x + r, sizeof v);
    std::memcpy(&w, x + r + 4, sizeof w);
    const DoubleQuad vMagnitude = (DoubleQuad)((UnsignedBitsQuad)v & magnitudeBits);
    const DoubleQuad wMagnitude = (DoubleQuad)((UnsignedBitsQuad)w & magnitudeBits);
    nan |= (UnsignedBitsQuad)((v != v) | (w != w));
    greatest = vMagnitude > greatest ? vMagnitude : greatest;
    greatestToo = wMagnitude > greatestToo ? wMagnitude : greatestToo;
  }
  for (; r + 3 <= last; r += 4) {
    DoubleQuad v;
    std::memcpy(&v, x + r, sizeof v);
    const DoubleQuad magnitude = (DoubleQuad)((UnsignedBitsQuad)v & magnitudeBits);
    nan |= (UnsignedBitsQuad)(v != v);
    greatest = magnitude > greatest ? magnitude : greatest;
  }
  greatest = greatestToo > greatest ? greatestToo : greatest;
  double largest = std::max(std::max(greatest[0], greatest[1]), std::max(greatest[2], greatest[3]));
  bool hasNan = (nan[0] | nan[1] | nan[2] | nan[3]) != 0;
  for (; r <= last; ++r) {
    hasNan = hasNan || std::isnan(x[r]);
    largest = std::max(largest, std::fabs(x[r]));
  }
  pivotOfLargest(x, first, last, largest, hasNan, p, row);
}

// clearRun, four entries at a time. The empty statements keep the compiler from turning the
// loops back into a call of memset.
[[gnu::always_inline]] inline void clearRunWide(double* column, int first, int last) {
  const DoubleQuad zeros = {0, 0, 0, 0};
  int r = first;
  for (; r + 3 <= last; r += 4) {
    std::memcpy(column + r, &zeros, sizeof zeros);
    asm volatile("");
  }
  for (; r <= last; ++r) {
    column[r] = 0.0;
    asm volatile("");
  }
}

}  // namespace elimination
