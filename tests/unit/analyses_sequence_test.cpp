// The analyses of one netlist in their order, each with its section of the log and its table;
// the transient alone as it always was; and the one analysis a run's options pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The first line is the netlist's title. No analysis command is included, so each test appends its
// own lines, and with none for the transient its parameters come from the dialog.
const std::string circuit = "tres analises\nV1 in 0 DC 1\nR1 in a 1k\nC1 a 0 1u\n";

// The lines of the log that open a section or end an analysis.
Lines landmarks(const Lines& log) {
  // Matches count only at the start of a line, and log order is kept. Empty lines are kept too,
  // because one precedes each section's heading and the expected list checks it.
  Lines found;
  for (const std::string& line : log)
    if (line.empty() || line.rfind("Análise", 0) == 0 || line.rfind("Varredura DC", 0) == 0 ||
        line.rfind("Terminado", 0) == 0 || line.rfind("Tempo=", 0) == 0)
      found.push_back(line);
  return found;
}

TEST(AnalysisSequence, OperatingPointThenSweepThenTransient) {
  TempFolder folder;
  // The commands are written in the reverse of the expected order, so the log below shows that the
  // sequence does not follow the netlist.
  const RunResult run = runNetlist(folder, circuit + ".TRAN 1e-4 1e-5 BE\n.DC V1 0 1 1\n.OP\n");
  ASSERT_TRUE(run.success);
  const std::string base = folder.path() + "/circuit";
  EXPECT_EQ(landmarks(run.log),
            (Lines{"", "Análise do ponto de operação",
                   "Terminado com sucesso. Resultados salvos em " + base + "_op.tab.", "",
                   "Varredura DC", "Varredura DC de V1 de 0 a 1 com passo 1: 2 pontos",
                   "Terminado com sucesso. Resultados salvos em " + base + "_dc.tab.", "",
                   "Análise no tempo", "Tempo=0.0001 s, passo=1e-05 s, passos internos=1, método=1",
                   "Terminado com sucesso. Resultados salvos em " + base + ".tab."}));
  for (const char* table : {"circuit_op.tab", "circuit_dc.tab", "circuit.tab"})
    EXPECT_TRUE(folder.exists(table)) << table;
}

TEST(AnalysisSequence, OperatingPointOrSweepAloneAsksNoDialog) {
  for (const char* line : {".OP\n", ".DC V1 0 1 1\n"}) {
    // A fresh folder and program for each line, so neither a table nor the dialog count carries
    // over from the previous one.
    TempFolder folder;
    TestProgram test;
    EXPECT_TRUE(test.analyse(folder.write("c.net", circuit + line)));
    EXPECT_EQ(test.parameters.shown, 0);
    EXPECT_FALSE(folder.exists("c.tab"));
  }
}

TEST(AnalysisSequence, OptionsPickOneAnalysis) {
  struct Case {
    AnalysisChoice choice;
    const char* lines;
    bool success;
    Lines tables;
  };
  // The operating point needs no .OP line and the transient can take its parameters from the
  // dialog, but a sweep has no range without .DC, so the last case fails.
  const Case cases[] = {
      {AnalysisChoice::operatingPoint, ".TRAN 1e-4 1e-5 BE\n", true, {"c_op.tab"}},
      {AnalysisChoice::sweep, ".OP\n.DC V1 0 1 1\n.TRAN 1e-4 1e-5 BE\n", true, {"c_dc.tab"}},
      {AnalysisChoice::transient, ".OP\n", true, {"c.tab"}},  // from the dialog
      {AnalysisChoice::sweep, ".OP\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TempFolder folder;
    TestProgram test;
    test.options.analysis = c.choice;
    EXPECT_EQ(test.analyse(folder.write("c.net", circuit + c.lines)), c.success);
    // Collected in a fixed order and compared whole, so a table from an analysis that was not
    // picked fails the test as much as a missing one.
    Lines written;
    for (const char* table : {"c_op.tab", "c_dc.tab", "c.tab"})
      if (folder.exists(table)) written.push_back(table);
    EXPECT_EQ(written, c.tables);
    if (!c.success) {
      EXPECT_EQ(test.log.lines.back(), "O netlist não tem linha .DC: não há varredura a fazer");
    }
  }
}

TEST(AnalysisSequence, FirstAnalysisThatFailsEndsTheRun) {
  TempFolder folder;
  // Node b hangs only from C2, which is open at DC, so its voltage has no solution and .OP fails
  // before the transient's heading or table appears.
  const RunResult run = runNetlist(folder, circuit + "C2 a b 1u\n.OP\n.TRAN 1e-4 1e-5 BE\n");
  EXPECT_FALSE(run.success);
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "Análise no tempo"), 0);
  EXPECT_FALSE(folder.exists("circuit.tab"));
}

}  // namespace
