// The analysis .DC: the tables of one and of two swept sources, the sources given back after the
// sweep, the sources it cannot sweep, and a sweep that stops (a point without an operating point,
// the user, a table that cannot be written) with its whole rows kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/run_observer.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

Lines tableLines(const TempFolder& folder, const std::string& name) {
  return splitLines(folder.read(name));
}

// A divider of two equal resistors makes every row checkable by hand: b is half of V1, and the
// current is V1 over 2 kΩ.
TEST(DcSweep, OneSourceFillsOneTable) {
  TempFolder folder;
  const RunResult run =
      runNetlist(folder, "divisor\nV1 a 0 DC 7\nR1 a b 1k\nR2 b 0 1k\n.DC V1 -1 1 0.5\n");
  ASSERT_TRUE(run.success);
  // The range gives (1 - (-1)) / 0.5 + 1 = 5 rows. At V1 = -1, 0.5 mA flows through the 2 kΩ, and
  // jV1 is +0.0005: the current counts as positive into the source's first node, so it turns
  // negative once V1 delivers power.
  EXPECT_EQ(tableLines(folder, "circuit_dc.tab"),
            (Lines{"V1 a b jV1 ", "-1 -1 -0.5 0.0005", "-0.5 -0.5 -0.25 0.00025", "0 0 0 0",
                   "0.5 0.5 0.25 -0.00025", "1 1 0.5 -0.0005"}));
  const Lines expected = {
      "Varredura DC",
      "Varredura DC de V1 de -1 a 1 com passo 0.5: 5 pontos",
      "Calculando...",
      "Pontos resolvidos: 5 pelo método de Newton, 0 por passos de gmin, 0 "
      "por passos de fonte, 0 com reinícios aleatórios",
      "Número máximo de iterações: 1, em V1=-1.",
      "Terminado com sucesso. Resultados salvos em " + folder.path() + "/circuit_dc.tab."};
  // Only the end of the log is compared, so lines logged before the analysis don't matter. The
  // size is asserted first because stepping back past begin() would be undefined.
  ASSERT_GE(run.log.size(), expected.size());
  EXPECT_EQ(Lines(run.log.end() - static_cast<long>(expected.size()), run.log.end()), expected);
}

TEST(DcSweep, TwoSourcesGiveATableForEveryOuterValue) {
  TempFolder folder;
  TestProgram test;
  // Vds, named first, is the inner sweep with 3 values and Vgs the outer one with 2, so the whole
  // table has 6 rows under its header.
  ASSERT_TRUE(test.analyse(folder.write(
      "m.net", "saida\nM1 d g 0 0 NMOS\nVds d 0 DC 0\nVgs g 0 DC 0\n.DC Vds 0 2 1 Vgs 2 3 1\n")));
  const Lines whole = tableLines(folder, "m_dc.tab");
  ASSERT_EQ(whole.size(), 7u);
  EXPECT_EQ(whole[0], "Vds d g jVds jVgs Vgs ");
  // Saturated at vds 2 when vgs is 2 (u = 1): 1e-4 · 1 · (1 + 0.02).
  EXPECT_EQ(whole[3], "2 2 2 -0.000102 0 2");
  for (int k = 1; k <= 2; ++k) {
    const Lines part = tableLines(folder, "m_dc_" + std::to_string(k) + ".tab");
    EXPECT_EQ(part, (Lines{whole[0], whole[3 * k - 2], whole[3 * k - 1], whole[3 * k]}));
  }
  EXPECT_FALSE(folder.exists("m_dc_3.tab"));
  EXPECT_EQ(test->app.sweepTables, (std::vector<std::string>{folder.path() + "/m_dc_1.tab",
                                                             folder.path() + "/m_dc_2.tab"}));
  const std::string line = "Tabelas por valor de Vgs: " + folder.path() + "/m_dc_1.tab a " +
                           folder.path() + "/m_dc_2.tab";
  EXPECT_NE(std::find(test.log.lines.begin(), test.log.lines.end(), line), test.log.lines.end());
}

// A swept source is a DC source of the swept value during the sweep, whatever its waveform, and
// is itself again for the transient after it.
TEST(DcSweep, SweptSourcesAreGivenBack) {
  TempFolder folder;
  const RunResult run = runNetlist(folder,
                                   "de volta\nV1 a 0 SIN (3 1 1k 0 0 0 1)\nR1 a 0 1k\n"
                                   ".DC V1 0 1 1\n.TRAN 2e-4 1e-4 BE\n");
  ASSERT_TRUE(run.success);
  // The swept 0 V and 1 V replace the waveform, whose offset of 3 V appears in neither row.
  EXPECT_EQ(tableLines(folder, "circuit_dc.tab"), (Lines{"V1 a jV1 ", "0 0 0", "1 1 -0.001"}));
  const Lines transient = tableLines(folder, "circuit.tab");
  ASSERT_EQ(transient.size(), 4u);
  // At t = 0 node a is back at the sine's offset of 3 V. Had the last swept value stayed in the
  // source, it would read 1.
  EXPECT_EQ(transient[1].substr(0, 4), "0 3 ");
}

TEST(DcSweep, OnlyIndependentSourcesOfTheNetlistAreSwept) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A name no line has, an element that is not a source, and a bad second source after a good
  // first one: both names are checked.
  const Case cases[] = {
      {".DC V9 0 1 1", "A fonte V9 da varredura .DC não existe no netlist"},
      {".DC R1 0 1 1", "A varredura .DC varia uma fonte independente V ou I, e R1 não é uma"},
      {".DC V1 0 1 1 Cgd 0 1 1", "A fonte Cgd da varredura .DC não existe no netlist"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult run = runNetlist(
        folder, std::string("t\nV1 a 0 DC 1\nR1 a 0 1k\nM1 a a 0 0 NMOS\n") + c.line + "\n");
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.log.back(), c.message);
    EXPECT_FALSE(folder.exists("circuit_dc.tab"));
  }
}

// A unit conductance that stops converging once the voltage across it passes 0.5 V.
void stampGivingUp(const StampContext& p, int element) {
  const Element& e = p.elements[element];
  const auto& v = p.system.solution;
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  // With R1 and this element both 1 Ω, b is V1/2. At V1 = 1 that is exactly 0.5, not above it, so
  // the point converges. At 1.25 it is 0.625: the extra 1 A pulls b to 0.125, the next solve
  // without it returns to 0.625, and the iterates swing forever.
  const bool gives = v[e.a] - v[e.b] > 0.5 && p.run.newtonIteration % 2 == 1;
  stampCurrent(p.system.systemMatrix, e.a, e.b, gives ? 1 : 0);
}

TEST(DcSweep, PointWithoutAnOperatingPointStopsTheSweepWithItsRowsKept) {
  TempFolder folder;
  TestProgram test;
  // The stamp replaces that of the D elements, so D1 behaves as the conductance above and not as a
  // diode.
  test.options.stampOverrides['D'] = stampGivingUp;
  EXPECT_FALSE(
      test.analyse(folder.write("p.net", "t\nV1 a 0 DC 0\nR1 a b 1\nD1 b 0\n.DC V1 0 2 0.25\n")));
  const Lines& log = test.log.lines;
  ASSERT_GE(log.size(), 2u);
  // 0 to 2 in steps of 0.25 is 9 points, and the sixth is 5 · 0.25 = 1.25.
  EXPECT_EQ(log[log.size() - 2],
            "Varredura DC parou no ponto 6 de 9 (V1=1.25): ponto de operação não encontrado");
  EXPECT_EQ(log.back(), "Semente dos reinícios: 12345");
  const Lines table = tableLines(folder, "p_dc.tab");
  ASSERT_EQ(table.size(), 6u);  // the header and the five points before
  EXPECT_EQ(table.back(), "1 1 0.5 -0.5");
  EXPECT_TRUE(test->app.sweepTables.empty());
}

// Stops the run after the point given.
class StopAt : public RunObserver {
 public:
  explicit StopAt(int point) : point(point) {}
  // Called once a point is finished, so the point that stops the run still has its row in the
  // table.
  RunCourse pointDone(const RunProgress& progress) override {
    return progress.point == point ? RunCourse::stop : RunCourse::goOn;
  }
  int point;
};

TEST(DcSweep, InterruptionKeepsTheRowsSoFar) {
  TempFolder folder;
  TestProgram test;
  // Points count from 0 across both sources: point 2 is V1 = 2 with V2 still at its first value,
  // 0.
  StopAt stop(2);
  test.options.observer = &stop;
  EXPECT_FALSE(test.analyse(folder.write(
      "i.net", "t\nV1 a 0 DC 0\nR1 a 0 1\nV2 b 0 DC 0\nR2 b 0 1\n.DC V1 0 3 1 V2 0 1 1\n")));
  EXPECT_EQ(test.log.lines.back(), "Análise interrompida pelo usuário em V1=2, V2=0");
  EXPECT_EQ(tableLines(folder, "i_dc.tab").size(), 4u);
  // The stop falls on the last V1 value for V2 = 0, so the first part holds the same header and
  // three rows as the whole table. V2 = 1 was never begun and has no part.
  EXPECT_EQ(tableLines(folder, "i_dc_1.tab").size(), 4u);
  EXPECT_FALSE(folder.exists("i_dc_2.tab"));
}

// Stands in for the system's write, failing as on a full disk: -1 with the reason in errno.
ssize_t failingWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST(DcSweep, TableThatCannotBeWrittenFailsTheSweep) {
  TempFolder folder;
  TestProgram test;
  test->run.table.writer = failingWrite;
  EXPECT_FALSE(test.analyse(folder.write("w.net", "t\nV1 a 0 DC 0\nR1 a 0 1\n.DC V1 0 3 1\n")));
  const Lines& log = test.log.lines;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Erro ao gravar a tabela de resultados " + folder.path() +
                                     "/w_dc.tab: o arquivo ficou incompleto");
  EXPECT_EQ(folder.read("w_dc.tab"), "");
}

}  // namespace
