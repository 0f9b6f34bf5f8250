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

Lines lastLines(const Lines& lines, size_t count) {
  if (lines.size() < count) return lines;
  return Lines(lines.end() - static_cast<long>(count), lines.end());
}

// The log lines of the reading, up to the circuit summary (included) or the end.
Lines readingLines(const ReadResult& read) {
  Lines lines;
  for (const std::string& line : read.log) {
    lines.push_back(line);
    if (line.rfind("O circuito tem ", 0) == 0) break;
  }
  return lines;
}

std::string repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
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
        EchoCase{"r1 a b 1e3\n", {"R1 a b 1000"}}, EchoCase{"R1 a b 10k\n", {"R1 a b 10000"}},
        EchoCase{"\n\nR1 a b 1\n\n\nR2 b 0 2\n", {"R1 a b 1", "R2 b 0 2"}},
        EchoCase{"Rabcdefghijk 1 2\n", {"Rabcdefghi jk 1 2"}},
        EchoCase{"R1 a\n b\n 5\n", {"R1 a b 5"}},
        EchoCase{"G1 1 0 2 0 1e-3 * observação\n", {"G1 1 0 2 0 0.001"}},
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
                 {"Número errado de parâmetros na fonte V1. Lidos 6 e deviam ser 7",
                  "Linha 2 do netlist: V1 1 0 SIN(0 1 1000 0 0 0)"}},
        EchoCase{"V1 1 0 SIN(0 1 1k 0 0 0 10)\n", {"V1 1 0 S (0 1 1000 0 0 0 10 0)"}},
        EchoCase{"V1 1 0 PULSE 0 5\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 2 e deviam ser 8",
                  "Linha 2 do netlist: V1 1 0 PULSE 0 5"}},
        EchoCase{"V1 1 0 DC",
                 {"Número errado de parâmetros na fonte V1. Lidos -1 e deviam ser 1",
                  "Linha 2 do netlist: V1 1 0 DC"}},
        EchoCase{"V1 1 0 x 5\n", {"Fonte inválida X", "Linha 2 do netlist: V1 1 0 x 5"}},
        // Comments and commands take no element number; the last command stands.
        EchoCase{"* comentário\nR1 1 0 1\n*outro\n", {"R1 1 0 1"}},
        EchoCase{".tran 1e-3 1e-6 trap\n", {".TRAN 0.001 1e-06 trap 1"}},
        EchoCase{".TRAN 1e-3 1e-6 GEAR 10\n", {".TRAN 0.001 1e-06 GEAR 10"}},
        EchoCase{".TRAN 1 1 xyz\n",
                 {".TRAN 1 1 xyz 1", "Método inválido: Xyz", "Linha 2 do netlist: .TRAN 1 1 xyz",
                  "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]"}},
        EchoCase{"z1 1 0 1\n", {"Elemento desconhecido: Z1", "Linha 2 do netlist: z1 1 0 1"}},
        // Reactive elements and their markers.
        EchoCase{"C1 1 0 1e-6 IC=2\nC2 1 0 1e-6\nC3 1 0 1e-6 2\n",
                 {"C1 1 0 1e-06 ( IC=) 2", "C2 1 0 1e-06 () 0", "C3 1 0 1e-06 ( ) 2"}},
        // A tab is no marker character: IC=2 is left on the line, and said so.
        EchoCase{"C1 1 0 1e-6\tIC=2\n",
                 {"C1 1 0 1e-06 () 0", "Aviso: texto ignorado no fim da linha 2: IC=2"}},
        EchoCase{"L1 a b 1e-3 IC=0.5\nX1 a b 1e-3 IC=0.5\n",
                 {"L1 a b 0.001 ( IC=) 0.5", "X1 a b 0.001 ( IC=) 0.5"}},
        EchoCase{"B1 a 0 c 0 1e-6 IC=2e-6\n", {"B1 a 0 c 0 1e-06 ( IC=) 2e-06"}},
        EchoCase{"N1 a 0 -1 -1 0 0 1 2 2 3\n", {"N1 a 0 -1 -1 0 0 1 2 2 3"}},
        EchoCase{"N1 a 0 1 2 3\n",
                 {"Número errado de parâmetros no resistor N1. Lidos 3 e deviam ser 8",
                  "Linha 2 do netlist: N1 a 0 1 2 3"}},
        EchoCase{"S1 a 0 c 0\nS2 a 0 c 0 0.5 1e-3 -2\n",
                 {"S1 a 0 c 0 1 0 1", "S2 a 0 c 0 0.5 0.001 -2"}},
        // Semiconductors and their defaults.
        EchoCase{"D1 a 0\nD2 a 0 1e-12\n", {"D1 a 0 3.77513e-14 0.025", "D2 a 0 1e-12 0.025"}},
        EchoCase{"Q1 c b e npn\n", {"Q1 c b e npn 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025"}},
        EchoCase{"Q1 c b e X\n",
                 {"Q1 c b e X 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025",
                  "Transistor inválido Q1", "Linha 2 do netlist: Q1 c b e X"}},
        EchoCase{"M1 d g s 0 NMOS L=2e-6 W=10e-6\n",
                 {"M1 d g s 0 NMOS ( L=) 2e-06 ( W=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=4e-14\n"}},
        EchoCase{"M1 d g s 0 pmos L=2e-6 W=10e-6\n",
                 {"M1 d g s 0 pmos ( L=) 2e-06 ( W=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=1e-13\n"}},
        EchoCase{"M1 d g s 0 NMOS 2e-4\n",
                 {"M1 d g s 0 NMOS ( ) 0.0002 () 1e-06 0.0001 1 0.01\n", "Cgs=Cgd=4e-13\n"}},
        // A MOS line error stops the run with its message; the program goes on.
        EchoCase{"M1 d g s 0 X\n",
                 {"M1 d g s 0 X () 1e-06 () 1e-06 0.0001 1 0.01\n", "Transistor invalido\n",
                  "Linha 2 do netlist: M1 d g s 0 X"}},
        // A number conversion that fails consumes nothing: the next line is read whole.
        EchoCase{"D1 a 0\n.TRAN 1e-3 1e-6 BE\n",
                 {"D1 a 0 3.77513e-14 0.025", ".TRAN 0.001 1e-06 BE 1"}},
        EchoCase{"Q1 c b e npn\nI1 0 a DC 1\n",
                 {"Q1 c b e npn 0.99 0.5 3.77513e-14 0.025 3.77513e-14 0.025",
                  "I1 0 a D (1 0 0 0 0 0 0 0)"}},
        EchoCase{"D1 a 0\nN1 a 0 -1 -1 0 0 1 2 2 3\n",
                 {"D1 a 0 3.77513e-14 0.025", "N1 a 0 -1 -1 0 0 1 2 2 3"}},
        EchoCase{"D1 a 0\n-x 1 0 1\n",
                 {"D1 a 0 3.77513e-14 0.025", "Elemento desconhecido: -x",
                  "Linha 3 do netlist: -x 1 0 1"}},
        EchoCase{"V1 1 0 DC +\n",
                 {"Número errado de parâmetros na fonte V1. Lidos 0 e deviam ser 1",
                  "Linha 2 do netlist: V1 1 0 DC +"}},
        // Only decimal numbers: inf and nan are not numbers, hexadecimal is badly written.
        EchoCase{"R1 a 0 inf\n",
                 {"Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3",
                  "Linha 2 do netlist: R1 a 0 inf"}},
        EchoCase{"R1 a 0 0x10\n",
                 {"Número mal escrito: 0x10", "Linha 2 do netlist: R1 a 0 0x10"}}));

const char commandLine[] = "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]";

INSTANTIATE_TEST_SUITE_P(
    TypedNumbers, Echo,
    testing::Values(
        // The value the program uses is echoed; nothing of the word is left for what follows.
        EchoCase{"R1 in out 10k\n", {"R1 in out 10000"}},
        EchoCase{"C1 out 0 100n\n", {"C1 out 0 1e-07 () 0"}},
        EchoCase{"L1 a b 2.2mH IC=10mA\n", {"L1 a b 0.0022 ( IC=) 0.01"}},
        EchoCase{"I1 0 a PULSE(0 1m 1u 10n 10n 5u 10u 3)\n",
                 {"I1 0 a P (0 0.001 1e-06 1e-08 1e-08 5e-06 1e-05 3)"}},
        EchoCase{"Q1 c b e NPN 0.98 0.4 1f 25m 2f 25mV\n",
                 {"Aviso: 1f lido como 1e-15 (F é femto)",
                  "Linha 2 do netlist: Q1 c b e NPN 0.98 0.4 1f 25m 2f 25mV",
                  "Q1 c b e NPN 0.98 0.4 1e-15 0.025 2e-15 0.025",
                  "Aviso: mais 1 número com F lido como femto"}},
        EchoCase{"K1 L1 L2 0.9\n",
                 {"K1 L1 L2 0.9", "Indutor não encontrado.", "Linha 2 do netlist: K1 L1 L2 0.9"}},
        EchoCase{".TRAN 10m 10u GEAR 2\n", {".TRAN 0.01 1e-05 GEAR 2"}},
        // Values continued on the next lines, and a word that is no number left for what follows.
        EchoCase{"R1 a b\n 2k\n", {"R1 a b 2000"}},
        EchoCase{"D1 a 0\n.TRAN 1m 1u BE\n",
                 {"D1 a 0 3.77513e-14 0.025", ".TRAN 0.001 1e-06 BE 1"}},
        EchoCase{"D1 a 0\nI1 0 a DC 1m\n",
                 {"D1 a 0 3.77513e-14 0.025", "I1 0 a D (0.001 0 0 0 0 0 0 0)"}},
        // Badly written numbers and a decimal comma stop the run.
        EchoCase{"R1 a 0 4k7\n", {"Número mal escrito: 4k7", "Linha 2 do netlist: R1 a 0 4k7"}},
        EchoCase{"C1 a 0 1uIC=2\n",
                 {"Número mal escrito: 1uIC=2", "Linha 2 do netlist: C1 a 0 1uIC=2"}},
        EchoCase{"V1 a 0 SIN(0 1 1k5 0 0 0 1)\n",
                 {"Número mal escrito: 1k5", "Linha 2 do netlist: V1 a 0 SIN(0 1 1k5 0 0 0 1)"}},
        EchoCase{"R1 a 0 1,5\n",
                 {"Número com vírgula decimal: 1,5 (use ponto, e separe os campos com espaços)",
                  "Linha 2 do netlist: R1 a 0 1,5"}},
        EchoCase{".TRAN 1e 1u BE\n",
                 {"Número mal escrito: 1e", "Linha 2 do netlist: .TRAN 1e 1u BE", commandLine}},
        // The two classic traps are read as written, with a warning before the echo.
        EchoCase{"R1 a 0 1M\n",
                 {"Aviso: 1M lido como 0.001 (M é mili; para mega escreva MEG)",
                  "Linha 2 do netlist: R1 a 0 1M", "R1 a 0 0.001"}},
        EchoCase{"R1 a 0 1MEG\n", {"R1 a 0 1e+06"}},
        EchoCase{"C1 a 0 1F\n",
                 {"Aviso: 1F lido como 1e-15 (F é femto)", "Linha 2 do netlist: C1 a 0 1F",
                  "C1 a 0 1e-15 () 0"}},
        EchoCase{"C1 a 0 1uF\n", {"C1 a 0 1e-06 () 0"}},
        EchoCase{".TRAN 1M 1u BE\n",
                 {"Aviso: 1M lido como 0.001 (M é mili; para mega escreva MEG)",
                  "Linha 2 do netlist: .TRAN 1M 1u BE", commandLine, ".TRAN 0.001 1e-06 BE 1"}}));

INSTANTIATE_TEST_SUITE_P(
    EndMarkersAndNames, Echo,
    testing::Values(
        // .END alone ends the netlist: it takes no element, and what follows is not read.
        EchoCase{"R1 a 0 1\n.END\n", {"R1 a 0 1", ".END"}},
        EchoCase{"R1 a 0 1\n.end \t \r\n\n  \n", {"R1 a 0 1", ".END"}},
        EchoCase{"R1 a 0 1\n.End\nR2 b 0 1\n\n   \nthe end\n",
                 {"R1 a 0 1", ".END", "Aviso: 2 linhas depois de .END não foram lidas",
                  "Linha 3 do netlist: .End"}},
        // With values it is a command line, as any word beginning with '.'; .ENDS is no .END.
        EchoCase{".END 1 1 BE\n", {".TRAN 1 1 BE 1"}},
        EchoCase{".ENDS\n",
                 {"Número errado de parâmetros no elemento .ENDS. Lidos -1 e deviam ser 3",
                  "Linha 2 do netlist: .ENDS", commandLine}},
        // Markers in any case.
        EchoCase{
            "C1 1 0 1e-6 ic=2\nL1 a b 1m Ic=0.5\nB1 a 0 c 0 1u iC=2u\n",
            {"C1 1 0 1e-06 ( ic=) 2", "L1 a b 0.001 ( Ic=) 0.5", "B1 a 0 c 0 1e-06 ( iC=) 2e-06"}},
        EchoCase{"M1 d g s 0 NMOS l=2u w=10u\n",
                 {"M1 d g s 0 NMOS ( l=) 2e-06 ( w=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=4e-14\n"}},
        // The values stay positional: W= first is read as L, and said so.
        EchoCase{"M1 d g s 0 NMOS W=10u L=2u\n",
                 {"Aviso: em M1 os valores são lidos na ordem L, W",
                  "Linha 2 do netlist: M1 d g s 0 NMOS W=10u L=2u",
                  "M1 d g s 0 NMOS ( W=) 1e-05 ( L=) 2e-06 0.0001 1 0.01\n", "Cgs=Cgd=4e-14\n"}},
        // A name written twice, as stored: warned right after its echo.
        EchoCase{"R1 a 0 1\n* outra\nr1 b 0 2\n",
                 {"R1 a 0 1", "R1 b 0 2", "Aviso: o nome R1 já foi usado na linha 2",
                  "Linha 4 do netlist: r1 b 0 2"}},
        // The capacitors of two MOS transistors share their names but were not written.
        EchoCase{"M1 d g 0 0 NMOS\nM2 e g 0 0 NMOS\n",
                 {"M1 d g 0 0 NMOS () 1e-06 () 1e-06 0.0001 1 0.01\n", "Cgs=Cgd=2e-15\n",
                  "M2 e g 0 0 NMOS () 1e-06 () 1e-06 0.0001 1 0.01\n", "Cgs=Cgd=2e-15\n"}}));

INSTANTIATE_TEST_SUITE_P(
    LeftoverText, Echo,
    testing::Values(
        // Text after the fields an element reads is passed over with a warning after its echo;
        // a suffix or unit written apart from its number is explained.
        EchoCase{"R1 a 0 4.7 k\n",
                 {"R1 a 0 4.7", "Aviso: texto ignorado no fim da linha 2: k",
                  "o sufixo deve vir junto do número: 4.7k"}},
        EchoCase{"C1 a 0 10 uF\nV1 a 0 DC 5 V\n",
                 {"C1 a 0 10 ( ) 0", "Aviso: texto ignorado no fim da linha 2: uF",
                  "o sufixo deve vir junto do número: 10uF", "V1 a 0 D (5 0 0 0 0 0 0 0)",
                  "Aviso: texto ignorado no fim da linha 3: V",
                  "o sufixo deve vir junto do número: 5V"}},
        EchoCase{"R1 a 0 1k resto\tda linha  \n",
                 {"R1 a 0 1000", "Aviso: texto ignorado no fim da linha 2: resto da linha"}},
        // The line is the one where the fields ended, which need not be where the element began.
        EchoCase{"R1 a\n b\n 5 k\n",
                 {"R1 a b 5", "Aviso: texto ignorado no fim da linha 4: k",
                  "o sufixo deve vir junto do número: 5k"}},
        // Only after a number: 2 is a node here. Joined, 1 F would be femto and 1 M milli.
        EchoCase{"D1 1 2 k\n",
                 {"D1 1 2 3.77513e-14 0.025", "Aviso: texto ignorado no fim da linha 2: k"}},
        EchoCase{"C1 a 0 1 F\nR1 a 0 1 M\n",
                 {"C1 a 0 1 ( ) 0", "Aviso: texto ignorado no fim da linha 2: F", "R1 a 0 1",
                  "Aviso: texto ignorado no fim da linha 3: M"}},
        // A value too many; a source's closing parenthesis is its own.
        EchoCase{"V1 a 0 SIN(0 1 1k 0 0 0 10 5)\n",
                 {"V1 a 0 S (0 1 1000 0 0 0 10 0)", "Aviso: texto ignorado no fim da linha 2: 5)"}},
        EchoCase{"V1 a 0 SIN(0 1 1k 0 0 0 10) \nV2 b 0 DC(5)\r\nI1 0 a PULSE 0 1 0 0 0 1 2 3 )\n",
                 {"V1 a 0 S (0 1 1000 0 0 0 10 0)", "V2 b 0 D (5 0 0 0 0 0 0 0)",
                  "I1 0 a P (0 1 0 0 0 1 2 3)"}},
        // After the element's other lines.
        EchoCase{"M1 d g s 0 NMOS L=2u W=10u 1e-4 1 0.01 x\n",
                 {"M1 d g s 0 NMOS ( L=) 2e-06 ( W=) 1e-05 0.0001 1 0.01\n", "Cgs=Cgd=4e-14\n",
                  "Aviso: texto ignorado no fim da linha 2: x"}},
        // A remark after the fields, and the command line, are not looked at.
        EchoCase{"R1 a 0 1k * carga\nR2 a 0 2k\t*\n.TRAN 1m 1u BE 1 resto\n",
                 {"R1 a 0 1000", "R2 a 0 2000", ".TRAN 0.001 1e-06 BE 1"}}));

INSTANTIATE_TEST_SUITE_P(
    NumbersInRange, Echo,
    testing::Values(
        // The internal steps are a typed number, accepted when whole.
        EchoCase{".TRAN 1m 1u BE 1e1\n", {".TRAN 0.001 1e-06 BE 10"}},
        EchoCase{".TRAN 1m 1u BE 4k\n", {".TRAN 0.001 1e-06 BE 4000"}},
        EchoCase{".TRAN 1m 1u BE 1.5k\n", {".TRAN 0.001 1e-06 BE 1500"}},
        // A negative count is whole: the run refuses it with the other parameters.
        EchoCase{".TRAN 1m 1u BE -2\n", {".TRAN 0.001 1e-06 BE -2"}},
        // A nonzero number below the smallest double is read as 0, and said so; the smallest
        // doubles themselves are read as they are.
        EchoCase{
            "C1 a 0 1e-400\n",
            {"Aviso: 1e-400 lido como 0", "Linha 2 do netlist: C1 a 0 1e-400", "C1 a 0 0 () 0"}},
        EchoCase{"I1 0 a SIN(0 1 1k 0 0 0 1e-99999p)\n",
                 {"Aviso: 1e-99999p lido como 0",
                  "Linha 2 do netlist: I1 0 a SIN(0 1 1k 0 0 0 1e-99999p)",
                  "I1 0 a S (0 1 1000 0 0 0 0 0)"}},
        EchoCase{"C1 a 0 0e-400\nC2 a 0 1e-320\n", {"C1 a 0 0 () 0", "C2 a 0 9.99989e-321 () 0"}},
        // A coupling of exactly 1 is accepted.
        EchoCase{"L1 1 0 1m\nL2 2 0 1m\nK1 L1 L2 1\nK2 L1 L2 -1\n",
                 {"L1 1 0 0.001 () 0", "L2 2 0 0.001 () 0", "K1 L1 L2 1",
                  "(L1 está na linha 1, L2 está na linha 2)", "K2 L1 L2 -1",
                  "(L1 está na linha 1, L2 está na linha 2)"}}));

INSTANTIATE_TEST_SUITE_P(
    LineEnds, Echo,
    testing::Values(
        // A lone CR ends a line as LF does, and CR LF is one line end.
        EchoCase{"V1 a 0 DC 1\rR1 a 0 1k\r.TRAN 1m 1u BE\r",
                 {"V1 a 0 D (1 0 0 0 0 0 0 0)", "R1 a 0 1000", ".TRAN 0.001 1e-06 BE 1"}},
        EchoCase{"* comentário\rR1 a 0 1\r\n\r\rR2 a 0 2\n", {"R1 a 0 1", "R2 a 0 2"}},
        EchoCase{"R1 a 0 1\r.END\rR2 b 0 1\r",
                 {"R1 a 0 1", ".END", "Aviso: 1 linhas depois de .END não foram lidas",
                  "Linha 3 do netlist: .END"}},
        EchoCase{"R1 a 0 4.7 k\rR2 a 0 1\r",
                 {"R1 a 0 4.7", "Aviso: texto ignorado no fim da linha 2: k",
                  "o sufixo deve vir junto do número: 4.7k", "R2 a 0 1"}}));

// The text left over is quoted to 80 characters of UTF-8, as the location line is cut.
TEST(Reader, LeftoverTextIsQuotedTo80Characters) {
  const Lines echo =
      echoLines(readNetlistText("t\nN1 a 0 -1 -1 0 0 1 2 2 3 " + repeat("é", 100) + "\n"));
  EXPECT_EQ(echo, (Lines{"N1 a 0 -1 -1 0 0 1 2 2 3",
                         "Aviso: texto ignorado no fim da linha 2: " + repeat("é", 80)}));
}

// The title line ends at its lone CR too.
TEST(Reader, LoneCarriageReturnEndsTheTitle) {
  const ReadResult read = readNetlistText("Circuito\rR1 a 0 1\rR2 a 0 2\r");
  EXPECT_EQ(echoLines(read), (Lines{"R1 a 0 1", "R2 a 0 2"}));
}

// A text in UTF-16 is refused before any element: by its byte order mark, or by the NUL bytes
// of its first line, an empty one included. A NUL further down is no sign of it.
TEST(Reader, Utf16IsRefusedBeforeAnyElement) {
  using namespace std::string_literals;
  const std::string utf16[] = {
      "\xFF\xFE"s + "T\0\n\0R\0001\0 \0a\0 \0000\0 \0001\0\n\0"s,
      "\xFE\xFF"s + "\0T\0\n\0R\0001\0 \0a\0 \0000\0 \0001\0\n"s,
      "T\0\n\0R\0001\0 \0a\0 \0000\0 \0001\0\n\0"s,
      "\0T\0\r\0\n\0R\0001"s,
      "\n\0R\0001\0 \0a\0"s,
  };
  for (const std::string& text : utf16) {
    const ReadResult read = readNetlistText(text);
    EXPECT_FALSE(read.success);
    EXPECT_EQ(read.log, (Lines{"O netlist parece estar em UTF-16: salve-o como UTF-8"}));
    EXPECT_EQ(read.program->circuit.elementCount, 0);
  }
  const ReadResult later = readNetlistText("T\nR1 a 0 1\n\0R2 b 0 1\n"s);
  EXPECT_EQ(later.log.back(), "Linha 3 do netlist: ");
  EXPECT_TRUE(readNetlistText("\xEF\xBB\xBFT\r\nR1 a 0 1\r\n").success);
}

// Each kind of warning is logged with its location the first time; the later ones of the kind
// are counted in one line after the reading, before the variable list, and a reading that stops
// ends with the line that stopped it.
TEST(Reader, EachKindOfWarningOnceThenCounted) {
  const std::string chain = repeatLines(86, "C", " a 0 10f") + repeatLines(3, "Rm", " a 0 1M") +
                            "R1 b 0 1\nR1 c 0 1\nr1 d 0 1\n" +
                            "M1 d g 0 0 NMOS W=2u L=1u\nM2 d g 0 0 NMOS W=2u L=1u\n";
  const ReadResult read = readNetlistText("titulo\n" + chain);
  ASSERT_TRUE(read.success);
  const Lines echo = echoLines(read);
  auto count = [&](const std::string& prefix) {
    return std::count_if(echo.begin(), echo.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("Aviso: 10f lido como 1e-14 (F é femto)"), 1);
  EXPECT_EQ(count("Aviso: 1M lido como 0.001"), 1);
  EXPECT_EQ(count("Aviso: o nome R1 já foi usado na linha 91"), 1);
  EXPECT_EQ(count("Aviso: o nome "), 1);
  EXPECT_EQ(count("Aviso: em M1 os valores são lidos na ordem L, W"), 1);
  EXPECT_EQ(count("Aviso: em M2"), 0);
  EXPECT_EQ(count("Linha "), 4);  // one location per warning logged
  EXPECT_EQ(lastLines(echo, 4),
            (Lines{"Aviso: mais 2 números com M lidos como mili",
                   "Aviso: mais 85 números com F lidos como femto", "Aviso: mais 1 nome repetido",
                   "Aviso: mais 1 transistor MOS com W antes de L"}));

  const ReadResult stopped = readNetlistText("titulo\n" + repeatLines(3, "C", " a 0 10f") + "X");
  EXPECT_FALSE(stopped.success);
  EXPECT_EQ(lastLines(stopped.log, 1), Lines{"Linha 5 do netlist: X"});
  EXPECT_EQ(std::count(stopped.log.begin(), stopped.log.end(),
                       "Aviso: mais 2 números com F lidos como femto"),
            0);
}

// The location line: the line where the element began (its fields may go on below), counted
// from the title; tabs shown as blanks, the line end left out, cut at 80 characters of UTF-8
// without splitting one.
TEST(Reader, LocationLineOfTheElementsFirstLine) {
  struct Case {
    std::string netlist;
    std::string location;
  } cases[] = {
      {"R1 a 0 1\nR2 a\n b\n 4k7\n", "Linha 3 do netlist: R2 a"},
      {"R1 a 0 1\nR2 b", "Linha 3 do netlist: R2 b"},  // the last line, at the end of the file
      {"R1\ta\t0\t4k7\r\n", "Linha 2 do netlist: R1 a 0 4k7"},
      {"R1 a 0 4k7 " + std::string(200, 'x') + "\n",
       "Linha 2 do netlist: R1 a 0 4k7 " + std::string(69, 'x')},
      {"R1 a 0 4k7 * " + repeat("é", 100) + "\n",
       "Linha 2 do netlist: R1 a 0 4k7 * " + repeat("é", 67)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netlist.substr(0, 30));
    const ReadResult read = readNetlistText("titulo\n" + c.netlist);
    EXPECT_FALSE(read.success);
    EXPECT_EQ(read.log.back(), c.location);
  }
}

TEST(Reader, EndAfterTwoThousandElementsIsNoElement) {
  const ReadResult read = readNetlistText("t\n" + repeatLines(2000, "R", " 1 0 1") + ".END\n");
  EXPECT_TRUE(read.success);
  EXPECT_EQ(read.program->circuit.elementCount, 2000);
}

struct MessageCase {
  const char* netlist;
  std::string message;   // the message that stopped the reading
  std::string location;  // the location line after it
};

constexpr char commandSyntax[] =
    "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]";

class Refused : public testing::TestWithParam<MessageCase> {};

// Lines that would run with undefined or meaningless values stop the run with their message,
// then the line where the element began; about the command line, then its syntax.
TEST_P(Refused, LineStopsTheRunWithItsMessage) {
  const ReadResult read = readNetlistText(std::string("titulo\n") + GetParam().netlist);
  EXPECT_FALSE(read.success);
  Lines expected = {GetParam().message, GetParam().location};
  if (GetParam().location.find(": .") != std::string::npos) expected.push_back(commandSyntax);
  ASSERT_GE(read.log.size(), expected.size());
  EXPECT_EQ(Lines(read.log.end() - static_cast<long>(expected.size()), read.log.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, Refused,
    testing::Values(
        MessageCase{"R1 a b\n",
                    "Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3",
                    "Linha 2 do netlist: R1 a b"},
        MessageCase{"R1 a b\n.TRAN 1e-3 1e-6 BE\n",
                    "Número errado de parâmetros no elemento R1. Lidos 2 e deviam ser 3",
                    "Linha 2 do netlist: R1 a b"},
        MessageCase{"E1 a b c\n",
                    "Número errado de parâmetros no elemento E1. Lidos 3 e deviam ser 5",
                    "Linha 2 do netlist: E1 a b c"},
        MessageCase{"O1 a b c",
                    "Número errado de parâmetros no elemento O1. Lidos 3 e deviam ser 4",
                    "Linha 2 do netlist: O1 a b c"},
        MessageCase{"C1 a", "Número errado de parâmetros no elemento C1. Lidos 1 e deviam ser 3",
                    "Linha 2 do netlist: C1 a"},
        MessageCase{"B1 a b c d\n",
                    "Número errado de parâmetros no elemento B1. Lidos 4 e deviam ser 5",
                    "Linha 2 do netlist: B1 a b c d"},
        MessageCase{"K1 L1", "Número errado de parâmetros no elemento K1. Lidos 1 e deviam ser 3",
                    "Linha 2 do netlist: K1 L1"},
        MessageCase{"D1", "Número errado de parâmetros no elemento D1. Lidos -1 e deviam ser 2",
                    "Linha 2 do netlist: D1"},
        MessageCase{"Q1 c b e",
                    "Número errado de parâmetros no elemento Q1. Lidos 3 e deviam ser 4",
                    "Linha 2 do netlist: Q1 c b e"},
        MessageCase{"M1 d g s 0",
                    "Número errado de parâmetros no elemento M1. Lidos 4 e deviam ser 5",
                    "Linha 2 do netlist: M1 d g s 0"},
        MessageCase{"S1 a b c",
                    "Número errado de parâmetros no elemento S1. Lidos 3 e deviam ser 4",
                    "Linha 2 do netlist: S1 a b c"},
        MessageCase{"V1 a", "Número errado de parâmetros no elemento V1. Lidos 1 e deviam ser 3",
                    "Linha 2 do netlist: V1 a"},
        MessageCase{".TRAN 1e-3\n",
                    "Número errado de parâmetros no elemento .TRAN. Lidos 1 e deviam ser 3",
                    "Linha 2 do netlist: .TRAN 1e-3"},
        // .END with values is a command line like any other.
        MessageCase{".END 1\n",
                    "Número errado de parâmetros no elemento .END. Lidos 1 e deviam ser 3",
                    "Linha 2 do netlist: .END 1"},
        MessageCase{"R1 a 0 0\n", "Resistor R1 com resistência nula",
                    "Linha 2 do netlist: R1 a 0 0"},
        MessageCase{"X1 a 0 0\n", "Indutor X1 com indutância nula", "Linha 2 do netlist: X1 a 0 0"},
        MessageCase{"D1 a 0 1e-14 0\n", "Diodo D1 com Vt nulo",
                    "Linha 2 do netlist: D1 a 0 1e-14 0"},
        MessageCase{"Q1 c b 0 npn 0.99 0.5 1e-14 0.025 1e-14 0\n",
                    "Transistor Q1 com Vtbe ou Vtbc nulo",
                    "Linha 2 do netlist: Q1 c b 0 npn 0.99 0.5 1e-14 0.025 1e-14 0"},
        MessageCase{"N1 a 0 0 0 1 1 1 2 3 3\n", "Resistor N1 com dois pontos de mesma tensão",
                    "Linha 2 do netlist: N1 a 0 0 0 1 1 1 2 3 3"},
        MessageCase{"M1 d g 0 0 NMOS L=0 W=1e-6\n", "Transistor M1 com comprimento L nulo",
                    "Linha 2 do netlist: M1 d g 0 0 NMOS L=0 W=1e-6"},
        // Couplings name earlier inductors, by their stored names.
        MessageCase{"L1 1 0 1e-3\nL2 2 0 4e-3\nK1 l1 L2 0.9\n", "Indutor não encontrado.",
                    "Linha 4 do netlist: K1 l1 L2 0.9"},
        MessageCase{"K1 L1 L2 0.9\nL1 1 0 1e-3\nL2 2 0 4e-3\n", "Indutor não encontrado.",
                    "Linha 2 do netlist: K1 L1 L2 0.9"},
        MessageCase{"L1 1 0 1e-3\nK1 K1 L1 0.9\n", "Indutor não encontrado.",
                    "Linha 3 do netlist: K1 K1 L1 0.9"},
        MessageCase{"L1 1 0 1e-3\nX2 2 0 4e-3\nK1 L1 X2 0.9\n",
                    "Acoplamento K1: o elemento X2 não é um indutor L",
                    "Linha 4 do netlist: K1 L1 X2 0.9"},
        MessageCase{"L1 1 0 1e-3\nR2 2 0 4\nK1 R2 L1 0.9\n",
                    "Acoplamento K1: o elemento R2 não é um indutor L",
                    "Linha 4 do netlist: K1 R2 L1 0.9"},
        // A coupling beyond 1 is no physical circuit.
        MessageCase{"L1 1 0 1e-3\nL2 2 0 4e-3\nK1 L1 L2 -3\n",
                    "Acoplamento inválido em K1: |k| deve ser no máximo 1",
                    "Linha 4 do netlist: K1 L1 L2 -3"},
        MessageCase{"K1 L1 L2 1.0001\n", "Acoplamento inválido em K1: |k| deve ser no máximo 1",
                    "Linha 2 do netlist: K1 L1 L2 1.0001"}));

INSTANTIATE_TEST_SUITE_P(
    NumbersInRange, Refused,
    testing::Values(
        // Beyond the largest double, before it becomes a result that is no number.
        MessageCase{"R1 a 0 1e309\n", "Número fora do alcance: 1e309",
                    "Linha 2 do netlist: R1 a 0 1e309"},
        MessageCase{"V1 a 0 PULSE(0 -1e400k 0 0 0 1 2 3)\n", "Número fora do alcance: -1e400k",
                    "Linha 2 do netlist: V1 a 0 PULSE(0 -1e400k 0 0 0 1 2 3)"},
        MessageCase{".TRAN 1e309 1u BE\n", "Número fora do alcance: 1e309",
                    "Linha 2 do netlist: .TRAN 1e309 1u BE"},
        // The internal steps: a whole number within the range of int.
        MessageCase{".TRAN 1m 1u BE 2.5\n", "Número inteiro esperado: 2.5",
                    "Linha 2 do netlist: .TRAN 1m 1u BE 2.5"},
        MessageCase{".TRAN 1m 1u BE 10u\n", "Número inteiro esperado: 10u",
                    "Linha 2 do netlist: .TRAN 1m 1u BE 10u"},
        MessageCase{".TRAN 1m 1u BE 3e9\n", "Número inteiro esperado: 3e9",
                    "Linha 2 do netlist: .TRAN 1m 1u BE 3e9"},
        MessageCase{".TRAN 1m 1u BE -3e9\n", "Número inteiro esperado: -3e9",
                    "Linha 2 do netlist: .TRAN 1m 1u BE -3e9"},
        MessageCase{".TRAN 1m 1u BE 1,5\n",
                    "Número com vírgula decimal: 1,5 (use ponto, e separe os campos com espaços)",
                    "Linha 2 do netlist: .TRAN 1m 1u BE 1,5"}));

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
  EXPECT_EQ(lastLines(run.log, 2), (Lines{"O programa so aceita até 2000 elementos",
                                          "Linha 2002 do netlist: * comentário"}));

  // 1997 elements leave room for a MOS transistor and its two capacitors; 1998 do not.
  std::string mos = "M1 1 2 0 0 NMOS\n";
  run = readNetlistText("t\n" + repeatLines(1997, "R", " 1 0 1") + mos);
  EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                      "O circuito tem 2 nós, 2 variáveis e 2000 elementos"),
            run.log.end());
  run = readNetlistText("t\n" + repeatLines(1999, "R", " 1 0 1") + mos);
  EXPECT_EQ(lastLines(run.log, 2), (Lines{"Sem memoria para colocar os capacitores\n",
                                          "Linha 2001 do netlist: M1 1 2 0 0 NMOS"}));
  EXPECT_FALSE(run.success);

  // A 101st node stops the run after the line's echo.
  std::string hundred = "t\n";
  for (int i = 1; i <= 100; ++i)
    hundred += "R" + std::to_string(i) + " n" + std::to_string(i) + " 0 1\n";
  run = readNetlistText(hundred + "R101 extra 0 1\nR102 a 0 1\n");
  EXPECT_EQ(lastLines(run.log, 3), (Lines{"R101 extra 0 1", "O programa so aceita até 100 nós",
                                          "Linha 102 do netlist: R101 extra 0 1"}));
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

// The netlist gets ".net" when its name has no '.'; the table replaces the last extension of the
// file name, or follows a file name without one, so that two netlists of one first name keep
// tables of their own and a dot in a folder name keeps the table beside its netlist.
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
                    NameCase{"circ/filtro.v2.net", "circ/filtro.v2.net", "circ/filtro.v2.tab"},
                    NameCase{"aula3.rc.net", "aula3.rc.net", "aula3.rc.tab"},
                    NameCase{"amp.v2.cir", "amp.v2.cir", "amp.v2.tab"},
                    NameCase{"dados.old/amp", "dados.old/amp", "dados.old/amp.tab"},
                    NameCase{"", ".net", ".tab"}));

// A line the reader refuses stops the run before the table is created.
TEST(Analysis, RefusedNetlistWritesNoTable) {
  TempFolder folder;
  RunResult run = runNetlist(folder, "titulo\nR1 a b\n.TRAN 1e-3 1e-6 BE\n");
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.log.back(), "Linha 2 do netlist: R1 a b");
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
