// The decimal reader against strtod, bit for bit: the numbers of tables and netlists are read
// without a copy of their text, and must give the very doubles they always gave. Awkward cases
// (halfway between two doubles, subnormals, beyond the range, long mantissas, signs) and many
// random numbers of every length and exponent.
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Whether readDecimal reads text whole as the double strtod gives for it.
::testing::AssertionResult readsAsStrtod(const std::string& text) {
  double read = 0;
  if (readDecimal(text.data(), text.size(), &read) != text.size())
    return ::testing::AssertionFailure() << text << " not read whole";
  const double expected = strtod(text.c_str(), nullptr);
  if (memcmp(&read, &expected, sizeof read) != 0)
    return ::testing::AssertionFailure() << text << " read as " << read << ", strtod " << expected;
  return ::testing::AssertionSuccess();
}

TEST(Numbers, DecimalsReadBitForBitAsStrtod) {
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           "+1.5",
                           "1",
                           "0.1",
                           ".5",
                           "5.",
                           "-.5e-3",
                           "1e308",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "1e309",
                           "-1e400",
                           "2.2250738585072011e-308",
                           "2.2250738585072014e-308",
                           "4.9406564584124654e-324",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "1e-400",
                           "9007199254740993",
                           "9007199254740992.5",
                           "0.30000000000000004441",
                           "123456789012345678901234567890",
                           "1.00000000000000011102230246",
                           "7.038531e-26",
                           "4.35",
                           "1e-07",
                           "99999.9",
                           "1.23457e+06",
                           "00000000000000000001e-5"})
    EXPECT_TRUE(readsAsStrtod(text));

  std::mt19937 random(24);
  auto below = [&](unsigned n) { return static_cast<int>(random() % n); };
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (below(4) == 0) text += below(2) ? '-' : '+';
    const int digits = 1 + below(i % 3 == 0 ? 25 : 8);
    const int point = below(digits + 2) - 1;  // -1: none
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + below(10));
    }
    if (below(2)) text += (below(2) ? "e" : "E") + std::to_string(below(801) - 400);
    ASSERT_TRUE(readsAsStrtod(text));
  }
}

}  // namespace
