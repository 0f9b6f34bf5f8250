// The frequency response's lines: .AC echoed as read into the circuit's requests with its count of
// frequencies, the sources' AC field (after a waveform, or alone for DC 0) echoed after the
// source, and the lines refused with their message and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/frequency_sweep.h"
#include "circuit/netlist_reader.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

TEST(FrequencyResponseReading, SourcesTakeAnAcFieldAfterTheirWaveform) {
  struct Case {
    const char* line;
    const char* echo;
    bool given;
    double magnitude, phase;
  };
  const Case cases[] = {
      {"V1 a 0 DC 0 AC 1", "V1 a 0 D (0 0 0 0 0 0 0 0) AC 1 0", true, 1, 0},
      {"V1 a 0 dc 2 ac 2m -45", "V1 a 0 D (2 0 0 0 0 0 0 0) AC 0.002 -45", true, 2e-3, -45},
      // AC alone is DC 0.
      {"V1 a 0 AC 1 90", "V1 a 0 D (0 0 0 0 0 0 0 0) AC 1 90", true, 1, 90},
      {"I1 0 a AC 1m", "I1 0 a D (0 0 0 0 0 0 0 0) AC 0.001 0", true, 1e-3, 0},
      // After a waveform's closing parenthesis.
      {"V1 a 0 SIN (0 1 1k 0 0 0 10) AC 1 90", "V1 a 0 S (0 1 1000 0 0 0 10 0) AC 1 90", true, 1,
       90},
      {"V1 a 0 PULSE 0 5 1u 0 0 2u 5u 3 AC 0.5", "V1 a 0 P (0 5 1e-06 0 0 2e-06 5e-06 3) AC 0.5 0",
       true, 0.5, 0},
      // No field: 0 in the small-signal circuit, echoed as before.
      {"V1 a 0 DC 5", "V1 a 0 D (5 0 0 0 0 0 0 0)", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult read = readNetlistText(std::string("t\n") + c.line + "\nR1 a 0 1k\n");
    ASSERT_TRUE(read.success);
    EXPECT_EQ(echoLines(read), (Lines{c.echo, "R1 a 0 1000"}));
    const SmallSignalValue& s = read.program->circuit.smallSignal[1];
    EXPECT_EQ(s.given, c.given);
    EXPECT_DOUBLE_EQ(s.magnitude, c.magnitude);
    EXPECT_DOUBLE_EQ(s.phase, c.phase);
    EXPECT_EQ(read.program->circuit.elements[1].y, c.echo[7]);  // the waveform's letter
  }
  // The phase is read only on the AC field's own line.
  const ReadResult split = readNetlistText("t\nV1 a 0 DC 0 AC 1\n.AC LIN 2 1 2\nR1 a 0 1\n");
  ASSERT_TRUE(split.success);
  EXPECT_EQ(split.program->circuit.smallSignal[1].phase, 0);
}

TEST(FrequencyResponseReading, AcLinesAreEchoedWithTheirFrequencies) {
  struct Case {
    const char* line;
    const char* echo;
    FrequencySpacing spacing;
    int count;
    double last;
  };
  const Case cases[] = {
      {".AC DEC 10 1 1meg", ".AC DEC 10 1 1e+06", FrequencySpacing::decade, 61, 1e6},
      {".ac dec 5 10 1k", ".AC DEC 5 10 1000", FrequencySpacing::decade, 11, 1e3},
      // The end need not be a whole step away: the steps stop before it.
      {".AC DEC 1 1 500", ".AC DEC 1 1 500", FrequencySpacing::decade, 3, 100},
      {".AC OCT 2 100 1.6k", ".AC OCT 2 100 1600", FrequencySpacing::octave, 9, 1600},
      {".AC LIN 101 0.5 100.5", ".AC LIN 101 0.5 100.5", FrequencySpacing::linear, 101, 100.5},
      {".AC LIN 1 50 50", ".AC LIN 1 50 50", FrequencySpacing::linear, 1, 50},
      {".AC DEC 10 1k 1k", ".AC DEC 10 1000 1000", FrequencySpacing::decade, 1, 1e3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult read = readNetlistText(std::string("t\nV1 a 0 AC 1\n") + c.line + "\n");
    ASSERT_TRUE(read.success);
    EXPECT_EQ(echoLines(read), (Lines{"V1 a 0 D (0 0 0 0 0 0 0 0) AC 1 0", c.echo}));
    const CircuitTables& circuit = read.program->circuit;
    EXPECT_EQ(circuit.requests.frequencyResponse, 1);
    EXPECT_EQ(circuit.requests.frequencies.spacing, c.spacing);
    EXPECT_EQ(circuit.requests.frequencies.count, c.count);
    EXPECT_EQ(circuit.requests.frequencyLine, 3);
    EXPECT_DOUBLE_EQ(sweepFrequency(circuit.requests.frequencies, c.count - 1), c.last);
    // No element number, and no transient asked for.
    EXPECT_EQ(circuit.elementCount, 1);
    EXPECT_EQ(circuit.commandLineMissing, 1);
  }
}

TEST(FrequencyResponseReading, BadAcLinesStopTheRunWithTheLine) {
  const std::string syntax = "Comando: .AC DEC|OCT|LIN <pontos> <fini> <ffim>";
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {".AC DEC 10 1", "Número errado de parâmetros em .AC. Lidos 3 e deviam ser 4"},
      {".AC LOG 10 1 10", "Varredura .AC inválida: LOG (use DEC, OCT ou LIN)"},
      {".AC DEC 0 1 10", "Varredura .AC com 0 pontos: são precisos 1 ou mais"},
      {".AC DEC 2.5 1 10", "Número inteiro esperado: 2.5"},
      {".AC DEC 10 0 10", "Varredura .AC com frequência inicial 0: ela deve ser maior que 0"},
      {".AC LIN 10 -1 10", "Varredura .AC com frequência inicial -1: ela deve ser maior que 0"},
      {".AC DEC 10 1k 100",
       "Varredura .AC de 1000 a 100: a frequência final é menor que a inicial"},
      {".AC LIN 100001 1 2", "Varredura .AC com 100001 frequências, acima do limite de 100000"},
      {".AC DEC 20000 1 1meg", "Varredura .AC com 120001 frequências, acima do limite de 100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult read = readNetlistText(std::string("t\nV1 a 0 AC 1\n") + c.line + "\n");
    EXPECT_FALSE(read.success);
    ASSERT_GE(read.log.size(), 3u);
    EXPECT_EQ(Lines(read.log.end() - 3, read.log.end()),
              (Lines{c.message, std::string("Linha 3 do netlist: ") + c.line, syntax}));
  }
  // No source drives the response: the .AC line is told, wherever it stands.
  const ReadResult silent = readNetlistText("t\n.AC DEC 10 1 1k\nV1 a 0 DC 1\nR1 a 0 1\n");
  EXPECT_FALSE(silent.success);
  EXPECT_EQ(Lines(silent.log.end() - 2, silent.log.end()),
            (Lines{"Nenhuma fonte tem o campo AC: a resposta em frequência seria nula",
                   "Linha 2 do netlist: .AC DEC 10 1 1k"}));
  // AC without its magnitude.
  const ReadResult bare = readNetlistText("t\nV1 a 0 DC 1 AC\nR1 a 0 1\n");
  EXPECT_FALSE(bare.success);
  EXPECT_EQ(
      Lines(bare.log.end() - 2, bare.log.end()),
      (Lines{"Falta o módulo depois de AC na fonte V1", "Linha 2 do netlist: V1 a 0 DC 1 AC"}));
}

}  // namespace
