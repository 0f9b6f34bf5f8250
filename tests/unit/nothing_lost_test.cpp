// Nothing is lost when a run fails: a run that stops before its table is created leaves an
// earlier table of that name byte for byte as it was, and one that stops after it leaves the rows
// written until then, which the plotter reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/program.h"
#include "engine/linear_stamps.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "plot/curve_store.h"
#include "tests/support/test_support.h"

namespace {

const char goodNetlist[] =
    "Circuito que roda\n"
    "V1 a 0 DC 1\n"
    "R1 a b 1e3\n"
    "C1 b 0 1e-9\n"
    ".TRAN 1e-6 1e-7 BE\n";

// The analysis dialog closed without Aplicar.
class CancelledDialog : public ParameterSource {
 public:
  void showAnalysisDialog() override {}
  DialogOutcome processPendingEvents() override { return DialogOutcome::cancelled; }
  AnalysisDialogTexts readAnalysisDialog() override { return {}; }
};

std::string chain(int resistors) {
  std::string lines;
  for (int i = 1; i <= resistors; ++i)
    lines +=
        "R" + std::to_string(i) + " n" + std::to_string(i) + " n" + std::to_string(i + 1) + " 1\n";
  return lines;
}

// Resistors from node n1, n2, ... to ground, or all from node n1 when sameNode.
std::string toGround(int resistors, bool sameNode = false) {
  std::string lines;
  for (int i = 1; i <= resistors; ++i)
    lines += "R" + std::to_string(i) + " n" + std::to_string(sameNode ? 1 : i) + " 0 1\n";
  return lines;
}

// The rows of a table (its lines after the header).
int rowsOf(const std::string& table) {
  return static_cast<int>(splitLines(table).size()) - 1;
}

// Plots columns 1 and 2 of the table (a full path); returns the last line Plotar logged.
std::string plotBack(const std::string& table) {
  TestProgram test;
  ScaleTexts edits;
  EXPECT_TRUE(plotTables(test->plot, test->log, {table + " 1 2"}, false, edits));
  return test.log.lines.empty() ? "" : test.log.lines.back();
}

}  // namespace

TEST(NothingLost, RunStoppedBeforeItsTableLeavesTheEarlierTableAsItWas) {
  struct Case {
    const char* name;
    std::string netlist;
    std::string message;  // the message that stopped the run
    AnalysisDialogTexts dialog = {};
    bool cancelDialog = false;
  };
  const Case cases[] = {
      {"unknown letter", "t\nR1 a 0 1\nW1 a 0 1\n.TRAN 1e-6 1e-7 BE\n",
       "Elemento desconhecido: W1"},
      {"source values", "t\nV1 a 0 SIN(0 1 1e6)\nR1 a 0 1\n",
       "Número errado de parâmetros na fonte V1. Lidos 3 e deviam ser 7"},
      {"coupling naming itself", "t\nL1 a 0 1e-3\nK1 K1 L1 0.5\n", "Indutor não encontrado."},
      {"2001 elements", "t\n" + toGround(2001, true), "O programa so aceita até 2000 elementos"},
      {"101 nodes", "t\n" + chain(101), "O programa so aceita até 100 nós"},
      {"101 variables", "t\n" + toGround(100) + "V1 n1 0 DC 1\n",
       "As correntes extra excederam o número de variáveis permitido (100)"},
      {"MOS type", "t\nM1 d g 0 0 X\n", "Transistor invalido\n"},
      {"zero time", "t\nR1 a 0 1\n.TRAN 0 1e-7 BE\n", "Parâmetros inválidos"},
      {"too many points", "t\nR1 a 0 1\n.TRAN 1 1e-6 BE\n", "Parâmetros inválidos"},
      {"dialog text not a number", "t\nR1 a 0 1\n", "Parâmetros inválidos", {"abc"}},
      {"dialog closed",
       "t\nR1 a 0 1\n",
       "Análise cancelada: os parâmetros não foram dados",
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TestProgram test(c.dialog);
    const std::string netlist = folder.write("circuito.net", goodNetlist);
    ASSERT_TRUE(test.analyse(netlist));
    const std::string earlier = folder.read("circuito.tab");
    ASSERT_EQ(rowsOf(earlier), 11);

    folder.write("circuito.net", c.netlist);
    CancelledDialog cancelled;
    if (c.cancelDialog) test->parameterSource = &cancelled;
    const size_t firstRun = test.log.lines.size();
    EXPECT_FALSE(test.analyse(netlist));
    // The message, and after it at most its explanation or location lines.
    const auto stop = std::find(test.log.lines.begin() + firstRun, test.log.lines.end(), c.message);
    ASSERT_NE(stop, test.log.lines.end());
    EXPECT_LE(test.log.lines.end() - stop, 3);
    EXPECT_EQ(folder.read("circuito.tab"), earlier);
  }

  // A netlist that is gone, or that became a folder, does not touch the table either.
  TempFolder folder;
  TestProgram test;
  const std::string netlist = folder.write("circuito.net", goodNetlist);
  ASSERT_TRUE(test.analyse(netlist));
  const std::string earlier = folder.read("circuito.tab");
  std::filesystem::remove(netlist);
  EXPECT_FALSE(test.analyse(netlist));
  EXPECT_EQ(test.log.lines.back(), "Arquivo " + netlist + " inexistente");
  std::filesystem::create_directory(netlist);
  EXPECT_FALSE(test.analyse(netlist));
  EXPECT_EQ(test.log.lines.back(), "Arquivo " + netlist + " inexistente");
  EXPECT_EQ(folder.read("circuito.tab"), earlier);
}

// A switch that opens at 0.5 µs leaves node b on nothing but its open switch: the system turns
// singular there, and the rows of the points before stay in the table.
TEST(NothingLost, SingularRunKeepsTheRowsBeforeAndThePlotterReadsThem) {
  TempFolder folder;
  RunResult result = runNetlist(folder,
                                "Chave que abre\n"
                                "V1 a 0 DC 1\n"
                                "Vc c 0 PULSE(0 -1 5e-7 1e-9 1e-9 1 2 1)\n"
                                "S1 a b c 0 1 0 -0.5\n"
                                ".TRAN 1e-6 1e-8 BE\n");
  EXPECT_FALSE(result.success);
  int point = -1;
  // The message, then the variable of node b.
  ASSERT_GE(result.log.size(), 2u);
  const std::string& message = result.log[result.log.size() - 2];
  ASSERT_EQ(sscanf(message.c_str(), "Sistema singular. Pivot=%*g na análise # %d", &point), 1)
      << message;
  EXPECT_EQ(result.log.back(),
            "Sem solução para a tensão do nó b (variável 3): verifique se o nó tem caminho DC "
            "para o terra");
  EXPECT_GT(point, 40);
  EXPECT_EQ(rowsOf(result.table), point);  // points 0 .. point - 1
  EXPECT_EQ(splitLines(result.table)[0], "t a c b jV1 jVc ");

  const std::string table = folder.path() + "/circuit.tab";
  EXPECT_EQ(plotBack(table),
            "A tabela 1, " + table + ", tem " + std::to_string(point) + " linhas e 6 colunas");
}

namespace {

// The resistor's stamp, with a current that changes sign at every solve after 2.5 µs: no point
// from there on converges.
void unsettledResistor(const StampContext& stamp, int element) {
  stampResistor(stamp, element);
  const RunState& run = stamp.run;
  if (run.currentTime > 2.5005e-6) {
    const Element& e = stamp.elements[element];
    stampCurrent(stamp.system.systemMatrix, e.a, e.b, run.newtonIteration % 2 ? 1 : -1);
  }
}

}  // namespace

// Rows beyond the writer's 64 KB block: those written out during the run and those still in the
// block when it fails all reach the file.
TEST(NothingLost, RunThatDoesNotConvergeKeepsEveryRowWrittenBefore) {
  TempFolder folder;
  TestProgram test;
  test.options.stampOverrides['R'] = unsettledResistor;
  const std::string netlist = folder.write("longa.net",
                                           "Ponto que nunca converge\n"
                                           "V1 a 0 SIN(0 1 1e5 0 0 0 100)\n"
                                           "R1 a b 1e3\n"
                                           "D1 b 0\n"
                                           "C1 b 0 1e-9\n"
                                           ".TRAN 3e-6 1e-9 BE\n");
  EXPECT_FALSE(test.analyse(netlist));
  // The message, then the seed of its restarts.
  ASSERT_GE(test.log.lines.size(), 2u);
  const std::string& message = test.log.lines[test.log.lines.size() - 2];
  EXPECT_EQ(message.rfind("Não convergiu em t=2.501e-06 após 20 tentativas. Erro=", 0), 0u)
      << message;
  EXPECT_EQ(test.log.lines.back(), "Semente dos reinícios: 12345");
  const std::string table = folder.read("longa.tab");
  EXPECT_GT(table.size(), 65536u);
  const std::vector<std::string> lines = splitLines(table);
  ASSERT_EQ(lines.size(), 2502u);  // the header and points 0 .. 2500
  EXPECT_EQ(lines.back().rfind("2.5e-06 ", 0), 0u) << lines.back();

  const std::string path = folder.path() + "/longa.tab";
  EXPECT_EQ(plotBack(path), "A tabela 1, " + path + ", tem 2501 linhas e 4 colunas");
}
