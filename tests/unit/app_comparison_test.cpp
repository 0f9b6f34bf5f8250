// Comparar métodos and Comparar passos: the tables each run leaves beside the netlist, what the
// integration methods do to an LC tank and an RL circuit at a coarse step, the order of
// convergence seen on an RC circuit, a run that stops while the comparison goes on, the
// refusals before anything runs, and the parameters asked for once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/comparison.h"
#include "analyses/comparison_summary.h"
#include "app/analysis.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

// The data rows of a result table, each as its numbers.
std::vector<std::vector<double>> tableRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::vector<std::string> lines = splitLines(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream fields(lines[i]);
    std::vector<double> row;
    double value;
    while (fields >> value) row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& log,
                                           const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

ComparisonResult compare(TestProgram& test, const std::string& netlist, ComparisonKind kind,
                         int column = 2) {
  return runComparison(*test, netlist.c_str(), {kind, column, ""}, test.options);
}

std::string example(const TempFolder& folder, const std::string& name) {
  return folder.write(name, readTextFile(std::string(TRANZEL_SOURCE_DIR) + "/examples/" + name));
}

// The LC tank's amplitude at a row: sqrt(v² + (L/C)·i²), the capacitor's voltage and the
// inductor's current (columns 2 and 3) weighed by its stored energy.
double amplitude(const std::vector<double>& row) {
  return std::sqrt(row[1] * row[1] + 1000 * row[2] * row[2]);
}

TEST(Comparison, MethodsOnTheLcTank) {
  TempFolder folder;
  const std::string path = example(folder, "lc_tank.net");
  TestProgram test;
  const ComparisonResult result = compare(test, path, ComparisonKind::methods);
  ASSERT_TRUE(result.completed);
  EXPECT_FALSE(result.interrupted);
  const std::vector<std::string>& log = test.log.lines;

  for (const char* table : {"lc_tank_BE.tab", "lc_tank_FE.tab", "lc_tank_TRAP.tab",
                            "lc_tank_GEAR.tab", "lc_tank_ref.tab"})
    EXPECT_TRUE(folder.exists(table)) << table;
  EXPECT_FALSE(folder.exists("lc_tank.tab"));
  EXPECT_EQ(linesStartingWith(log, "Comparação: "),
            (std::vector<std::string>{"Comparação: BE", "Comparação: FE", "Comparação: TRAP",
                                      "Comparação: GEAR", "Comparação: ref"}));
  EXPECT_EQ(linesStartingWith(log, "Terminado com sucesso.").size(), 5u);
  EXPECT_EQ(linesStartingWith(log, "Tempo=0.001 s, passo=5e-06 s, passos internos=8, método=3"),
            std::vector<std::string>{"Tempo=0.001 s, passo=5e-06 s, passos internos=8, método=3"});
  // The summary closes the log, one line per method against the reference.
  ASSERT_GE(log.size(), 4u);
  const char* methods[] = {"BE", "FE", "TRAP", "GEAR"};
  for (int i = 0; i < 4; ++i) {
    const std::string& line = log[log.size() - 4 + i];
    SCOPED_TRACE(line);
    const std::string prefix = std::string(methods[i]) + ": maior diferença para a referência ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u);
    double difference, time;
    char variable[16], rest[8];
    ASSERT_EQ(sscanf(line.c_str() + prefix.size(), "%lg em %15s (t=%lg%7s", &difference, variable,
                     &time, rest),
              4);
    EXPECT_STREQ(variable, "a");
    EXPECT_STREQ(rest, ")");
    EXPECT_GT(difference, 0);
  }

  // The tank's exact motion keeps its amplitude. The trapezoidal rule keeps it too; backward
  // Euler multiplies it by 1/sqrt(1+(wh)^2) at every step, from the first row (after point 0's
  // thousandth of a step) on.
  const std::vector<std::vector<double>> trap = tableRows(folder.read("lc_tank_TRAP.tab"));
  const std::vector<std::vector<double>> be = tableRows(folder.read("lc_tank_BE.tab"));
  ASSERT_EQ(trap.size(), 201u);
  ASSERT_EQ(be.size(), 201u);
  const double wh = 5e-6 / std::sqrt(1e-3 * 1e-6);
  const double factor = 1 / std::sqrt(1 + wh * wh);
  for (size_t k = 0; k < be.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(amplitude(trap[k]), 1, 1e-5);
    EXPECT_NEAR(amplitude(be[k]) / amplitude(be[0]), std::pow(factor, k), 1e-5);
  }
  EXPECT_LT(amplitude(be.back()), 0.09);

  EXPECT_EQ(result.folder, folder.path() + "/");
  EXPECT_EQ(result.listPath, folder.path() + "/lc_tank_comparacao.txt");
  // The reference overlaid too, last.
  EXPECT_EQ(
      result.listLines,
      (std::vector<std::string>{"lc_tank_BE.tab 1 2", "lc_tank_FE.tab 1 2", "lc_tank_TRAP.tab 1 2",
                                "lc_tank_GEAR.tab 1 2", "lc_tank_ref.tab 1 2"}));
  ASSERT_EQ(result.selectionLines.size(), 5u);
  EXPECT_EQ(result.selectionLines[2], folder.path() + "/lc_tank_TRAP.tab 1 2");
}

TEST(Comparison, ForwardEulerGrowsOnTheRlExample) {
  TempFolder folder;
  const std::string path = example(folder, "rl_large_step.net");
  TestProgram test;
  ASSERT_TRUE(compare(test, path, ComparisonKind::methods).completed);
  // Column 2 is the inductor's voltage: forward Euler multiplies its distance from the final 0 V
  // by 1 - hR/L = -1.5 at every step; the other methods settle.
  for (const char* method : {"BE", "FE", "TRAP", "GEAR"}) {
    SCOPED_TRACE(method);
    const auto rows = tableRows(folder.read(std::string("rl_large_step_") + method + ".tab"));
    ASSERT_EQ(rows.size(), 81u);
    const double last = rows.back()[1];
    if (std::string(method) == "FE") {
      EXPECT_GT(std::fabs(last), 1e13);
      EXPECT_NEAR(last / rows[rows.size() - 2][1], -1.5, 1e-4);
    } else {
      for (const auto& row : rows) EXPECT_LE(std::fabs(row[1]), 1.0);
      EXPECT_LT(std::fabs(last), 1e-9);
    }
  }
}

// At a step three times L/R forward Euler's values grow until one is no longer finite: that run
// keeps its rows and the summary says where it stopped, the runs after it are made all the same.
TEST(Comparison, RunThatStopsLeavesTheComparisonGoingOn) {
  TempFolder folder;
  const std::string path = folder.write(
      "rl.net", "rl\nL1 x 0 1e-3\nR1 ent x 100\nV1 ent 0 DC 1\n.TRAN 40e-3 40e-6 FE 1\n");
  TestProgram test;
  const ComparisonResult result = compare(test, path, ComparisonKind::methods);
  EXPECT_TRUE(result.completed);
  const std::vector<std::string>& log = test.log.lines;
  const auto stopped = linesStartingWith(log, "FE: interrompida em t=");
  ASSERT_EQ(stopped.size(), 1u);
  ASSERT_EQ(linesStartingWith(log, "Resultado não finito").size(), 1u);
  const double stopTime = std::stod(stopped[0].substr(stopped[0].find("t=") + 2));
  const auto rows = tableRows(folder.read("rl_FE.tab"));
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.back()[0], stopTime);
  EXPECT_NEAR(rows.back()[0], stopTime - 40e-6, 1e-9);
  EXPECT_EQ(linesStartingWith(log, "FE: maior diferença para a referência ").size(), 1u);
  EXPECT_EQ(linesStartingWith(log, "Comparação: ").size(), 5u);
  EXPECT_EQ(linesStartingWith(log, "Terminado com sucesso.").size(), 4u);
  EXPECT_EQ(result.listLines.size(), 5u);
}

// h, h/2 and h/4 on an RC circuit driven by a sine from rest: the differences shrink as h^2
// under the trapezoidal rule and as h under backward Euler. The netlist has no command line:
// the dialog is asked once for the three runs.
TEST(Comparison, ObservedOrderOnAnRcCircuit) {
  struct Case {
    int metodo;  // RGmetodo's position
    double low, high;
  } cases[] = {{2, 1.8, 2.2}, {0, 0.9, 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metodo);
    TempFolder folder;
    const std::string path =
        folder.write("rc.net", "rc\nV1 a 0 SIN (0 1 200 0 0 0 10)\nR1 a b 1000\nC1 b 0 1e-6\n");
    TestProgram test({"5e-3", "50e-6", "1", c.metodo});
    const ComparisonResult result = compare(test, path, ComparisonKind::steps, 3);
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(test.parameters.shown, 1);
    const std::vector<std::string>& log = test.log.lines;
    const auto order = linesStartingWith(log, "Ordem observada em b: ");
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], log.back());
    EXPECT_EQ(order[0].substr(order[0].size() - 26), "(de |h1−h2| / |h2−h4|)");
    const double p = std::stod(order[0].substr(order[0].find(": ") + 2));
    EXPECT_GE(p, c.low);
    EXPECT_LE(p, c.high);
    EXPECT_EQ(linesStartingWith(log, "h1: maior diferença para a referência ").size(), 1u);
    EXPECT_EQ(linesStartingWith(log, "h2: maior diferença para a referência ").size(), 1u);
    // Twice and four times the internal steps, the same rows.
    for (const char* table : {"rc_h1.tab", "rc_h2.tab", "rc_h4.tab"})
      EXPECT_EQ(tableRows(folder.read(table)).size(), 101u) << table;
    EXPECT_EQ(linesStartingWith(log, "Total de passos: "),
              (std::vector<std::string>{"Total de passos: 100. Passos na tabela: 100 ",
                                        "Total de passos: 200. Passos na tabela: 100 ",
                                        "Total de passos: 400. Passos na tabela: 100 "}));
    EXPECT_EQ(result.listLines,
              (std::vector<std::string>{"rc_h1.tab 1 3", "rc_h2.tab 1 3", "rc_h4.tab 1 3"}));
  }
}

// A comparison that cannot be made says why before any run starts and writes no table.
TEST(Comparison, RefusalsComeBeforeAnyRun) {
  struct Case {
    const char* what;
    const char* command;
    ComparisonKind kind;
    int column;
    std::vector<std::string> lastLines;
  } cases[] = {
      {"passos acima do limite",
       ".TRAN 3 1e-4 BE 1",
       ComparisonKind::steps,
       2,
       {"Comparar passos precisa de 120000 passos, acima do limite de 100000: aumente o passo "
        "ou diminua o tempo"}},
      {"referência acima do limite",
       ".TRAN 1.2501 1e-4 BE 1",
       ComparisonKind::methods,
       2,
       {"Comparar métodos precisa de 100008 passos na referência, acima do limite de 100000: "
        "aumente o passo ou diminua o tempo"}},
      {"coluna além da tabela",
       ".TRAN 1e-3 1e-4 BE 1",
       ComparisonKind::methods,
       4,
       {"Coluna 4 inválida para a comparação: escolha uma coluna de 2 a 3"}},
      {"coluna do tempo",
       ".TRAN 1e-3 1e-4 BE 1",
       ComparisonKind::steps,
       1,
       {"Coluna 1 inválida para a comparação: escolha uma coluna de 2 a 3"}},
      {"parâmetros inválidos",
       ".TRAN 1e-3 0 BE 1",
       ComparisonKind::methods,
       2,
       {"Parâmetros inválidos", "Passo da tabela inválido: 0 (deve ser um número positivo)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path =
        folder.write("r.net", std::string("r\nV1 1 0 DC 1\nR1 1 0 2\n") + c.command + "\n");
    TestProgram test;
    const ComparisonResult result = compare(test, path, c.kind, c.column);
    const std::vector<std::string>& log = test.log.lines;
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.listLines.empty());
    ASSERT_GE(log.size(), c.lastLines.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - c.lastLines.size(), log.end()), c.lastLines);
    EXPECT_TRUE(linesStartingWith(log, "Comparação: ").empty());
    for (const char* table : {"r_BE.tab", "r_h1.tab", "r.tab"}) EXPECT_FALSE(folder.exists(table));
  }
}

// At h/4 the run takes 100000 steps, the limit itself: the comparison is made. Without a reactive
// element the three runs agree exactly, and no order can be seen.
TEST(Comparison, StepsAtTheLimitRunAndAgreeingRunsShowNoOrder) {
  TempFolder folder;
  const std::string path = folder.write("r.net", "r\nV1 1 0 DC 1\nR1 1 0 2\n.TRAN 2.5 1e-4 BE 1\n");
  TestProgram test;
  EXPECT_TRUE(compare(test, path, ComparisonKind::steps).completed);
  const std::vector<std::string>& log = test.log.lines;
  EXPECT_EQ(linesStartingWith(log, "Total de passos: 100000. Passos na tabela: 25000 ").size(), 1u);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"h1: maior diferença para a referência 0 em 1 (t=0)",
                                      "h2: maior diferença para a referência 0 em 1 (t=0)",
                                      "Ordem observada em 1: sem diferença mensurável"}));
}

// The variable followed: by its name, or by default the first node voltage no source fixes (a
// chain of sources from ground fixes each node on it); a name the netlist lacks is refused with
// the variables it has.
TEST(Comparison, TheVariableByNameOrTheFirstNodeNoSourceFixes) {
  TempFolder folder;
  const std::string rlc = example(folder, "rlc_trap.net");  // V1 ent 0; then a, b
  TestProgram test;
  ComparableVariables variables;
  ASSERT_TRUE(comparableVariables(rlc.c_str(), variables));
  EXPECT_EQ(variables.names, (std::vector<std::string>{"ent", "a", "b", "jV1", "jL1"}));
  EXPECT_EQ(variables.preferred, 1);
  ComparisonResult result = runComparison(*test, rlc.c_str(), {ComparisonKind::steps, 0, ""}, {});
  ASSERT_TRUE(result.completed);
  EXPECT_EQ(result.listLines.front(), "rlc_trap_h1.tab 1 3");
  EXPECT_EQ(linesStartingWith(test.log.lines, "Ordem observada em a: ").size(), 1u);

  TestProgram named;
  result = runComparison(*named, rlc.c_str(), {ComparisonKind::steps, 0, "jL1"}, {});
  ASSERT_TRUE(result.completed);
  EXPECT_EQ(result.listLines.front(), "rlc_trap_h1.tab 1 6");

  TestProgram unknown;
  result = runComparison(*unknown, rlc.c_str(), {ComparisonKind::methods, 0, "c"}, {});
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(unknown.log.lines.back(),
            "Variável c inexistente no netlist; as variáveis são: ent, a, b, jV1, jL1");
  EXPECT_FALSE(folder.exists("rlc_trap_BE.tab"));

  struct Case {
    const char* elements;
    int variable;
  } cases[] = {
      {"V1 a 0 DC 1\nV2 b a DC 1\nR1 b c 1\nR2 c 0 1\n", 3},  // a and b fixed: c
      {"R1 a b 1\nV1 b 0 DC 1\nR2 a 0 1\n", 1},               // a, though written first
      {"V1 a 0 DC 1\nR1 a 0 1\n", 1},                         // every node fixed: the first
      {"I1 0 a DC 1\nR1 a 0 1\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    const std::string path = folder.write("x.net", std::string("x\n") + c.elements);
    ASSERT_TRUE(comparableVariables(path.c_str(), variables));
    EXPECT_EQ(variables.preferred + 1, c.variable);
  }
  EXPECT_FALSE(comparableVariables((folder.path() + "/nada.net").c_str(), variables));
}

// Differences within rounding of the variable's scale give no order: a source's column whose
// runs differ by 3e-11 says so, where log2 of two rounding errors would print a number.
TEST(Comparison, RoundingIsNoOrder) {
  RunRows runs[3];
  const double noise[3] = {3e-11, -2e-11, 1e-11};
  for (int i = 0; i < 3; ++i) {
    runs[i].name = "h" + std::to_string(1 << i);
    runs[i].variableCount = 2;
    for (int r = 0; r <= 10; ++r) {
      std::array<double, maxVariables + 1> solution{};
      solution[1] = (r % 2 ? 1.0 : 0.0) + noise[i];             // a pulse, 0 and 1
      solution[2] = std::sin(r * 0.3) + 0.01 / (1 << (2 * i));  // an error shrinking as h^2
      runs[i].addRow(r * 1e-3, solution);
    }
  }
  EXPECT_FALSE(differencesMeasurable(runs[0], runs[1], runs[2], 1));
  EXPECT_TRUE(differencesMeasurable(runs[0], runs[1], runs[2], 2));
  auto circuit = std::make_unique<CircuitTables>();
  clearCircuit(*circuit);
  circuit->variableCount = 2;
  snprintf(circuit->variableNames[1].data(), variableNameSize, "a");
  snprintf(circuit->variableNames[2].data(), variableNameSize, "b");
  for (int variable : {1, 2}) {
    TestProgram test;
    logComparisonSummary(std::vector<RunRows>(runs, runs + 3), *circuit, variable, test->log);
    EXPECT_EQ(test.log.lines.back(), variable == 1
                                         ? "Ordem observada em a: sem diferença mensurável"
                                         : "Ordem observada em b: 2.00 (de |h1−h2| / |h2−h4|)");
  }
}

}  // namespace
