// The class report's reading of result tables, its measure of a student's differences from the
// reference, and the class list: sorted, each file once, the reference left out, shared in parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/general_format.h"
#include "report/class_list.h"
#include "report/difference_meter.h"
#include "report/result_reader.h"
#include "tests/support/test_support.h"

namespace {

std::string general(double v) {
  char text[generalFormatLength + 1];
  *formatGeneral(text, v) = '\0';
  return text;
}

TEST(ReportTable, ReadsEveryNumberAsStrtodDoes) {
  // The table's own forms, of every magnitude, and a few longer ones a table may hold.
  std::mt19937_64 random(7);
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1e-07",
                                    "-0.005",
                                    "1.23457e+06",
                                    "inf",
                                    "-inf",
                                    "9.99999e+307",
                                    "1e-310",
                                    "123456789012345678",
                                    "0.1000000000000000055511151231257827",
                                    "4.9e-324"};
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, static_cast<int>(random() % 80) - 40);
    const double v = (static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
    texts.push_back(general(v));
  }
  std::string table = "t x \n";
  for (size_t i = 0; i < texts.size(); ++i) table += std::to_string(i) + " " + texts[i] + "\n";
  table.pop_back();  // the last row without its line end, as a table cut short ends
  TempFolder folder;
  ResultReader reader;
  ASSERT_TRUE(reader.open(folder.write("a.tab", table))) << reader.why();
  EXPECT_EQ(reader.names(), (std::vector<std::string>{"t", "x"}));
  reader.choose({1});
  double value;
  for (const std::string& text : texts) {
    ASSERT_TRUE(reader.nextRow(&value)) << reader.why();
    const double expected = strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
  }
  EXPECT_FALSE(reader.nextRow(&value));
  EXPECT_FALSE(reader.failed());
}

TEST(ReportTable, ARowThatIsNoRowOfTheTableIsAFailure) {
  const struct {
    const char* table;
    const char* why;
  } cases[] = {
      {"t a \n0 1\n1 2 3\n", "a linha 3 tem 3 números e o cabeçalho 2 nomes"},
      {"t a \n0 1\n1 x\n", "a linha 3 tem um campo que não é número"},
      {"t a \n0 1e\n", "a linha 2 tem um campo que não é número"},
      {"t a \n0 12abc\n", "a linha 2 tem um campo que não é número"},
      {"t a \n0 1\n\n", "a linha 3 tem 0 números e o cabeçalho 2 nomes"},
      {"", "a tabela está vazia"},
      {"a b\n", "o cabeçalho não começa por t"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    ResultReader reader;
    double values[2];
    if (reader.open(folder.write("a.tab", c.table))) {
      reader.choose({0, 1});
      while (reader.nextRow(values)) {
      }
    }
    EXPECT_TRUE(reader.failed()) << c.table;
    EXPECT_EQ(reader.why(), c.why) << c.table;
  }
  ResultReader missing;
  EXPECT_FALSE(missing.open(folder.path() + "/nada.tab"));
}

TEST(ReportDifference, LargestDifferenceOverTheCommonTimesRelativeToTheRange) {
  // The reference: a ramp from 0 to 10 (range 10) and a constant 2 (scaled by its magnitude).
  ReferenceCurves reference;
  reference.values = {{}, {}};
  for (int i = 0; i <= 10; ++i) {
    reference.time.push_back(i * 1e-6);
    reference.values[0].push_back(i);
    reference.values[1].push_back(2);
  }
  completeReference(reference);
  {
    // The same grid, one value off by 0.5 on the ramp and 0.1 on the constant.
    DifferenceMeter meter(reference, {0, 1});
    for (int i = 0; i <= 10; ++i) {
      const double row[2] = {i + (i == 4 ? 0.5 : 0.0), i == 7 ? 2.1 : 2.0};
      meter.addRow(i * 1e-6, row);
    }
    EXPECT_EQ(meter.comparedPoints(), 11);
    EXPECT_DOUBLE_EQ(meter.relativeDifference(0), 0.05);
    EXPECT_NEAR(meter.relativeDifference(1), 0.05, 1e-12);
  }
  {
    // A grid of half the step over half the time: the student's rows interpolated at the
    // reference's times, only those it spans compared; the slot order is the student's own.
    DifferenceMeter meter(reference, {1, 0});
    for (int i = 0; i <= 10; ++i) {
      const double row[2] = {2, i * 0.5 + 0.25};
      meter.addRow(i * 0.5e-6, row);
    }
    EXPECT_EQ(meter.comparedPoints(), 6);
    EXPECT_EQ(meter.relativeDifference(0), 0);
    EXPECT_DOUBLE_EQ(meter.relativeDifference(1), 0.025);
  }
  {
    // A student who starts later compares nothing before his first row; a value that is not a
    // number is as far as can be.
    DifferenceMeter meter(reference, {0});
    const double late[1] = {5}, nan[1] = {NAN};
    meter.addRow(5 * 1e-6, late);
    meter.addRow(6 * 1e-6, nan);
    EXPECT_EQ(meter.comparedPoints(), 2);
    EXPECT_TRUE(std::isinf(meter.relativeDifference(0)));
  }
  ReferenceCurves constant;
  constant.time = {0, 1};
  constant.values = {{0, 0}};
  EXPECT_EQ(differenceScales(constant), std::vector<double>{1});
}

TEST(ReportClass, SortedOnceWithoutTheReferenceAndSharedInParts) {
  TempFolder folder;
  for (const char* name : {"b.net", "a.NET", "gabarito.net", "c.txt", ".oculto.net"})
    folder.write(name, "titulo\n");
  std::vector<std::string> netlists;
  std::string why;
  ASSERT_TRUE(netlistsOfFolder(folder.path() + "/", netlists, why)) << why;
  settleClassList(netlists, folder.path() + "/gabarito.net");
  EXPECT_EQ(netlists,
            (std::vector<std::string>{folder.path() + "/a.NET", folder.path() + "/b.net"}));

  // A list names files relative to the current folder; the same file twice is run once, under
  // the first of its names.
  const std::string list =
      folder.write("lista.txt", "# a turma\n" + folder.path() + "/b.net\n\n  " + folder.path() +
                                    "//b.net \r\n-x.net\n=y.net\n");
  netlists.clear();
  ASSERT_TRUE(netlistsOfList(list, netlists, why)) << why;
  settleClassList(netlists, "");
  EXPECT_EQ(netlists,
            (std::vector<std::string>{"./-x.net", "./=y.net", folder.path() + "//b.net"}));
  EXPECT_FALSE(netlistsOfFolder(folder.path() + "/nada", netlists, why));

  // The parts cover the list once, in order, their sizes one apart at most.
  for (size_t count : {0u, 1u, 7u, 300u}) {
    for (long parts : {1L, 3L, 8L}) {
      size_t next = 0, smallest = count, largest = 0;
      for (long k = 1; k <= parts; ++k) {
        const ClassShare share = shareOfClass(count, k, parts);
        EXPECT_EQ(share.begin, next);
        next = share.end;
        smallest = std::min(smallest, share.end - share.begin);
        largest = std::max(largest, share.end - share.begin);
      }
      EXPECT_EQ(next, count);
      EXPECT_LE(largest - std::min(smallest, largest), 1u);
    }
  }
}

}  // namespace
