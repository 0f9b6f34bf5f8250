// Whole runs through runAnalysis: the parameters and their checks, the log of a run, the result
// table and its faults, the linear element stamps seen through their solved circuits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/program.h"
#include "engine/result_table.h"
#include "engine/run_state.h"
#include "engine/linear_stamps.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

Lines lastLines(const Lines& lines, size_t count) {
  if (lines.size() < count) return lines;
  return Lines(lines.end() - static_cast<long>(count), lines.end());
}

bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A netlist with a title line and the given lines.
std::string netlist(const std::string& body) {
  return "circuito de teste\n" + body;
}

const char dividerLines[] =
    "V1 1 0 DC 5\n"
    "R1 1 2 1000\n"
    "R2 2 0 1000\n";

TEST(EngineRun, WithoutCommandLineTheDialogValuesRunAndTheLogEndsWithItsEightLines) {
  TempFolder folder;
  RunResult run = runNetlist(folder, netlist(dividerLines));
  ASSERT_TRUE(run.success);
  const std::string tablePath = folder.path() + "/circuit.tab";
  EXPECT_EQ(lastLines(run.log, 8),
            (Lines{"Linha de comando não encontrada", "Parâmetros de análise dados",
                   "Tempo=0.0001 s, passo=1e-07 s, passos internos=1, método=1",
                   "Total de passos: 1000. Passos na tabela: 1000 ", "Calculando...",
                   "Número máximo de iterações: 1, em t=0.",
                   "Máximo de reinícios: 0; Randomizações: 0, última (se houve) em t=0.",
                   "Terminado com sucesso. Resultados salvos em " + tablePath + "."}));
  EXPECT_EQ(run.log[run.log.size() - 9], "O circuito tem 2 nós, 3 variáveis e 3 elementos");
  Lines table = splitLines(run.table);
  ASSERT_EQ(table.size(), 1002u);  // the header and 1001 points, t = 0 to 1e-4
  EXPECT_EQ(table[1], "0 5 2.5 -0.0025");
  EXPECT_EQ(table[1001].substr(0, 7), "0.0001 ");
}

TEST(EngineRun, WithACommandLineTheDialogIsNotAsked) {
  TempFolder folder;
  TestProgram test;
  std::string path =
      folder.write("c.net", netlist(std::string(dividerLines) + ".TRAN 2e-7 1e-7 TRAP 1\n"));
  ASSERT_TRUE(test.analyse(path));
  EXPECT_EQ(test.parameters.shown, 0);
  EXPECT_FALSE(contains(test.log.lines, "Linha de comando não encontrada"));
  EXPECT_TRUE(
      contains(test.log.lines, "Tempo=2e-07 s, passo=1e-07 s, passos internos=1, método=3"));
  EXPECT_EQ(splitLines(folder.read("c.tab")).size(), 4u);
}

// The dialog's texts, the counts they give and whether the run goes on; when not, the line after
// "Parâmetros inválidos" names the first rule broken, quoting the text given.
TEST(EngineRun, StepArithmeticAndValidation) {
  const std::string tooMany =
      " acima do limite de 100000: aumente o passo ou diminua o tempo ou os passos internos";
  const std::string positive = " (deve ser um número positivo)";
  const std::string positiveInteger = " (deve ser um inteiro positivo)";
  struct Case {
    const char* tempo;
    const char* passo;
    const char* interno;
    const char* parameters;  // the "Tempo=..." line
    const char* totals;      // the "Total de passos" line, or nullptr when it is not logged
    std::string why;         // the line after "Parâmetros inválidos", empty for a valid run
  } cases[] = {
      {"2.5", "1", "1", "Tempo=2.5 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 3. Passos na tabela: 3 ", ""},  // 2.5 steps round to 3
      {"2.4", "1", "1", "Tempo=2.4 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 2. Passos na tabela: 2 ", ""},
      {"0.4", "1", "1", "Tempo=0.4 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 0. Passos na tabela: 0 ", ""},  // only t = 0
      {"100", "1", "1000", "Tempo=100 s, passo=1 s, passos internos=1000, método=1",
       "Total de passos: 100000. Passos na tabela: 100 ", ""},
      {"100001", "1", "1", "Tempo=100001 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 100001. Passos na tabela: 100001 ", "Total de passos 100001" + tooMany},
      {"1", "1e-12", "1", "Tempo=1 s, passo=1e-12 s, passos internos=1, método=1",
       "Total de passos: 2147483647. Passos na tabela: 2147483647 ",
       "Total de passos 1e+12" + tooMany},
      // 2^32 + 50 steps would wrap to 50 in 32 bits; the explanation gives the count as it is.
      {"4294967346", "1", "1", "Tempo=4.29497e+09 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 2147483647. Passos na tabela: 2147483647 ",
       "Total de passos 4.29497e+09" + tooMany},
      {"1e999", "1", "1", "Tempo=inf s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 2147483647. Passos na tabela: 2147483647 ",
       "Total de passos inf" + tooMany},
      {"0", "1", "1", "Tempo=0 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 0. Passos na tabela: 0 ", "Tempo final inválido: 0" + positive},
      {"-3", "1", "1", "Tempo=-3 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: -2. Passos na tabela: -2 ", "Tempo final inválido: -3" + positive},
      {"abc", "1", "1", "Tempo=0 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 0. Passos na tabela: 0 ", "Tempo final inválido: abc" + positive},
      {"1", "0", "1", "Tempo=1 s, passo=0 s, passos internos=1, método=1", nullptr,
       "Passo da tabela inválido: 0" + positive},
      {"1", "-1", "1", "Tempo=1 s, passo=-1 s, passos internos=1, método=1",
       "Total de passos: 0. Passos na tabela: 0 ", "Passo da tabela inválido: -1" + positive},
      {"1", "1", "0", "Tempo=1 s, passo=1 s, passos internos=0, método=1", nullptr,
       "Passos internos inválidos: 0" + positiveInteger},
      {"1", "1", "-2", "Tempo=1 s, passo=1 s, passos internos=-2, método=1",
       "Total de passos: -1. Passos na tabela: 0 ",
       "Passos internos inválidos: -2" + positiveInteger},
      // The first internal step would underflow to 0.
      {"1e-320", "1e-320", "1000",
       "Tempo=9.99989e-321 s, passo=9.99989e-321 s, passos internos=1000, método=1",
       "Total de passos: 1000. Passos na tabela: 1 ", "Passo interno inválido: 9.88131e-324"},
      // The times are typed numbers; the internal steps a plain integer prefix.
      {"10m", "10u", "1", "Tempo=0.01 s, passo=1e-05 s, passos internos=1, método=1",
       "Total de passos: 1000. Passos na tabela: 1000 ", ""},
      {"3e0s segundos", " 1 x", "2.5", "Tempo=3 s, passo=1 s, passos internos=2, método=1",
       "Total de passos: 6. Passos na tabela: 3 ", ""},
      // A decimal comma or any badly written number reads as no number.
      {"1,5", "1", "1", "Tempo=0 s, passo=1 s, passos internos=1, método=1",
       "Total de passos: 0. Passos na tabela: 0 ", "Tempo final inválido: 1,5" + positive},
      {"1", "4k7", "1", "Tempo=1 s, passo=0 s, passos internos=1, método=1", nullptr,
       "Passo da tabela inválido: 4k7" + positive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tempo << " " << c.passo << " " << c.interno);
    TempFolder folder;
    RunResult run = runNetlist(folder, netlist("R1 1 0 1\n"), {c.tempo, c.passo, c.interno, 0});
    EXPECT_EQ(run.success, c.why.empty());
    EXPECT_TRUE(contains(run.log, c.parameters));
    const size_t totals = std::count_if(run.log.begin(), run.log.end(), [](const std::string& l) {
      return l.rfind("Total de passos:", 0) == 0;
    });
    if (c.totals)
      EXPECT_TRUE(contains(run.log, c.totals));
    else
      EXPECT_EQ(totals, 0u);
    if (!c.why.empty()) {
      EXPECT_EQ(lastLines(run.log, 2), (Lines{"Parâmetros inválidos", c.why}));
      EXPECT_EQ(run.table, "<missing>");
    }
  }
}

// From the command line the explanation gives the value read.
TEST(EngineRun, InvalidCommandLineParametersAreExplainedByTheirValues) {
  TempFolder folder;
  RunResult run = runNetlist(folder, netlist("R1 1 0 1\n.TRAN -1m 1u BE\n"));
  EXPECT_FALSE(run.success);
  EXPECT_EQ(lastLines(run.log, 2),
            (Lines{"Parâmetros inválidos",
                   "Tempo final inválido: -0.001 (deve ser um número positivo)"}));
  run = runNetlist(folder, netlist("R1 1 0 1\n.TRAN 1m 1u BE 0\n"));
  EXPECT_EQ(run.log.back(), "Passos internos inválidos: 0 (deve ser um inteiro positivo)");
}

// .TRAN 1u 1m, the order of other simulators: the run goes on, warned.
TEST(EngineRun, TableStepLargerThanTheFinalTimeIsWarnedOf) {
  TempFolder folder;
  RunResult run = runNetlist(folder, netlist("R1 1 0 1\n.TRAN 1u 1m BE\n"));
  EXPECT_TRUE(run.success);
  const auto tempo = std::find(run.log.begin(), run.log.end(),
                               "Tempo=1e-06 s, passo=0.001 s, passos internos=1, método=1");
  ASSERT_NE(tempo, run.log.end());
  ASSERT_NE(tempo + 1, run.log.end());
  EXPECT_EQ(*(tempo + 1),
            "Aviso: o passo da tabela (0.001) é maior que o tempo final (1e-06); a ordem é .TRAN "
            "<tempo> <passo> ...");
  EXPECT_EQ(splitLines(run.table).size(), 2u);  // the header and t = 0
}

TEST(EngineRun, RowsEveryInternalStepsPointsFromPointZero) {
  TempFolder folder;
  // internalStep 0.25: totalSteps 10, rows at points 0, 4 and 8; point 10 is not written.
  RunResult run = runNetlist(folder, netlist("I1 0 1 DC 2\nR1 1 0 1\n"), {"2.5", "1", "4", 0});
  ASSERT_TRUE(run.success);
  EXPECT_TRUE(contains(run.log, "Total de passos: 10. Passos na tabela: 2 "));
  EXPECT_EQ(splitLines(run.table), (Lines{"t 1 ", "0 2", "1 2", "2 2"}));

  RunResult tenth = runNetlist(folder, netlist("R1 1 0 1\n"), {"1000", "10", "10", 0});
  ASSERT_TRUE(tenth.success);
  Lines rows = splitLines(tenth.table);
  ASSERT_EQ(rows.size(), 102u);  // 1000 points after point 0, one row every tenth
  EXPECT_EQ(rows[2], "10 0");
  EXPECT_EQ(rows[101], "1000 0");
}

TEST(EngineRun, TableHeaderAndRowsInPrintfGeneralFormat) {
  TempFolder folder;
  RunResult run = runNetlist(folder, netlist(std::string(dividerLines) + ".TRAN 2e-7 1e-7 BE\n"));
  ASSERT_TRUE(run.success);
  EXPECT_EQ(run.table,
            "t 1 2 jV1 \n"
            "0 5 2.5 -0.0025\n"
            "1e-07 5 2.5 -0.0025\n"
            "2e-07 5 2.5 -0.0025\n");
  // Six significant digits, exponent form outside 1e-4..1e5.
  RunResult rounded = runNetlist(folder, netlist("I1 0 1 DC 1234567\nI2 0 2 DC 3e-5\n"
                                                 "R1 1 0 1\nR2 2 0 3\n.TRAN 0.4 1 BE\n"));
  ASSERT_TRUE(rounded.success) << rounded.log.back();
  EXPECT_EQ(splitLines(rounded.table).at(1), "0 1.23457e+06 9e-05");
}

// The linear stamps, each seen through the point-0 row of a small circuit.
TEST(EngineRun, LinearElementsSolveToTheirCircuitValues) {
  struct Case {
    const char* name;
    const char* lines;
    const char* header;
    const char* row;
  } cases[] = {
      // Node 1 at 5 V; the source supplies the resistor's 5 mA, counted from node 1 into it.
      {"V and R", "V1 1 0 DC 5\nR1 1 0 1000\n", "t 1 jV1 ", "0 5 -0.005"},
      // A current from ground through the source into node 1.
      {"I", "I1 0 1 DC 0.002\nR1 1 0 500\n", "t 1 ", "0 1"},
      // 2 mA drawn out of node 2 by G, none through the control pair.
      {"G", "V1 1 0 DC 2\nG1 2 0 1 0 0.001\nR1 2 0 1000\n", "t 1 2 jV1 ", "0 2 -2 0"},
      // Gain 10 from 1 V, whatever the load; the load's 10 mA comes out of E.
      {"E", "V1 1 0 DC 1\nE1 2 0 1 0 10\nR1 2 0 1000\n", "t 1 2 jV1 jE1 ", "0 1 10 0 -0.01"},
      // 1 mA through the controlling short (node 2 to ground), ten times it from node 3.
      {"F", "V1 1 0 DC 1\nR1 1 2 1000\nF1 3 0 2 0 10\nR2 3 0 1000\n", "t 1 2 3 jV1 jF1 ",
       "0 1 0 -10 -0.001 0.001"},
      // 500 Ω × 1 mA at the output.
      {"H", "V1 1 0 DC 1\nR1 1 2 1000\nH1 3 0 2 0 500\nR2 3 0 1000\n", "t 1 2 3 jV1 jxH1 jyH1 ",
       "0 1 0 0.5 -0.001 -0.0005 0.001"},
      // Inverting amplifier: the nullor holds the inverting node at ground, output −10 V.
      {"O", "V1 1 0 DC 1\nR1 1 2 1000\nR2 2 3 10000\nO1 3 0 0 2\n", "t 1 2 3 jV1 jO1 ",
       "0 1 0 -10 -0.001 0.001"},
      // A resistor with both ends on one node adds nothing; a negative one is taken as it is.
      {"R on one node, negative R", "I1 0 1 DC 1\nR1 1 1 5\nR2 1 0 -2\n", "t 1 ", "0 -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    RunResult run = runNetlist(folder, netlist(std::string(c.lines) + ".TRAN 0.4 1 BE\n"));
    ASSERT_TRUE(run.success) << run.log.back();
    Lines table = splitLines(run.table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], c.header);
    EXPECT_EQ(table[1], c.row);
  }
}

// The pivot fails at the column of the variable the circuit leaves undetermined, and the line
// after the message names it.
TEST(EngineRun, SingularCircuitsStopAtPointZeroWithTheHeaderOnly) {
  const std::string currentAdvice =
      "verifique laços de fontes de tensão, indutores ou saídas de fontes controladas";
  struct Case {
    const char* circuit;
    std::string variable;
  } cases[] = {
      // A node reached by a current source only.
      {"I1 0 1 DC 1\n",
       "Sem solução para a tensão do nó 1 (variável 1): verifique se o nó tem caminho DC para o "
       "terra"},
      // F, H and O with c = d: the equation of their current (or controlling current) is empty.
      {"V1 1 0 DC 1\nR1 1 0 1000\nF1 2 0 1 1 10\nR2 2 0 1000\n",
       "Sem solução para a corrente jF1 (variável 4): " + currentAdvice},
      {"V1 1 0 DC 1\nR1 1 0 1000\nH1 2 0 1 1 10\nR2 2 0 1000\n",
       "Sem solução para a corrente jyH1 (variável 5): " + currentAdvice},
      {"V1 1 0 DC 1\nR1 1 2 1000\nR2 2 3 1000\nO1 3 0 2 2\n",
       "Sem solução para a corrente jO1 (variável 5): " + currentAdvice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.circuit);
    TempFolder folder;
    RunResult run = runNetlist(folder, netlist(std::string(c.circuit) + ".TRAN 1e-6 1e-7 BE\n"));
    EXPECT_FALSE(run.success);
    EXPECT_EQ(lastLines(run.log, 3),
              (Lines{"Calculando...", "Sistema singular. Pivot=0 na análise # 0", c.variable}));
    EXPECT_EQ(splitLines(run.table).size(), 1u);
  }
}

// A floating node and a loop of voltage sources, as a user writes them.
TEST(EngineRun, FloatingNodeAndVoltageSourceLoopNameTheirVariables) {
  TempFolder folder;
  RunResult floating =
      runNetlist(folder, netlist("V1 a 0 DC 1\nR1 a 0 1k\nC1 b c 1n\nR2 b c 1k\n.TRAN 1u 1n BE\n"));
  EXPECT_EQ(lastLines(floating.log, 1)[0].rfind("Sem solução para a tensão do nó ", 0), 0u)
      << floating.log.back();
  RunResult loop =
      runNetlist(folder, netlist("V1 a 0 DC 1\nV2 a 0 DC 2\nR1 a 0 1k\n.TRAN 1u 1n BE\n"));
  EXPECT_EQ(lastLines(loop.log, 2),
            (Lines{"Sistema singular. Pivot=0 na análise # 0",
                   "Sem solução para a corrente jV2 (variável 3): verifique laços de fontes de "
                   "tensão, indutores ou saídas de fontes controladas"}));
}

TEST(EngineRun, ParametersWaitForAplicarOrEndTheRunWhenCancelled) {
  class ScriptedDialog : public ParameterSource {
   public:
    ScriptedDialog(int applyAfter, int cancelAfter)
        : applyAfter(applyAfter), cancelAfter(cancelAfter) {}
    void showAnalysisDialog() override { ++shown; }
    DialogOutcome processPendingEvents() override {
      ++events;
      if (events == cancelAfter) return DialogOutcome::cancelled;
      if (events == applyAfter) return DialogOutcome::applied;
      return DialogOutcome::waiting;
    }
    AnalysisDialogTexts readAnalysisDialog() override { return {"2", "1", "1", 2}; }
    int applyAfter, cancelAfter, shown = 0, events = 0;
  };
  TempFolder folder;
  const std::string path = folder.write("c.net", netlist("R1 1 0 1\n"));
  {
    TestProgram test;
    ScriptedDialog dialog(3, -1);
    test->parameterSource = &dialog;
    ASSERT_TRUE(test.analyse(path));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.events, 3);
    EXPECT_EQ(test->run.parametersApplied, 1);
    EXPECT_TRUE(contains(test.log.lines, "Tempo=2 s, passo=1 s, passos internos=1, método=3"));
  }
  std::filesystem::remove(folder.path() + "/c.tab");
  const Lines cancelled = {"Linha de comando não encontrada",
                           "Análise cancelada: os parâmetros não foram dados"};
  {
    TestProgram test;
    test->run.parametersApplied = 1;  // as an earlier run that was applied leaves it
    ScriptedDialog dialog(-1, 2);
    test->parameterSource = &dialog;
    EXPECT_FALSE(test.analyse(path));
    EXPECT_EQ(lastLines(test.log.lines, 2), cancelled);
    EXPECT_EQ(test->run.parametersApplied, 0);
  }
  {
    TestProgram test;
    test->parameterSource = nullptr;
    EXPECT_FALSE(test.analyse(path));
    EXPECT_EQ(lastLines(test.log.lines, 2), cancelled);
  }
  EXPECT_FALSE(folder.exists("c.tab"));
}

TEST(EngineRun, TableThatCannotBeCreatedEndsTheRunNamingIt) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() + "/circuit.tab");
  RunResult run = runNetlist(folder, netlist("R1 1 0 1\n.TRAN 1 1 BE\n"));
  EXPECT_FALSE(run.success);
  EXPECT_EQ(lastLines(run.log, 2),
            (Lines{"Calculando...", "Não foi possível criar a tabela de resultados " +
                                        folder.path() + "/circuit.tab"}));
}

TEST(EngineRun, TableInAFolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  TempFolder folder;
  const std::string path = folder.write("locked/c.net", netlist("R1 1 0 1\n.TRAN 1 1 BE\n"));
  chmod((folder.path() + "/locked").c_str(), 0555);
  TestProgram test;
  EXPECT_FALSE(test.analyse(path));
  chmod((folder.path() + "/locked").c_str(), 0755);
  EXPECT_EQ(test.log.lines.back(),
            "Não foi possível criar a tabela de resultados " + folder.path() + "/locked/c.tab");
}

// A disk that takes the first bytesLeft bytes and then is full.
size_t bytesLeft;
ssize_t diskThatFills(int descriptor, const void* bytes, size_t count) {
  if (bytesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  count = std::min(count, bytesLeft);
  bytesLeft -= count;
  return write(descriptor, bytes, count);
}

TEST(EngineRun, WriteErrorOfTheTableEndsTheRunWithWholeRows) {
  TempFolder folder;
  const std::string path = folder.write("c.net", netlist("R1 1 0 1\n.TRAN 100000 1 BE\n"));
  const std::string table = folder.path() + "/c.tab";
  const Lines failure{"Erro ao gravar a tabela de resultados " + table +
                          ": o arquivo ficou incompleto",
                      "Motivo: não há espaço no disco. A tabela guarda só as linhas inteiras "
                      "gravadas antes do erro"};
  // Full at the first block: the run computes no further than that block's rows, and stops.
  TestProgram test;
  test->run.table.writer = diskThatFills;
  bytesLeft = 70000;
  EXPECT_FALSE(test.analyse(path));
  EXPECT_EQ(lastLines(test.log.lines, 3), (Lines{"Calculando...", failure[0], failure[1]}));
  EXPECT_LT(test->run.computedPoints, 20000);
  const Lines rows = splitLines(folder.read("c.tab"));
  ASSERT_GT(rows.size(), 1000u);
  EXPECT_EQ(rows[rows.size() - 1], std::to_string(rows.size() - 2) + " 0");

  // Full at the last write, when the table is closed: the statistics, then the failure.
  const std::string small = folder.write("s.net", netlist("R1 1 0 1\n.TRAN 10 1 BE\n"));
  TestProgram second;
  second->run.table.writer = diskThatFills;
  bytesLeft = 0;
  EXPECT_FALSE(second.analyse(small));
  EXPECT_EQ(lastLines(second.log.lines, 3),
            (Lines{"Máximo de reinícios: 0; Randomizações: 0, última (se houve) em t=0.",
                   "Erro ao gravar a tabela de resultados " + folder.path() +
                       "/s.tab: o arquivo ficou incompleto",
                   failure[1]}));
  EXPECT_EQ(folder.read("s.tab"), "");
}

TEST(EngineRun, TableThatIsTheNetlistOrBeingWrittenIsLeftAlone) {
  TempFolder folder;
  const std::string text = netlist("R1 1 0 1\n.TRAN 1 1 BE\n");
  const std::string path = folder.write("circuito.tab", text);
  TestProgram test;
  EXPECT_FALSE(test.analyse(path));
  EXPECT_EQ(test.log.lines.back(), "A tabela de resultados " + path +
                                       " seria gravada sobre o próprio netlist, que fica como "
                                       "estava: dê ao netlist a extensão .net");
  EXPECT_EQ(folder.read("circuito.tab"), text);

  // Another run holds the table: this one writes nothing and stops before computing.
  const std::string other = folder.write("c.net", text);
  folder.write("c.tab", "t 1 \n0 5\n");
  auto writing = std::make_unique<ResultTable>();
  ASSERT_EQ(createResultTable(*writing, (folder.path() + "/c.tab").c_str(), test->circuit,
                              nullptr),
            TableCreation::created);
  flushResultTable(*writing);
  EXPECT_FALSE(test.analyse(other));
  EXPECT_EQ(lastLines(test.log.lines, 2),
            (Lines{"Calculando...",
                   "A tabela " + folder.path() + "/c.tab está sendo gravada por outra análise"}));
  EXPECT_EQ(test->run.computedPoints, 0);
  EXPECT_EQ(closeResultTable(*writing, (folder.path() + "/c.tab").c_str()), TableEnd::written);
}

// A resistor that deletes the run's table while the run goes on.
std::string tableToDelete;
void stampDeletingTheTable(const StampContext& stamp, int element) {
  if (stamp.run.stepIndex == 3) std::filesystem::remove(tableToDelete);
  stampResistor(stamp, element);
}

TEST(EngineRun, TableDeletedDuringTheRunIsAFailure) {
  TempFolder folder;
  const std::string path = folder.write("c.net", netlist("R1 1 0 1\nI1 0 1 DC 1\n.TRAN 5 1 BE\n"));
  tableToDelete = folder.path() + "/c.tab";
  TestProgram test;
  test.options.stampOverrides['R'] = stampDeletingTheTable;
  EXPECT_FALSE(test.analyse(path));
  EXPECT_EQ(test.log.lines.back(), "A tabela " + tableToDelete +
                                       " foi apagada ou substituída durante a análise: os "
                                       "resultados não estão nela");
  EXPECT_FALSE(contains(test.log.lines, "Terminado com sucesso. Resultados salvos em " +
                                            tableToDelete + "."));
}

// A current source that turns infinite from t = 2 on.
void stampRunawayCurrent(const StampContext& stamp, int element) {
  const Element& e = stamp.elements[element];
  stampCurrent(stamp.system.systemMatrix, e.a, e.b, stamp.run.currentTime > 1.5 ? HUGE_VAL : 1.0);
}

TEST(EngineRun, NonFiniteSolvedValueStopsTheRunKeepingTheRowsSoFar) {
  TempFolder folder;
  const std::string path =
      folder.write("c.net", netlist("R1 1 0 1\nR2 1 2 1\nI1 0 2 DC 1\n.TRAN 5 1 BE\n"));
  TestProgram test;
  test.options.stampOverrides['I'] = stampRunawayCurrent;
  EXPECT_FALSE(test.analyse(path));
  EXPECT_EQ(lastLines(test.log.lines, 2),
            (Lines{"Calculando...", "Resultado não finito (inf) em t=2 na variável 1 (1)"}));
  EXPECT_EQ(splitLines(folder.read("c.tab")), (Lines{"t 1 2 ", "0 1 2", "1 1 2"}));
}

TEST(EngineRun, TimePointCapEndsTheRunAsIfAtItsLastPoint) {
  TempFolder folder;
  const std::string path = folder.write("c.net", netlist("R1 1 0 1\n.TRAN 1000 1 BE\n"));
  TestProgram test;
  test.options.timePointCap = 3;
  ASSERT_TRUE(test.analyse(path));
  EXPECT_EQ(splitLines(folder.read("c.tab")).size(), 4u);
}

}  // namespace
