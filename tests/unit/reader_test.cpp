// The netlist reader and the variable numbering over netlist texts in memory: the log lines of
// each small netlist, from the echo of its elements to the circuit summary or the message that
// stopped the run. And, through runAnalysis and the disk, the run's file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The log lines of the reading, up to the circuit summary (included) or the end.
Lines readingLines(const ReadResult& read) {
  Lines lines;
  for (const std::string& line : read.log) {
    lines.push_back(line);
    if (line.rfind("O circuito tem ", 0) == 0) break;
  }
  return lines;
}

// The lines of the element echoes only: those before "Variáveis: " (or all, after an error).
Lines echoLines(const ReadResult& run) {
  Lines lines;
  for (const std::string& line : readingLines(run)) {
    if (line == "Variáveis: ") break;
    lines.push_back(line);
  }
  return lines;
}

std::string repeatLines(int count, const std::string& before, const std::string& after) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += before + std::to_string(i) + after + "\n";
  return text;
}

struct EchoCase {
  const char* netlist;  // the element lines, after a title line
  Lines expected;       // the echo and the messages, up to the variable list
};

class Echo : public testing::TestWithParam<EchoCase> {};

TEST_P(Echo, LinesAreUnderstoodAsWritten) {
  const ReadResult read = readNetlistText(std::string("titulo\n") + GetParam().netlist);
  EXPECT_EQ(echoLines(read), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, Echo,
    testing::Values(
        // Names, numbers and fields.
        EchoCase{"r1 a b 1e3\n", {"R1 a b 1000"}}, EchoCase{"R1 a b 10k\n", {"R1 a b 10"}},
        EchoCase{"\n\nR1 a b 1\n\n\nR2 b 0 2\n", {"R1 a b 1", "R2 b 0 2"}},
        EchoCase{"Rabcdefghijk 1 2\n", {"Rabcdefghi jk 1 2"}},
        EchoCase{"R1 a\n b\n 5\n", {"R1 a b 5"}},
        EchoCase{"G1 1 0 2 0 1e-3 resto ignorado\n", {"G1 1 0 2 0 0.001"}},
        EchoCase{"O1 s 0 0 e\n", {"O1 s 0 0 e"}},
        // Sources: the first letter of the type decides; parentheses are optional.
        EchoCase{"V1 1 0 DC 5\nV2 1 0 dc 5\nV3 1 0 D 5\nV4 1 0 DC5\n",
                 {"V1 1 0 D (5 0 0 0 0 0 0 0)", "V2 1 0 D (5 0 0 0 0 0 0 0)",
                  "V3 1 0 D (5 0 0 0 0 0 0 0)", "V4 1 0 D (5 0 0 0 0 0 0 0)"}},
        EchoCase{"V1 1 0 SIN(0 1 1000 0 0 0 10)\nI1 1 0 SIN 0 1 1000 0 0 0 10\n",
                 {"V1 1 0 S (0 1 1000 0 0 0 10 0)", "I1 1 0 S (0 1 1000 0 0 0 10 0)"}},
        EchoCase{"V1 1 0 PULSE (0 5 1e-6 0 0\n 2e-6 5e-6 3)\n",
                 {"V1 1 0 P (0 5 1e-06 0 0 2e-06 5e-06 3)"}},
        EchoCase{"V1 1 0 SIN(0 1 1000 0 0 0)\nR1 1 0 1\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 6 e deviam ser 7"}},
        EchoCase{"V1 1 0 SIN(0 1 1k 0 0 0 10)\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 3 e deviam ser 7"}},
        EchoCase{"V1 1 0 PULSE 0 5\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 2 e deviam ser 8"}},
        EchoCase{"V1 1 0 DC", {"Número errado de parâmetros na fonte V1. Lidos -1 e deviam ser 1"}},
        EchoCase{"V1 1 0 x 5\n", {"Fonte inválida X"}},
        // Comments and commands take no element number; the last command stands.
        EchoCase{"* comentário\nR1 1 0 1\n*outro\n", {"R1 1 0 1"}},
        EchoCase{".tran 1e-3 1e-6 trap\n", {".TRAN 0.001 1e-06 trap 1"}},
        EchoCase{".TRAN 1e-3 1e-6 GEAR 10\n", {".TRAN 0.001 1e-06 GEAR 10"}},
        EchoCase{".TRAN 1 1 xyz\n", {".TRAN 1 1 xyz 1", "Método inválido: Xyz"}},
        EchoCase{"z1 1 0 1\n", {"Elemento desconhecido: Z1"}},
        // Reactive elements and their markers.
        EchoCase{"C1 1 0 1e-6 IC=2\nC2 1 0 1e-6\nC3 1 0 1e-6 2\n",
                 {"C1 1 0 1e-06 ( IC=) 2", "C2 1 0 1e-06 () 0", "C3 1 0 1e-06 ( ) 2"}},
        // A tab is no marker character: IC=2 is left over and read as the next element.
        EchoCase{"C1 1 0 1e-6\tIC=2\n",
                 {"C1 1 0 1e-06 () 0",
                  "Número errado de parâmetros no elemento IC=2. Lidos -1 e deviam ser 3"}},
        EchoCase{"L1 a b 1e-3 IC=0.5\nX1 a b 1e-3 IC=0.5\n",
                 {"L1 a b 0.001 ( IC=) 0.5", "X1 a b 0.001 ( IC=) 0.5"}},
        EchoCase{"B1 a 0 c 0 1e-6 IC=2e-6\n", {"B1 a 0 c 0 1e-06 ( IC=) 2e-06"}},
        EchoCase{"N1 a 0 -1 -1 0 0 1 2 2 3\n", {"N1 a 0 -1 -1 0 0 1 2 2 3"}},
        EchoCase{"N1 a 0 1 2 3\n",
                 {"Número errado de parâmetros no resistor N1. Lidos 3 e deviam ser 8"}},
        EchoCase{"S1 a 0 c 0\nS2 a 0 c 0 0.5 1e-3 -2\n",
                 {"S1 a 0 c 0 1 0 1", "S2 a 0 c 0 0.5 0.001 -2"}},
        // Semiconductors and their defaults.
        EchoCase{"D1 a 0\nD2 a 0 1e-12\n", {"D1 a 0 3.77513e-14 0.025", "D2 a 0 1e-12 0.025"}},
        EchoCase{"Q1 c b e npn\n", {"Q1 c b e npn 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025"}},
        EchoCase{
            "Q1 c b e X\n",
            {"Q1 c b e X 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025", "Transistor inválido Q1"}},
        EchoCase{"M1 d g s 0 NMOS L=2e-6 W=10e-6\n",
                 {"M1 d g s 0 NMOS ( L=) 2e-06 ( W=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=4e-14\n"}},
        EchoCase{"M1 d g s 0 pmos L=2e-6 W=10e-6\n",
                 {"M1 d g s 0 pmos ( L=) 2e-06 ( W=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=1e-13\n"}},
        EchoCase{"M1 d g s 0 NMOS 2e-4\n",
                 {"M1 d g s 0 NMOS ( ) 0.0002 () 1e-06 0.0001 1 0.01\n", "Cgs=Cgd=4e-13\n"}},
        // A MOS line error stops the run with its message; the program goes on.
        EchoCase{"M1 d g s 0 X\n",
                 {"M1 d g s 0 X () 1e-06 () 1e-06 0.0001 1 0.01\n", "Transistor invalido\n"}},
        // A number conversion that fails consumes nothing: the next line is read whole.
        EchoCase{"D1 a 0\n.TRAN 1e-3 1e-6 BE\n",
                 {"D1 a 0 3.77513e-14 0.025", ".TRAN 0.001 1e-06 BE 1"}},
        EchoCase{"Q1 c b e npn\nI1 0 a DC 1\n",
                 {"Q1 c b e npn 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025",
                  "I1 0 a D (1 0 0 0 0 0 0 0)"}},
        EchoCase{"D1 a 0\nN1 a 0 -1 -1 0 0 1 2 2 3\n",
                 {"D1 a 0 3.77513e-14 0.025", "N1 a 0 -1 -1 0 0 1 2 2 3"}},
        EchoCase{"D1 a 0\n-x 1 0 1\n", {"D1 a 0 3.77513e-14 0.025", "Elemento desconhecido: -x"}},
        EchoCase{"V1 1 0 DC +\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 0 e deviam ser 1"}},
        // Only decimal numbers: inf, nan and hexadecimal are not numbers.
        EchoCase{"R1 a 0 inf\n",
                 {"Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3"}},
        EchoCase{"R1 a 0 0x10\n", {"R1 a 0 0", "Resistor R1 com resistência nula"}}));

struct MessageCase {
  const char* netlist;
  std::string message;  // the last line of the run
};

class Refused : public testing::TestWithParam<MessageCase> {};

// Lines that would run with undefined or meaningless values stop the run with one message.
TEST_P(Refused, LineStopsTheRunWithItsMessage) {
  const ReadResult read = readNetlistText(std::string("titulo\n") + GetParam().netlist);
  EXPECT_FALSE(read.success);
  ASSERT_FALSE(read.log.empty());
  EXPECT_EQ(read.log.back(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, Refused,
    testing::Values(
        MessageCase{"R1 a b\n",
                    "Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3"},
        MessageCase{"R1 a b\n.TRAN 1e-3 1e-6 BE\n",
                    "Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3"},
        MessageCase{"E1 a b c\n",
                    "Número errado de parâmetros no elemento E1. Lidos 3 e deviam ser 5"},
        MessageCase{"O1 a b c",
                    "Número errado de parâmetros no elemento O1. Lidos 3 e deviam ser 4"},
        MessageCase{"C1 a", "Número errado de parâmetros no elemento C1. Lidos 1 e deviam ser 3"},
        MessageCase{"B1 a b c d\n",
                    "Número errado de parâmetros no elemento B1. Lidos 4 e deviam ser 5"},
        MessageCase{"K1 L1", "Número errado de parâmetros no elemento K1. Lidos 1 e deviam ser 3"},
        MessageCase{"D1", "Número errado de parâmetros no elemento D1. Lidos -1 e deviam ser 2"},
        MessageCase{"Q1 c b e",
                    "Número errado de parâmetros no elemento Q1. Lidos 3 e deviam ser 4"},
        MessageCase{"M1 d g s 0",
                    "Número errado de parâmetros no elemento M1. Lidos 4 e deviam ser 5"},
        MessageCase{"S1 a b c",
                    "Número errado de parâmetros no elemento S1. Lidos 3 e deviam ser 4"},
        MessageCase{"V1 a", "Número errado de parâmetros no elemento V1. Lidos 1 e deviam ser 3"},
        MessageCase{".TRAN 1e-3\n",
                    "Número errado de parâmetros no elemento .TRAN. Lidos 1 e deviam ser 3"},
        MessageCase{".END\n",
                    "Número errado de parâmetros no elemento .END. Lidos -1 e deviam ser 3"},
        MessageCase{"R1 a 0 0\n", "Resistor R1 com resistência nula"},
        MessageCase{"X1 a 0 0\n", "Indutor X1 com indutância nula"},
        MessageCase{"D1 a 0 1e-14 0\n", "Diodo D1 com Vt nulo"},
        MessageCase{"Q1 c b 0 npn 0.99 0.5 1e-14 0.025 1e-14 0\n",
                    "Transistor Q1 com Vtbe ou Vtbc nulo"},
        MessageCase{"N1 a 0 0 0 1 1 1 2 3 3\n", "Resistor N1 com dois pontos de mesma tensão"},
        MessageCase{"M1 d g 0 0 NMOS L=0 W=1e-6\n", "Transistor M1 com comprimento L nulo"},
        // Couplings name earlier inductors, by their stored names.
        MessageCase{"L1 1 0 1e-3\nL2 2 0 4e-3\nK1 l1 L2 0.9\n", "Indutor não encontrado."},
        MessageCase{"K1 L1 L2 0.9\nL1 1 0 1e-3\nL2 2 0 4e-3\n", "Indutor não encontrado."},
        MessageCase{"L1 1 0 1e-3\nK1 K1 L1 0.9\n", "Indutor não encontrado."},
        MessageCase{"L1 1 0 1e-3\nX2 2 0 4e-3\nK1 L1 X2 0.9\n",
                    "Acoplamento K1: o elemento X2 não é um indutor L"},
        MessageCase{"L1 1 0 1e-3\nR2 2 0 4\nK1 R2 L1 0.9\n",
                    "Acoplamento K1: o elemento R2 não é um indutor L"}));

TEST(Reader, CouplingFindsItsInductorsAndFormsTheMutualInductance) {
  const ReadResult read = readNetlistText("t\nL1 1 0 1e-3\nL2 2 0 4e-3\nK1 L1 L2 0.9\n");
  Lines echo = echoLines(read);
  ASSERT_EQ(echo.size(), 4u);
  EXPECT_EQ(echo[2], "K1 L1 L2 0.9");
  EXPECT_EQ(echo[3], "(L1 está na linha 1, L2 está na linha 2)");
  const CircuitTables& circuit = read.program->circuit;
  const Element& k = circuit.elements[3];
  EXPECT_DOUBLE_EQ(k.p2, 1.8e-3);
  EXPECT_EQ(k.x, circuit.elements[1].x);
  EXPECT_EQ(k.y, circuit.elements[2].x);
}

TEST(Reader, MosTransistorBringsItsGateCapacitors) {
  const ReadResult read = readNetlistText("t\nM1 d g s 0 NMOS L=2e-6 W=10e-6\nR1 d 0 1\n");
  const CircuitTables& circuit = read.program->circuit;
  ASSERT_EQ(circuit.elementCount, 4);
  const Element& gd = circuit.elements[2];
  const Element& gs = circuit.elements[3];
  EXPECT_STREQ(gd.name, "Cgd");
  EXPECT_STREQ(gs.name, "Cgs");
  EXPECT_EQ(gd.a, circuit.elements[1].a);
  EXPECT_EQ(gd.b, circuit.elements[1].b);
  EXPECT_EQ(gs.a, circuit.elements[1].b);
  EXPECT_EQ(gs.b, circuit.elements[1].c);
  EXPECT_DOUBLE_EQ(gd.p1, 4e-14);
  EXPECT_EQ(gs.p2, 0);
  EXPECT_STREQ(circuit.elements[4].name, "R1");
  EXPECT_EQ(circuit.elements[1].y, 'N');
  EXPECT_EQ(circuit.nonlinearCircuit, 1);
}

TEST(Reader, NodesAreNumberedByFirstAppearanceAndComparedExactly) {
  const ReadResult read =
      readNetlistText("t\nR1 out in 10\nR2 in 0 10\nR3 00 gnd 1\nR4 GND a 1\nR5 A 0 1\n");
  Lines lines = readingLines(read);
  Lines expected = {
      "R1 out in 10", "R2 in 0 10", "R3 00 gnd 1",
      "R4 GND a 1",   "R5 A 0 1",   "Variáveis: ",
      "0: 0",         "1: out",     "2: in",
      "3: 00",        "4: gnd",     "5: GND",
      "6: a",         "7: A",       "O circuito tem 7 nós, 7 variáveis e 5 elementos"};
  EXPECT_EQ(lines, expected);
}

TEST(Reader, CurrentVariablesFollowTheNodes) {
  const ReadResult read = readNetlistText("t\nV1 1 0 DC 1\nR1 1 2 1\nL1 2 0 1e-3\nH1 3 0 2 0 5\n");
  Lines lines = readingLines(read);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(Lines(lines.end() - 10, lines.end()),
            (Lines{"Variáveis: ", "0: 0", "1: 1", "2: 2", "3: 3", "4: jV1", "5: jL1", "6: jxH1",
                   "7: jyH1", "O circuito tem 3 nós, 7 variáveis e 4 elementos"}));
}

TEST(Reader, ElementAndNodeLimits) {
  // 2000 elements fit; a further line of any kind, even a comment, stops the run.
  std::string full = "t\n" + repeatLines(2000, "R", " 1 0 1");
  ReadResult run = readNetlistText(full);
  EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                      "O circuito tem 1 nós, 1 variáveis e 2000 elementos"),
            run.log.end());
  run = readNetlistText(full + "* comentário\n");
  EXPECT_EQ(run.log.back(), "O programa so aceita até 2000 elementos");

  // 1997 elements leave room for a MOS transistor and its two capacitors; 1998 do not.
  std::string mos = "M1 1 2 0 0 NMOS\n";
  run = readNetlistText("t\n" + repeatLines(1997, "R", " 1 0 1") + mos);
  EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                      "O circuito tem 2 nós, 2 variáveis e 2000 elementos"),
            run.log.end());
  run = readNetlistText("t\n" + repeatLines(1999, "R", " 1 0 1") + mos);
  EXPECT_EQ(run.log.back(), "Sem memoria para colocar os capacitores\n");
  EXPECT_FALSE(run.success);

  // A 101st node stops the run after the line's echo.
  std::string hundred = "t\n";
  for (int i = 1; i <= 100; ++i)
    hundred += "R" + std::to_string(i) + " n" + std::to_string(i) + " 0 1\n";
  run = readNetlistText(hundred + "R101 extra 0 1\nR102 a 0 1\n");
  ASSERT_GE(run.log.size(), 2u);
  EXPECT_EQ(run.log[run.log.size() - 2], "R101 extra 0 1");
  EXPECT_EQ(run.log.back(), "O programa so aceita até 100 nós");
  EXPECT_FALSE(run.success);

  // With 100 nodes a single V exceeds the variables; with 98 an H fits exactly.
  run = readNetlistText(hundred + "V1 n1 0 DC 1\n");
  EXPECT_EQ(run.log.back(), "As correntes extra excederam o número de variáveis permitido (100)");
  std::string ninetyEight = "t\n";
  for (int i = 1; i <= 98; ++i)
    ninetyEight += "R" + std::to_string(i) + " n" + std::to_string(i) + " 0 1\n";
  run = readNetlistText(ninetyEight + "H1 n1 0 n2 0 1\n");
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "100: jyH1"), run.log.end());
  run = readNetlistText(ninetyEight + "R99 n99 0 1\nH1 n1 0 n2 0 1\n");
  EXPECT_EQ(run.log.back(), "As correntes extra excederam o número de variáveis permitido (100)");
}

TEST(Reader, TitleLineIsNeverRead) {
  EXPECT_EQ(readingLines(readNetlistText("R1 1 0 1\n")),
            (Lines{"Variáveis: ", "0: 0", "O circuito tem 0 nós, 0 variáveis e 0 elementos"}));
}

TEST(Reader, LongMarkerRunsAreCutWithoutOverrun) {
  Lines echo = echoLines(readNetlistText("t\nC1 1 0 1e-6" + std::string(200, ' ') + "IC=3\n"));
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(echo[0], "C1 1 0 1e-06 (" + std::string(80, ' ') + ") 3");
}

struct NameCase {
  const char* name;
  const char* netlistPath;
  const char* tablePath;
};

class FileNames : public testing::TestWithParam<NameCase> {};

// The netlist gets ".net" when its name has no '.'; the table is cut at the first '.' of the
// file-name part, so that a dot in a folder name keeps the table beside its netlist.
TEST_P(FileNames, TableIsNamedAfterTheNetlist) {
  TestProgram test;
  runAnalysis(*test, GetParam().name);
  EXPECT_STREQ(test->app.netlistPath, GetParam().netlistPath);
  EXPECT_STREQ(test->app.tablePath, GetParam().tablePath);
  EXPECT_EQ(test.log.lines,
            (Lines{"", std::string("Arquivo ") + GetParam().netlistPath + " inexistente"}));
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, FileNames,
    testing::Values(NameCase{"teste", "teste.net", "teste.tab"},
                    NameCase{"circ/amp1.net", "circ/amp1.net", "circ/amp1.tab"},
                    NameCase{"dados.old/amp.net", "dados.old/amp.net", "dados.old/amp.tab"},
                    NameCase{"./rede.net", "./rede.net", "./rede.tab"},
                    NameCase{"circ/filtro.v2.net", "circ/filtro.v2.net", "circ/filtro.tab"},
                    NameCase{"", ".net", ".tab"}));

// A line the reader refuses stops the run before the table is created.
TEST(Analysis, RefusedNetlistWritesNoTable) {
  TempFolder folder;
  RunResult run = runNetlist(folder, "titulo\nR1 a b\n.TRAN 1e-3 1e-6 BE\n");
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.log.back(), "Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3");
  EXPECT_EQ(run.table, "<missing>");
}

TEST(Analysis, FolderIsNotANetlist) {
  TempFolder folder;
  folder.write("pasta.net/dentro", "x");
  TestProgram test;
  std::string path = folder.path() + "/pasta.net";
  EXPECT_FALSE(test.analyse(path));
  EXPECT_EQ(test.log.lines, (Lines{"", "Arquivo " + path + " inexistente"}));
}

TEST(Analysis, OverlongNamesAreRefused) {
  TestProgram test;
  std::string name(252, 'a');  // 256 characters with ".net"
  EXPECT_FALSE(test.analyse(name));
  ASSERT_EQ(test.log.lines.size(), 2u);
  EXPECT_EQ(test.log.lines[1].rfind(
                "Nome de arquivo muito longo (256 caracteres; o máximo é 255): aaa", 0),
            0u);
  TestProgram fits;
  name.resize(251);
  fits.analyse(name);
  EXPECT_EQ(fits.log.lines.back(), "Arquivo " + name + ".net inexistente");
}

TEST(Analysis, RunsAppendToOneLogEachWithItsEmptyLine) {
  TempFolder folder;
  TestProgram test;
  std::string path = folder.write("a.net", "t\nR1 1 0 1\n");
  test.analyse(path);
  size_t first = test.log.lines.size();
  test.analyse(path);
  ASSERT_GT(test.log.lines.size(), first);
  EXPECT_EQ(test.log.lines[0], "");
  EXPECT_EQ(test.log.lines[first], "");
  EXPECT_EQ(test.log.lines[first + 1], "Lendo netlist " + path + ":");
  // The second run reads the tables afresh.
  EXPECT_EQ(test->circuit.elementCount, 1);
}

}  // namespace
