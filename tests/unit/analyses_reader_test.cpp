// The analysis commands of the netlist: .OP and .DC echoed as read into the circuit's requests,
// the word PO at the end of .TRAN, and the .DC lines refused with their message, the line and the
// command's syntax.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "circuit/netlist_reader.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

const std::string sources = "V1 a 0 DC 1\nI2 0 b DC 1m\nR1 a b 1k\nR2 b 0 1k\n";
const Lines sourceEchoes = {"V1 a 0 D (1 0 0 0 0 0 0 0)", "I2 0 b D (0.001 0 0 0 0 0 0 0)",
                            "R1 a b 1000", "R2 b 0 1000"};

TEST(AnalysisCommands, OperatingPointAndSweepsAreEchoedAndRequested) {
  struct Case {
    const char* lines;
    Lines echo;
    int operatingPoint;
    int sweeps;
  };
  const Case cases[] = {
      {".op\n", {".OP"}, 1, 0},
      {".OP resto da linha\n.DC V1 0 5 1m\n", {".OP", ".DC V1 0 5 0.001"}, 1, 1},
      {".dc v1 5 0 -0.5 I2 1u 3u 1u\n", {".DC V1 5 0 -0.5 I2 1e-06 3e-06 1e-06"}, 0, 2},
      // The second source must stand on the same line: the next line is an element.
      {".DC V1 0 1 0.5\nR3 a 0 1\n", {".DC V1 0 1 0.5", "R3 a 0 1"}, 0, 1},
      // The last .DC line stands.
      {".DC V1 0 1 0.5 I2 0 1 1\n.DC I2 0 1 0.25\n",
       {".DC V1 0 1 0.5 I2 0 1 1", ".DC I2 0 1 0.25"},
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const ReadResult read = readNetlistText("titulo\n" + sources + c.lines);
    ASSERT_TRUE(read.success);
    Lines expected = sourceEchoes;
    expected.insert(expected.end(), c.echo.begin(), c.echo.end());
    EXPECT_EQ(echoLines(read), expected);
    const CircuitTables& circuit = read.program->circuit;
    EXPECT_EQ(circuit.requests.operatingPoint, c.operatingPoint);
    EXPECT_EQ(circuit.requests.sweepCount, c.sweeps);
    // The commands take no element number and are no transient command.
    EXPECT_EQ(circuit.elementCount, 4 + (std::strstr(c.lines, "R3") ? 1 : 0));
    EXPECT_EQ(circuit.commandLineMissing, 1);
  }
  const ReadResult nested = readNetlistText("titulo\n" + sources + ".DC V1 5 0 -0.5 I2 1u 3u 1u\n");
  const SweepRange* sweeps = nested.program->circuit.requests.sweeps;
  EXPECT_STREQ(sweeps[0].source, "V1");
  EXPECT_EQ(sweeps[0].points, 11);
  EXPECT_STREQ(sweeps[1].source, "I2");
  EXPECT_EQ(sweeps[1].points, 3);
  // Steps that reach the end within rounding count it: 0 to 5 by 0.01 is 501 values.
  EXPECT_EQ(readNetlistText("t\n" + sources + ".DC V1 0 5 0.01\n")
                .program->circuit.requests.sweeps[0]
                .points,
            501);
}

TEST(AnalysisCommands, PoAtTheEndOfTranStartsAtTheOperatingPoint) {
  struct Case {
    const char* line;
    const char* echo;
    int fromOperatingPoint;
    int internalSteps;
  };
  const Case cases[] = {
      {".TRAN 1e-3 1e-6 BE PO\n", ".TRAN 0.001 1e-06 BE 1 PO", 1, 1},
      {".tran 1e-3 1e-6 trap 10 po\n", ".TRAN 0.001 1e-06 trap 10 PO", 1, 10},
      {".TRAN 1e-3 1e-6 GEAR 10\n", ".TRAN 0.001 1e-06 GEAR 10", 0, 10},
      // Only the word PO: a word that begins like it is the line's remark, as before.
      {".TRAN 1e-3 1e-6 BE 2 POR\n", ".TRAN 0.001 1e-06 BE 2", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult read = readNetlistText(std::string("titulo\nR1 a 0 1\n") + c.line);
    ASSERT_TRUE(read.success);
    EXPECT_EQ(echoLines(read), (Lines{"R1 a 0 1", c.echo}));
    const AnalysisParameters& parameters = read.program->circuit.analysisParameters;
    EXPECT_EQ(parameters.fromOperatingPoint, c.fromOperatingPoint);
    EXPECT_EQ(parameters.internalSteps, c.internalSteps);
  }
  // A PO of an earlier netlist does not stay with the program.
  auto program = makeProgram();
  CapturedLog log;
  program->log.sink = &log;
  EXPECT_TRUE(readCircuit(program->circuit, program->log, "t\nR1 a 0 1\n.TRAN 1 1 BE PO\n"));
  EXPECT_TRUE(readCircuit(program->circuit, program->log, "t\nR1 a 0 1\n"));
  EXPECT_EQ(program->circuit.analysisParameters.fromOperatingPoint, 0);
}

TEST(AnalysisCommands, BadSweepsStopTheRunWithTheLineAndTheSyntax) {
  const std::string syntax =
      "Comando: .DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>]";
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {".DC V1 0 5",
       "Número errado de parâmetros em .DC. Lidos 3 e deviam ser 4 (ou 8, com a "
       "segunda fonte)"},
      {".DC V1 0 5 1 I2 0",
       "Número errado de parâmetros em .DC. Lidos 6 e deviam ser 4 (ou 8, "
       "com a segunda fonte)"},
      {".DC V1 0 5 0", "Varredura .DC de V1 com passo 0"},
      {".DC V1 0 5 -1", "Varredura .DC de V1: o passo -1 não leva de 0 a 5"},
      {".DC V1 0 1 1e-6", "Varredura .DC com 1000001 pontos, acima do limite de 100000"},
      {".DC V1 0 1 0.001 I2 0 1 0.01",
       "Varredura .DC com 101101 pontos, acima do limite de 100000"},
      {".DC V1 0 1 1 V1 0 1 1", "Varredura .DC com a mesma fonte V1 nas duas varreduras"},
      {".DC V1 0 5 1x", "Número mal escrito: 1x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult read = readNetlistText("titulo\n" + sources + c.line + "\n");
    EXPECT_FALSE(read.success);
    ASSERT_GE(read.log.size(), 3u);
    EXPECT_EQ(Lines(read.log.end() - 3, read.log.end()),
              (Lines{c.message, std::string("Linha 6 do netlist: ") + c.line, syntax}));
  }
}

}  // namespace
