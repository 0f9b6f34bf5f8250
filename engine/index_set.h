// A set of the indices 0..127 held in two machine words: the rows and columns of the system
// (at most 101 rows and 102 columns). The fast solver keeps one per row for the columns whose
// entries may hold something other than +0, and one per column for the rows that do.
#pragma once

#include <bit>
#include <cstdint>

struct IndexSet {
  static constexpr int capacity = 128;
  uint64_t words[2];

  // The indices 0..count-1 (count in 0..128).
  static IndexSet below(int count) {
    const uint64_t ones = ~uint64_t{0};
    IndexSet s{};
    s.words[0] = count >= 64 ? ones : (uint64_t{1} << count) - 1;
    s.words[1] = count <= 64 ? 0 : count >= 128 ? ones : (uint64_t{1} << (count - 64)) - 1;
    return s;
  }

  // The indices first..last (none when last < first), all within 0..127.
  static IndexSet range(int first, int last) {
    if (last < first) return IndexSet{};
    return below(last + 1).without(below(first));
  }

  bool contains(int i) const { return (words[i >> 6] >> (i & 63)) & 1; }
  void insert(int i) { words[i >> 6] |= uint64_t{1} << (i & 63); }
  void erase(int i) { words[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
  bool empty() const { return (words[0] | words[1]) == 0; }
  int size() const { return std::popcount(words[0]) + std::popcount(words[1]); }
  void clear() { words[0] = words[1] = 0; }

  IndexSet operator|(const IndexSet& o) const {
    return {{words[0] | o.words[0], words[1] | o.words[1]}};
  }
  IndexSet operator&(const IndexSet& o) const {
    return {{words[0] & o.words[0], words[1] & o.words[1]}};
  }
  // The members of this set that are not in o.
  IndexSet without(const IndexSet& o) const {
    return {{words[0] & ~o.words[0], words[1] & ~o.words[1]}};
  }
  IndexSet& operator|=(const IndexSet& o) {
    words[0] |= o.words[0];
    words[1] |= o.words[1];
    return *this;
  }

  // Calls f(i) for every member i, in increasing order.
  template <class F>
  void forEach(F f) const {
    for (int w = 0; w < 2; ++w) {
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
        f(w * 64 + std::countr_zero(bits));
    }
  }
};

// The members of a set as runs first..last of consecutive indices, in increasing order: loops
// over a run go through consecutive memory.
struct IndexRuns {
  int count = 0;
  int first[IndexSet::capacity / 2];
  int last[IndexSet::capacity / 2];

  explicit IndexRuns(const IndexSet& s) {
    for (int w = 0; w < 2; ++w) {
      uint64_t bits = s.words[w];
      while (bits != 0) {
        const int start = std::countr_zero(bits);
        const int length = std::countr_one(bits >> start);
        const int from = w * 64 + start, to = from + length - 1;
        if (count > 0 && last[count - 1] == from - 1) {
          last[count - 1] = to;  // a run that goes on across the two words
        } else {
          first[count] = from;
          last[count] = to;
          ++count;
        }
        bits = start + length >= 64 ? 0 : bits & (~uint64_t{0} << (start + length));
      }
    }
  }
};
