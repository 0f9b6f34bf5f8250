// The engine through the batch tool's process: its exit status and its standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// status is the exit code, or -1 when the process ended without exiting normally or could not be
// started. output holds standard output and standard error together, split into lines.
struct BatchRun {
  int status;
  std::vector<std::string> output;
};

// The command goes through the shell that popen starts, and arguments is pasted in as it stands. A
// caller that needs an empty argument to survive must therefore put its own quotes around it.
BatchRun runBatch(const std::string& arguments) {
  std::string command = std::string(TRANZEL_BATCH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char block[4096];
  // Reads to end of file before pclose, so a long log cannot fill the pipe and leave the tool
  // blocked on a write while the test waits for it.
  size_t n;
  while (pipe && (n = fread(block, 1, sizeof block, pipe)) > 0) text.append(block, n);
  int status = pipe ? pclose(pipe) : -1;
  // pclose returns a wait status, not an exit code. The -1 of a failed popen does not count as a
  // normal exit, so it comes out as -1 too.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, splitLines(text)};
}

// Too short a log is returned whole, so the caller's comparison fails and prints it instead of
// forming an iterator before the beginning.
std::vector<std::string> lastLines(const std::vector<std::string>& lines, size_t count) {
  if (lines.size() < count) return lines;
  return {lines.end() - static_cast<long>(count), lines.end()};
}

TEST(EngineBatch, LinearNetlistWithCommandLineRunsToItsTable) {
  TempFolder folder;
  const std::string path =
      folder.write("rc.net",
                   "divisor\nV1 1 0 PULSE (0 5 1e-6 1e-7 1e-7 3e-6 1e-5 5)\nR1 1 2 1000\n"
                   "R2 2 0 2000\n.TRAN 20e-6 1e-7 BE 1\n");
  BatchRun run = runBatch(path);
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ(run.output.back(),
            "Terminado com sucesso. Resultados salvos em " + folder.path() + "/rc.tab.");
  std::vector<std::string> table = splitLines(folder.read("rc.tab"));
  // One header line and 201 points: 20e-6 / 1e-7 = 200 steps, plus point 0.
  ASSERT_EQ(table.size(), 202u);
  EXPECT_EQ(table[0], "t 1 2 jV1 ");
  // Row 31 is point 30, as row 0 is the header. The divider gives 5 · 2000/3000 = 3.33333 V, and
  // the source current is −5/3000 A.
  EXPECT_EQ(table[31], "3e-06 5 3.33333 -0.00166667");  // on the flat top of the first pulse
}

TEST(EngineBatch, NetlistWithoutCommandLineTakesTheOptionsAsTheDialog) {
  TempFolder folder;
  const std::string path = folder.write("r.net", "resistor\nI1 0 1 DC 1\nR1 1 0 2\n");
  BatchRun run = runBatch("--tempo 4 --passo 1 --internos 2 --metodo TRAP " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(lastLines(run.output, 8),
            (std::vector<std::string>{
                "Linha de comando não encontrada", "Parâmetros de análise dados",
                "Tempo=4 s, passo=1 s, passos internos=2, método=3",
                "Total de passos: 8. Passos na tabela: 4 ", "Calculando...",
                "Número máximo de iterações: 1, em t=0.",
                "Máximo de reinícios: 0; Randomizações: 0, última (se houve) em t=0.",
                "Terminado com sucesso. Resultados salvos em " + folder.path() + "/r.tab."}));
  // The header, point 0 and the four tabulated steps; the two internal steps per table step add no
  // rows.
  EXPECT_EQ(splitLines(folder.read("r.tab")).size(), 6u);
}

TEST(EngineBatch, TableThatIsNoFileExitsWithOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TempFolder folder;
  const std::string path = folder.write("r.net", "resistor\nR1 1 0 2\n.TRAN 1 1 BE\n");
  std::filesystem::create_symlink("/dev/full", folder.path() + "/r.tab");
  BatchRun run = runBatch(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.back(),
            "Não foi possível criar a tabela de resultados " + folder.path() + "/r.tab");
}

// --solver in its Portuguese names and the older English ones: the exact ones give the default's
// log and table, esparso adds its line and counts KLU's work (one analysis and one factorisation,
// a refactorisation for the step of the grid, then the same factors for every system of a linear
// circuit); any other name is a usage error.
TEST(EngineBatch, SolverOptionNamesEitherLanguage) {
  TempFolder folder;
  const std::string path =
      folder.write("rc.net",
                   "rc\nV1 1 0 PULSE (0 5 1e-6 1e-7 1e-7 3e-6 1e-5 5)\nR1 1 2 1000\nC1 2 0 1e-9\n"
                   ".TRAN 20e-6 1e-7 BE 1\n");
  const BatchRun standard = runBatch(path);
  ASSERT_EQ(standard.status, 0);
  const std::string table = folder.read("rc.tab");
  for (const char* name : {"exato", "fast", "referencia", "reference"}) {
    SCOPED_TRACE(name);
    const BatchRun run = runBatch(std::string("--solver ") + name + " " + path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, standard.output);
    EXPECT_EQ(folder.read("rc.tab"), table);
  }
  const BatchRun sparse = runBatch("--solver esparso --estatisticas " + path);
  EXPECT_EQ(sparse.status, 0);
  std::vector<std::string> expected = standard.output;
  const auto parameters = std::find(expected.begin(), expected.end(),
                                    "Tempo=2e-05 s, passo=1e-07 s, passos internos=1, método=1");
  ASSERT_NE(parameters, expected.end());
  expected.insert(parameters + 1, "Solver: esparso (KLU)");
  expected.push_back("Estatísticas: 201 pontos calculados, 201 iterações de Newton");
  // Point 0 is factored, point 1 (the grid's step) refactored; from point 2 on the coefficients
  // are point 1's, and KLU only solves with its factors.
  expected.push_back(
      "Estatísticas do solver esparso: 201 sistemas, 1 análises, 1 fatorações, 1 "
      "refatorações, 0 pela eliminação de referência");
  expected.push_back(
      "Sistemas com os coeficientes do anterior: 199, resolvidos só pelo lado direito");
  EXPECT_EQ(sparse.output, expected);
  for (const char* bad : {"klu", "Esparso", "exact", ""}) {
    SCOPED_TRACE(bad);
    const BatchRun run = runBatch(std::string("--solver '") + bad + "' " + path);
    EXPECT_EQ(run.status, 2);
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output[0], std::string("tranzel-batch: solver desconhecido: ") + bad);
  }
}

// --threads takes 1 to 4, and --estatisticas tells the count with the dense eliminations and
// the blocks shared (none in a circuit of three variables), and the systems solved from the
// right-hand side alone: from point 3 on, as point 2 brings point 1's coefficients again and
// its elimination is recorded.
TEST(EngineBatch, ThreadsOptionAndItsStatistics) {
  TempFolder folder;
  const std::string path =
      folder.write("rc.net", "rc\nV1 1 0 DC 5\nR1 1 2 1000\nC1 2 0 1e-9\n.TRAN 20e-6 1e-7 BE 1\n");
  const BatchRun run = runBatch("--threads 2 --estatisticas " + path);
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.output.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(run.output.end() - 3, run.output.end()),
            (std::vector<std::string>{
                "Estatísticas do solver: 201 sistemas, 0 pelo plano gravado",
                "Sistemas com os coeficientes do anterior: 198, resolvidos só pelo lado direito",
                "Eliminação densa: 2 threads, 0 sistemas, 0 blocos divididos entre threads"}));
  for (const char* bad : {"0", "5", "2x", "-1", ""}) {
    SCOPED_TRACE(bad);
    const BatchRun refused = runBatch(std::string("--threads '") + bad + "' " + path);
    EXPECT_EQ(refused.status, 2);
    ASSERT_FALSE(refused.output.empty());
    EXPECT_EQ(refused.output[0],
              std::string("tranzel-batch: número de threads inválido (de 1 a 4): ") + bad);
  }
}

// A switch controlled by its own node never settles: every restart is tried, and the log gives
// the seed, with which --semente repeats the run to the letter.
TEST(EngineBatch, SeedOfTheRestartsRepeatsTheRun) {
  TempFolder folder;
  // With the switch open, 1 A into 0.1 S and 1 kΩ gives about 9.9 V, above the 1 V reference, so
  // it closes; closed, at 10 S, the node falls to about 0.1 V and it opens again.
  const std::string path =
      folder.write("osc.net",
                   "chave que oscila\nI1 0 a DC 1\nS1 a 0 a 0 10 0.1 1\nR1 a 0 1k\n"
                   ".TRAN 1m 100u BE\n");
  const BatchRun clock = runBatch(path);
  EXPECT_EQ(clock.status, 1);
  ASSERT_FALSE(clock.output.empty());
  unsigned seed = 0;
  // A result of 1 means that the whole prefix matched and a number followed it.
  ASSERT_EQ(sscanf(clock.output.back().c_str(), "Semente dos reinícios: %u", &seed), 1)
      << clock.output.back();
  const std::string table = folder.read("osc.tab");
  for (int run = 0; run < 2; ++run) {
    const BatchRun again = runBatch("--semente " + std::to_string(seed) + " " + path);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.output, clock.output);
    EXPECT_EQ(folder.read("osc.tab"), table);
  }
  // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold; 12x checks that trailing
  // characters are refused.
  for (const char* bad : {"abc", "-1", "4294967296", "12x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(runBatch(std::string("--semente '") + bad + "' " + path).status, 2);
  }
}

}  // namespace
