// The frame of the fast fuzz targets: one reader each, no run. A target is one file,
//
//   TRANZEL_FUZZ_TARGET(typed_number) {
//     ... reads data[0..size), checks its properties with fuzzCheck ...
//   }
//
// which the fuzz build makes into libFuzzer's entry point (the executable fuzz_typed_number) and
// the test suite, built with TRANZEL_FUZZ_REPLAY, into the test FuzzReplay.typed_number, replaying
// the target's seeds and regressions (tests/fuzz/fuzz_replay.h). Adding a target is that file, its
// name in FAST_FUZZ_TARGETS (CMakeLists.txt) and a seed or two in tests/fuzz/corpus/<name>/ (and,
// when a shorter input reaches all its limits, its length in fuzz_options.sh).
//
// Speed: whatever a target needs beyond the input lives for the whole process (keptTables), and
// the reader under test resets what an input touches, as it does between two runs of the
// program; nothing of the size of the program object is made per input. What an input allocates
// it frees before it returns: libFuzzer takes an input that leaves more allocations than it freed
// for a leak, runs it again and then runs the leak checker, which costs far more than the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#ifdef TRANZEL_FUZZ_REPLAY

#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_replay.h"

// A property that fails is a test failure; the replay goes on with the next check.
inline void fuzzCheck(bool holds, const char* property) {
  if (!holds) ADD_FAILURE() << "falhou: " << property;
}

#define TRANZEL_FUZZ_TARGET(name)                            \
  static void name##Input(const uint8_t* data, size_t size); \
  TEST(FuzzReplay, name) {                                   \
    replayFuzzInputs(#name, name##Input, 1);                 \
  }                                                          \
  static void name##Input(const uint8_t* data, size_t size)

#else

#include <cstdio>
#include <cstdlib>

// A property that fails ends the process as a crash, so that libFuzzer keeps the input.
inline void fuzzCheck(bool holds, const char* property) {
  if (holds) return;
  fprintf(stderr, "falhou: %s\n", property);
  abort();
}

#define TRANZEL_FUZZ_TARGET(name)                                           \
  static void name##Input(const uint8_t* data, size_t size);                \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    name##Input(data, size);                                                \
    return 0;                                                               \
  }                                                                         \
  static void name##Input(const uint8_t* data, size_t size)

#endif

// Marks a target's own checking code, which then takes no part in the coverage that guides the
// fuzzer and costs none of its tracing.
#if defined(__clang__) && !defined(TRANZEL_FUZZ_REPLAY)
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define FUZZ_UNTRACED
#endif

// Tables of type T, value-initialised (zero-filled, as the program's start state) the first time
// a target asks, then kept for the rest of the process.
template <class T>
T& keptTables() {
  static const std::unique_ptr<T> tables = std::make_unique<T>();
  return *tables;
}
