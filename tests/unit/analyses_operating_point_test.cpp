// The analysis .OP: its log, its table, what the reactive elements are at the operating point,
// the methods tried in turn when Newton does not converge, and the failures: a node with no DC
// path, a search that no method ends, a table another run holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/write_lock.h"
#include "engine/run_state.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "engine/system_recorder.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The log from the line that starts the analysis on.
Lines analysisLines(const Lines& log, const std::string& first = "Análise do ponto de operação") {
  auto start = std::find(log.begin(), log.end(), first);
  return Lines(start, log.end());
}

bool logHas(const Lines& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(OperatingPoint, LogsEveryVariableAndDeviceAndWritesOneRow) {
  TempFolder folder;
  const RunResult run = runNetlist(folder, "diodo\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\n.OP\n");
  EXPECT_TRUE(run.success);
  EXPECT_EQ(
      analysisLines(run.log),
      (Lines{"Análise do ponto de operação",
             "Ponto de operação encontrado pelo método de Newton em 7 iterações",
             "Ponto de operação:", "v(in) = 5 V", "v(a) = 636.8 mV", "j(V1) = -4.363 mA",
             "Elementos não lineares:",
             "D1: diodo em condução: Vd = 636.8 mV, Id = 4.363 mA, gd = 174.5 mS",
             "Terminado com sucesso. Resultados salvos em " + folder.path() + "/circuit_op.tab."}));
  EXPECT_EQ(folder.read("circuit_op.tab"), "t in a jV1 \n0 5 0.63683 -0.00436317\n");
  // No transient: no dialog, no table of its own.
  EXPECT_FALSE(folder.exists("circuit.tab"));
}

TEST(OperatingPoint, AnEarlierRunOfTheProgramLeavesNothingBehind) {
  // A transient of one circuit, then the operating point of another in the same program (the
  // desktop program's runs, one after another): the values its stamps keep per step are its own.
  TempFolder folder;
  TestProgram test;
  ASSERT_TRUE(test.analyse(folder.write("a.net", "a\nV1 a 0 DC 1\nR1 a 0 100\n.TRAN 3 1 BE\n")));
  ASSERT_TRUE(test.analyse(folder.write("b.net", "b\nV1 b 0 DC 1\nR1 b 0 1k\n.OP\n")));
  EXPECT_EQ(folder.read("b_op.tab"), "t b jV1 \n0 1 -0.001\n");
}

TEST(OperatingPoint, DevicesTellTheirRegions) {
  TempFolder folder;
  const RunResult run = runNetlist(folder,
                                   "regioes\n"
                                   "Vcc vcc 0 DC 5\n"
                                   "D1 vcc k 1e-14 0.025\nRk k 0 100k\n"
                                   "Dr 0 vcc\n"
                                   "Q1 c1 b1 0 NPN\nRb1 vcc b1 100k\nRc1 vcc c1 1k\n"
                                   "Q2 c2 b2 0 NPN\nRb2 vcc b2 1k\nRc2 vcc c2 10k\n"
                                   "Q3 vcc 0 e3 NPN\nRe3 e3 0 1k\n"
                                   "Q4 c4 0 e4 PNP\nRc4 vcc c4 1k\nRe4 e4 0 100\n"
                                   "Q5 c5 b5 e5 PNP\nRe5 vcc e5 100\nRb5 b5 0 100k\nRc5 c5 0 100\n"
                                   "M1 d1 vcc 0 0 NMOS\nRd1 vcc d1 100k\n"
                                   "M2 d2 vcc 0 0 NMOS\nRd2 vcc d2 100\n"
                                   "M3 vcc 0 0 0 NMOS\n"
                                   "M4 d4 0 vcc vcc PMOS\nRd4 d4 0 100k\n"
                                   "S1 vcc s vcc 0 1 0 1\nRs s 0 1\n"
                                   "N1 vcc n -1 -1 0 0 1 2 10 3\nRn n 0 1\n"
                                   ".OP\n");
  ASSERT_TRUE(run.success);
  auto deviceLine = [&](const std::string& name) {
    for (const std::string& line : run.log)
      if (line.rfind(name + ": ", 0) == 0) return line.substr(0, line.find(':', name.size() + 2));
    return std::string("none");
  };
  EXPECT_EQ(deviceLine("D1"), "D1: diodo em condução");
  EXPECT_EQ(deviceLine("Dr"), "Dr: diodo cortado");
  EXPECT_EQ(deviceLine("Q1"), "Q1: NPN na região ativa");
  EXPECT_EQ(deviceLine("Q2"), "Q2: NPN na região de saturação");
  EXPECT_EQ(deviceLine("Q3"), "Q3: NPN na região de corte");
  EXPECT_EQ(deviceLine("Q4"), "Q4: PNP na região reversa");
  EXPECT_EQ(deviceLine("Q5"), "Q5: PNP na região ativa");
  EXPECT_EQ(deviceLine("M1"), "M1: NMOS em triodo");
  EXPECT_EQ(deviceLine("M2"), "M2: NMOS em saturação");
  EXPECT_EQ(deviceLine("M3"), "M3: NMOS em corte");
  EXPECT_EQ(deviceLine("M4"), "M4: PMOS em triodo");
  EXPECT_EQ(deviceLine("S1"), "S1: chave ligada");
  EXPECT_EQ(deviceLine("N1"), "N1: resistor por partes no segmento 3");
  // An active PNP's currents flow out of its collector and base: negative into them.
  for (const std::string& line : run.log) {
    if (line.rfind("Q5:", 0) == 0) {
      EXPECT_NE(line.find("Ic = -"), std::string::npos) << line;
      EXPECT_NE(line.find("Ib = -"), std::string::npos) << line;
    }
  }
}

// C and B open, L and X shorts (X with a current of its own, in the log but not in the table),
// K without effect: 10 V over 2 kΩ through both inductors.
TEST(OperatingPoint, CapacitorsOpenAndInductorsShort) {
  TempFolder folder;
  const RunResult run = runNetlist(folder,
                                   "reativos\n"
                                   "V1 in 0 DC 10\nR1 in a 1k\nL1 a b 1m IC=3\nX1 b c 1m IC=2\n"
                                   "R2 c 0 1k\nC1 a 0 1u IC=7\nB1 c 0 a 0 1u\n"
                                   "L2 d 0 1m\nRd d 0 1\nK1 L1 L2 0.5\n.OP\n");
  ASSERT_TRUE(run.success);
  for (const char* line : {"v(a) = 5 V", "v(b) = 5 V", "v(c) = 5 V", "v(d) = 0 V", "j(L1) = 5 mA",
                           "j(L2) = 0 A", "j(X1) = 5 mA", "j(V1) = -5 mA"})
    EXPECT_TRUE(logHas(run.log, line)) << line;
  EXPECT_EQ(folder.read("circuit_op.tab"),
            "t in a b c d jV1 jL1 jL2 \n0 10 5 5 5 0 -0.005 0.005 0\n");
}

TEST(OperatingPoint, NewtonThatStopsIsFollowedByGminStepping) {
  // Five inverters from rest: an iterate leaves a gate's output with both transistors off.
  std::string netlist = "cadeia\nVdd vdd 0 DC 5\nVin n0 0 DC 0\n";
  for (int i = 1; i <= 5; ++i) {
    const std::string in = "n" + std::to_string(i - 1), out = "n" + std::to_string(i);
    netlist += "Mn" + std::to_string(i) + " " + out + " " + in + " 0 0 NMOS\n";
    netlist += "Mp" + std::to_string(i) + " " + out + " " + in + " vdd vdd PMOS\n";
  }
  TempFolder folder;
  const RunResult run = runNetlist(folder, netlist + ".OP\n");
  ASSERT_TRUE(run.success);
  EXPECT_TRUE(logHas(run.log,
                     "O método de Newton parou num sistema singular: tentando passos de "
                     "gmin"));
  EXPECT_TRUE(logHas(run.log,
                     "Ponto de operação encontrado por passos de gmin (49 sistemas "
                     "resolvidos)"));
  for (const char* line : {"v(n1) = 5 V", "v(n2) = 0 V", "v(n5) = 5 V"})
    EXPECT_TRUE(logHas(run.log, line)) << line;
}

// A unit conductance from node a to ground fed by a current that swings between +1 and -1 A at
// every solve, until the element (its p8) has settled: then 1 A times the sources' factor.
template <int settlesWhen>
void stampSettling(const StampContext& p, int element) {
  Element& e = p.elements[element];
  const RunState& run = p.run;
  stampTransconductance(p.system.systemMatrix, e.a, e.b, e.a, e.b, 1);
  if (settlesWhen == 1 && run.sourceFactor < 1) e.p8 = 1;
  if (settlesWhen == 2 && run.restartCount >= 2) e.p8 = 1;
  const double current = e.p8 == 1 ? run.sourceFactor : run.newtonIteration % 2 ? 1 : -1;
  stampCurrent(p.system.systemMatrix, e.b, e.a, current);
}

TEST(OperatingPoint, MethodsAreTriedInTurnAndTheLogSaysWhichConverged) {
  const std::string netlist = "metodos\nD1 a 0\nR1 a 0 1\n.OP\n";
  struct Case {
    StampFunction stamp;
    Lines expected;
  };
  const Case cases[] = {
      {stampSettling<1>,
       {"O método de Newton não convergiu em 40 iterações: tentando passos de gmin",
        "Os passos de gmin não convergiram: tentando passos de fonte",
        "Ponto de operação encontrado por passos de fonte"}},
      {stampSettling<2>,
       {"O método de Newton não convergiu em 40 iterações: tentando passos de gmin",
        "Os passos de gmin não convergiram: tentando passos de fonte",
        "Os passos de fonte não convergiram: tentando reinícios aleatórios",
        "Ponto de operação encontrado depois de 2 reinícios aleatórios"}},
      {stampSettling<0>,
       {"O método de Newton não convergiu em 40 iterações: tentando passos de gmin",
        "Os passos de gmin não convergiram: tentando passos de fonte",
        "Os passos de fonte não convergiram: tentando reinícios aleatórios",
        "Ponto de operação não encontrado: nem o método de Newton, nem os passos de gmin e de "
        "fonte, nem 20 reinícios aleatórios convergiram. Erro=1 na variável 1 (a)",
        "Semente dos reinícios: 12345"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    TestProgram test;
    test.options.stampOverrides['D'] = c.stamp;
    const bool found = test.analyse(folder.write("m.net", netlist));
    EXPECT_EQ(found, c.stamp != stampSettling<0>);
    Lines lines = analysisLines(test.log.lines);
    ASSERT_GT(lines.size(), c.expected.size());
    lines = Lines(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(c.expected.size()));
    // The counts of systems solved are the search's own business.
    for (std::string& line : lines)
      if (line.rfind("Ponto de operação encontrado", 0) == 0)
        line = line.substr(0, line.find(" ("));
    EXPECT_EQ(lines, c.expected);
    if (found) {
      EXPECT_TRUE(logHas(test.log.lines, "v(a) = 500 mV"));
    }
    // The table keeps its header alone when there is no point.
    EXPECT_EQ(folder.read("m_op.tab"), found ? "t a \n0 0.5\n" : "t a \n");
  }
}

TEST(OperatingPoint, NodeWithoutADcPathIsSingular) {
  TempFolder folder;
  const RunResult run =
      runNetlist(folder, "flutuante\nV1 a 0 DC 1\nC1 a b 1u\nR1 b c 1k\nC2 c 0 1u\n.OP\n");
  EXPECT_FALSE(run.success);
  EXPECT_EQ(analysisLines(run.log),
            (Lines{"Análise do ponto de operação", "Sistema singular no ponto de operação. Pivot=0",
                   "Sem solução para a tensão do nó c (variável 3): verifique se o nó tem caminho "
                   "DC para o terra"}));
  EXPECT_EQ(folder.read("circuit_op.tab"), "t a b c jV1 \n");
}

TEST(OperatingPoint, XCurrentsCountAgainstTheVariableLimit) {
  std::string netlist = "limite\nV1 n1 0 DC 1\n";
  for (int i = 1; i < 99; ++i)
    netlist +=
        "R" + std::to_string(i) + " n" + std::to_string(i) + " n" + std::to_string(i + 1) + " 1\n";
  netlist += "X1 n99 0 1m\nX2 n99 0 1m\n.OP\n";
  TempFolder folder;
  const RunResult run = runNetlist(folder, netlist);
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.log.back(),
            "O ponto de operação precisa de uma corrente para cada indutor X em curto: são 101 "
            "variáveis, acima do limite de 100");
}

TEST(OperatingPoint, TableHeldByAnotherRunIsRefused) {
  TempFolder folder;
  const std::string table = folder.write("circuit_op.tab", "de outra análise\n");
  const int held = open(table.c_str(), O_WRONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(takeWriteLock(held), WriteLock::taken);
  const RunResult run = runNetlist(folder, "t\nV1 a 0 DC 1\nR1 a 0 1\n.OP\n");
  close(held);
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.log.back(), "A tabela " + table + " está sendo gravada por outra análise");
  EXPECT_EQ(folder.read("circuit_op.tab"), "de outra análise\n");
}

// The search's last Newton system, recorded as point 0 with the operating point's forms.
TEST(OperatingPoint, RecorderKeepsTheLastNewtonSystem) {
  TempFolder folder;
  TestProgram test;
  test.options.analysis = AnalysisChoice::operatingPoint;  // whatever the lines ask for
  SystemRecorder recorder({false, 0, 0});
  test.options.recorder = &recorder;
  ASSERT_TRUE(test.analyse(
      folder.write("r.net",
                   "t\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\nC1 a 0 1u\nL1 a b 1m\nR2 b 0 1k\n"
                   ".TRAN 1e-3 1e-6 BE\n")));
  EXPECT_FALSE(folder.exists("r.tab"));
  const SystemRecording& recording = recorder.recording();
  ASSERT_TRUE(recording.recorded);
  EXPECT_TRUE(recording.operatingPoint);
  EXPECT_EQ(recording.lastPoint, 0);
  ASSERT_FALSE(recording.systems.empty());
  const RecordedSystem& last = recording.systems.back();
  EXPECT_TRUE(last.solved);
  EXPECT_EQ(last.solution,
            std::vector<double>(test->system.solution.begin(), test->system.solution.begin() + 6));
  std::vector<CompanionForm> forms;
  for (const CompanionRecord& c : last.companions) forms.push_back(c.form);
  EXPECT_EQ(forms, (std::vector<CompanionForm>{CompanionForm::diode, CompanionForm::capacitorOpen,
                                               CompanionForm::inductorShort}));
}

}  // namespace
