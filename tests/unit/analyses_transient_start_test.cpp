// A transient that starts at its operating point (PO, or the dialog's "Partir do ponto de
// operação"): its first row is the operating point, and a circuit at rest in time stays there
// under every method, capacitors, inductors of both kinds, a coupling and a controlled capacitor
// carrying their operating state into point 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/system_recorder.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The rows of a table without their time column.
std::vector<std::vector<double>> rowValues(const std::string& table) {
  std::vector<std::vector<double>> rows;
  const Lines lines = splitLines(table);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream fields(lines[i].substr(lines[i].find(' ')));
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// Every row the first one, but for rounding (the coupling's currents of 1e-19 A around zero).
void expectSteady(const std::vector<std::vector<double>>& rows) {
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), rows[0].size());
    for (size_t c = 0; c < row.size(); ++c)
      EXPECT_NEAR(row[c], rows[0][c], 1e-9 * std::fabs(rows[0][c]) + 1e-15);
  }
}

const std::string reactive =
    "em repouso\nV1 in 0 DC 2\nR1 in a 1k\nC1 a 0 1u\nL1 a b 1m\nR2 b 0 1k\nX1 a c 1m\n"
    "R3 c 0 2k\nB1 a 0 b 0 1e-6\nL2 d 0 1m\nRd d 0 1\nD1 a e\nRe e 0 10k\n";
// Forward Euler takes no coupling, and a step below 2·L/R, as its explicit step is stable only so.
const std::string coupling = "K1 L1 L2 0.5\n";

TEST(TransientStart, CircuitAtItsOperatingPointStaysThereUnderEveryMethod) {
  for (const char* method : {"BE", "FE", "TRAP", "GEAR"}) {
    SCOPED_TRACE(method);
    TempFolder folder;
    const bool forward = std::string(method) == "FE";
    const std::string circuit = reactive + (forward ? "" : coupling);
    const RunResult run = runNetlist(
        folder, circuit + (forward ? ".TRAN 1e-6 1e-7 " : ".TRAN 1e-4 1e-5 ") + method + " PO\n");
    ASSERT_TRUE(run.success) << run.log.back();
    EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                        "A análise no tempo parte do ponto de operação, que é a primeira linha da "
                        "tabela"),
              run.log.end());
    const auto rows = rowValues(run.table);
    ASSERT_EQ(rows.size(), 11u);
    expectSteady(rows);
    // The first row is the operating point itself.
    const RunResult op = runNetlist(folder, circuit + ".OP\n");
    EXPECT_EQ(rowValues(folder.read("circuit_op.tab"))[0], rows[0]);
  }
}

TEST(TransientStart, WithoutPoTheRunStartsAtRest) {
  TempFolder folder;
  const RunResult run = runNetlist(folder, reactive + ".TRAN 1e-4 1e-5 BE\n");
  ASSERT_TRUE(run.success);
  const auto rows = rowValues(run.table);
  EXPECT_NE(rows.front(), rows.back());
}

TEST(TransientStart, DialogCheckboxStartsAtTheOperatingPoint) {
  TempFolder folder;
  AnalysisDialogTexts texts;
  texts.tempo = "1e-4";
  texts.passo = "1e-5";
  texts.pontoDeOperacao = true;
  const RunResult run = runNetlist(folder, reactive, texts);
  ASSERT_TRUE(run.success);
  expectSteady(rowValues(run.table));
}

TEST(TransientStart, OperatingPointThatCannotBeFoundLeavesTheHeader) {
  TempFolder folder;
  const RunResult run = runNetlist(folder,
                                   "flutuante\nV1 a 0 DC 1\nC1 a b 1u\nR1 b 0 1k\nC2 b c 1u\n"
                                   ".TRAN 1e-4 1e-5 BE PO\n");
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.log.back(),
            "Sem solução para a tensão do nó c (variável 3): verifique se o nó tem caminho DC "
            "para o terra");
  EXPECT_EQ(run.table, "t a b c jV1 \n");
}

// Point 0 of such a transient is the operating point: its systems are the search's.
TEST(TransientStart, PointZeroRecordsTheOperatingPointsSystems) {
  for (int point : {0, 1}) {
    TempFolder folder;
    TestProgram test;
    SystemRecorder recorder({false, point, 0});
    test.options.recorder = &recorder;
    ASSERT_TRUE(test.analyse(folder.write("p.net", reactive + ".TRAN 1e-4 1e-5 TRAP PO\n")));
    const SystemRecording& recording = recorder.recording();
    ASSERT_TRUE(recording.recorded);
    EXPECT_EQ(recording.operatingPoint, point == 0);
    EXPECT_EQ(recording.lastPoint, 10);
    std::vector<CompanionForm> forms;
    for (const CompanionRecord& c : recording.systems.back().companions)
      if (c.element == 3) forms.push_back(c.form);  // C1
    EXPECT_EQ(forms, std::vector<CompanionForm>{point == 0 ? CompanionForm::capacitorOpen
                                                           : CompanionForm::capacitorTrapezoidal});
  }
}

}  // namespace
