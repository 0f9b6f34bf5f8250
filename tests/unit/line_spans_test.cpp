// The netlist read line by line as the editor shows it: the fields of every letter's line and what
// each is, the refusals and warnings with the words they are about, fields that continue on the
// next line, what is never read, and the agreement with a run's reading of the same text: the
// echoes it logs, and the line and message it stops at.
#include "circuit/line_spans.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "circuit/netlist_reader.h"
#include "tests/fuzz/line_reading_checks.h"
#include "tests/support/example_netlists.h"
#include "tests/support/test_support.h"

namespace {

// The word after the slash in the strings the tests compare. A parenthesis is shortened to
// "paren", so expected strings write "(/paren".
const char* kindName(SpanKind kind) {
  switch (kind) {
    case SpanKind::title:
      return "title";
    case SpanKind::name:
      return "name";
    case SpanKind::node:
      return "node";
    case SpanKind::number:
      return "number";
    case SpanKind::word:
      return "word";
    case SpanKind::waveform:
      return "waveform";
    case SpanKind::parenthesis:
      return "paren";
    case SpanKind::marker:
      return "marker";
    case SpanKind::command:
      return "command";
    case SpanKind::comment:
      return "comment";
    case SpanKind::unread:
      return "unread";
  }
  // Reached by a value that has no case above: a kind added to the enum without a name here shows
  // as "/?" in the failed comparison.
  return "?";
}

// The first word of each string messagesOf builds, so a warning that turns into a refusal fails a
// comparison even when its text stays the same.
const char* messageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::refusal:
      return "refusal";
    case MessageKind::warning:
      return "warning";
    case MessageKind::note:
      return "note";
  }
  return "?";
}

// The spans of a line as "text/kind" words, e.g. "R1/name a/node b/node 1k/number".
std::string spansOf(const std::string& line, const LineReading& reading) {
  std::string shown;
  // The spans are shown in the order the reading lists them, so a comparison checks order as well
  // as kind. Text that no span covers is simply absent from the result, as the blanks between
  // fields are.
  for (const TextSpan& span : reading.spans) {
    if (!shown.empty()) shown += ' ';
    // Positions count bytes from the start of the line, and end is one past the last: in "R1 a b
    // 1k" the span 7 to 9 is "1k". The line given must therefore be the very text the reading was
    // made from, or substr cuts the wrong words, or throws when start lies beyond its end.
    shown += line.substr(span.start, span.end - span.start) + "/" + kindName(span.kind);
  }
  return shown;
}

// The messages of a line as "kind {word} text".
std::vector<std::string> messagesOf(const std::string& line, const LineReading& reading) {
  std::vector<std::string> shown;
  // The words in braces are cut from the line by the message's own positions, not taken from its
  // text, so a right message attached to the wrong field still fails.
  for (const LineMessage& m : reading.messages)
    shown.push_back(std::string(messageKindName(m.kind)) + " {" +
                    line.substr(m.start, m.end - m.start) + "} " + m.text);
  return shown;
}

// The reading of one element line after a title.
struct OneLine {
  // Kept without its line end and beside its reading, since the positions in the spans and
  // messages mean nothing without this text.
  std::string line;
  LineReading reading;
};
OneLine readOne(const std::string& line) {
  NetlistReading reading = readNetlistLines("titulo\n" + line + "\n");
  // Both members are copies, so the result outlives the local NetlistReading.
  return {line, reading.lines.at(1)};
}

// One line of a netlist and what spansOf must give for it, whole: a span too many, one missing or
// two swapped all fail.
struct SpanCase {
  const char* line;
  const char* spans;
};

class Spans : public testing::TestWithParam<SpanCase> {};

// Checks lines that are accepted: their spans, that they bring no message, and that they are not
// refused.
TEST_P(Spans, EveryFieldIsWhatTheReaderReadItAs) {
  const OneLine one = readOne(GetParam().line);
  EXPECT_EQ(spansOf(one.line, one.reading), GetParam().spans);
  // Lines of letter M are let through because even a correct one brings a note with its Cgs and
  // Cgd. The call to front() is evaluated just when the assertion fails, and then the list has at
  // least one message.
  EXPECT_TRUE(messagesOf(one.line, one.reading).empty() || one.reading.letter == 'M')
      << messagesOf(one.line, one.reading).front();
  EXPECT_FALSE(one.reading.refused);
}

// Every letter's line, as the instructions give its form, filled in.
INSTANTIATE_TEST_SUITE_P(
    LineSpans, Spans,
    testing::Values(
        SpanCase{"R1 a b 4.7k", "R1/name a/node b/node 4.7k/number"},
        SpanCase{"G1 a 0 b 0 1m", "G1/name a/node 0/node b/node 0/node 1m/number"},
        SpanCase{"E1 a 0 b 0 10", "E1/name a/node 0/node b/node 0/node 10/number"},
        SpanCase{"F1 a 0 b 0 2", "F1/name a/node 0/node b/node 0/node 2/number"},
        SpanCase{"H1 a 0 b 0 1k", "H1/name a/node 0/node b/node 0/node 1k/number"},
        SpanCase{"I1 a 0 DC 1m", "I1/name a/node 0/node D/waveform C/waveform 1m/number"},
        SpanCase{"V1 a 0 SIN (0 1 1kHz 0 0 0 10)",
                 "V1/name a/node 0/node S/waveform IN/waveform (/paren 0/number 1/number "
                 "1kHz/number 0/number 0/number 0/number 10/number )/paren"},
        SpanCase{"V2 a 0 PULSE(0 5 0 1n 1n 1u 2u 3)",
                 "V2/name a/node 0/node P/waveform ULSE/waveform (/paren 0/number 5/number "
                 "0/number 1n/number 1n/number 1u/number 2u/number 3/number )/paren"},
        SpanCase{"C1 a 0 1uF IC=2", "C1/name a/node 0/node 1uF/number IC=/marker 2/number"},
        SpanCase{"L1 a 0 1mH IC=0.5", "L1/name a/node 0/node 1mH/number IC=/marker 0.5/number"},
        SpanCase{"D1 a 0 1e-14 0.025", "D1/name a/node 0/node 1e-14/number 0.025/number"},
        SpanCase{"Q1 c b e NPN 0.99 0.5 1e-14 0.025 1e-14 0.025",
                 "Q1/name c/node b/node e/node NPN/word 0.99/number 0.5/number 1e-14/number "
                 "0.025/number 1e-14/number 0.025/number"},
        SpanCase{"O1 s 0 0 e", "O1/name s/node 0/node 0/node e/node"},
        SpanCase{"M1 d g s 0 NMOS L=1u W=10u 1e-4 1 0.01",
                 "M1/name d/node g/node s/node 0/node NMOS/word L=/marker 1u/number W=/marker "
                 "10u/number 1e-4/number 1/number 0.01/number"},
        SpanCase{"X1 a 0 1m IC=1", "X1/name a/node 0/node 1m/number IC=/marker 1/number"},
        SpanCase{"S1 a b c 0 1 0 2.5",
                 "S1/name a/node b/node c/node 0/node 1/number 0/number "
                 "2.5/number"},
        SpanCase{"N1 a 0 -1 -1m 0 0 1 1m 2 10m",
                 "N1/name a/node 0/node -1/number -1m/number 0/number 0/number 1/number "
                 "1m/number 2/number 10m/number"},
        SpanCase{"B1 a 0 c 0 1e-7 IC=0",
                 "B1/name a/node 0/node c/node 0/node 1e-7/number "
                 "IC=/marker 0/number"},
        SpanCase{"* um comentário", "* um comentário/comment"},
        SpanCase{".TRAN 1m 1u TRAP 10", ".TRAN/command 1m/number 1u/number TRAP/word 10/number"},
        // A remark after the fields; text the command line passes over.
        SpanCase{"R1 a b 1k * o de carga", "R1/name a/node b/node 1k/number * o de carga/comment"},
        SpanCase{".tran 1m 1u be 1 resto",
                 ".tran/command 1m/number 1u/number be/word 1/number "
                 "resto/unread"},
        // A name longer than 10 characters: its rest is the first node, as the reader reads it.
        SpanCase{"Rabcdefghijk 1 2", "Rabcdefghi/name jk/node 1/node 2/number"},
        // A word the waveform's skip passes over on its way to the values.
        SpanCase{"V1 a 0 SIN x (0 1 1k 0 0 0 1)",
                 "V1/name a/node 0/node S/waveform IN/waveform x/unread (/paren 0/number 1/number "
                 "1k/number 0/number 0/number 0/number 1/number )/paren"}));

// The messages are compared as a whole and in order: 3M as an integer expects first the warning on
// its suffix, then the refusal. An extra message fails the case too.
struct MessageCase {
  const char* line;
  std::vector<std::string> messages;
  bool refused;
};

class Messages : public testing::TestWithParam<MessageCase> {};

// The refused flag is checked apart from the messages, since a line with only warnings or notes is
// still accepted.
TEST_P(Messages, AreAboutTheWordTheyConcern) {
  const OneLine one = readOne(GetParam().line);
  EXPECT_EQ(messagesOf(one.line, one.reading), GetParam().messages);
  EXPECT_EQ(one.reading.refused, GetParam().refused);
}

// A field that is present but wrong is the word marked; when fields are missing there is none to
// mark, so the element's name is. Thus "R1 a b xyz" marks xyz and "R1 a b" marks R1, both with 2
// values read of 3. Range errors differ by side: 1e309 is above the largest double and is refused,
// while 1e-400 falls to 0 and only warns.
INSTANTIATE_TEST_SUITE_P(
    LineSpans, Messages,
    testing::Values(
        MessageCase{"R1 a b 4k7", {"refusal {4k7} Número mal escrito: 4k7"}, true},
        MessageCase{"R1 a b 1,5",
                    {"refusal {1,5} Número com vírgula decimal: 1,5 (use ponto, e separe os "
                     "campos com espaços)"},
                    true},
        MessageCase{"R1 a b xyz",
                    {"refusal {xyz} Número errado de parâmetros no elemento R1. Lidos 2 e "
                     "deviam ser 3"},
                    true},
        MessageCase{"R1 a b",
                    {"refusal {R1} Número errado de parâmetros no elemento R1. Lidos 2 e deviam "
                     "ser 3"},
                    true},
        MessageCase{"R1 a b 0", {"refusal {0} Resistor R1 com resistência nula"}, true},
        MessageCase{"R1 a b 1e309", {"refusal {1e309} Número fora do alcance: 1e309"}, true},
        MessageCase{"W1 a b 1", {"refusal {W1} Elemento desconhecido: W1"}, true},
        MessageCase{"V1 a 0 XYZ 1", {"refusal {XYZ} Fonte inválida X"}, true},
        MessageCase{"V1 a 0 SIN(0 1 1k)",
                    {"refusal {V1} Número errado de parâmetros na fonte V1. Lidos 3 e deviam ser "
                     "7"},
                    true},
        MessageCase{"Q1 c b e XPN", {"refusal {XPN} Transistor inválido Q1"}, true},
        MessageCase{"M1 d g s 0 ZMOS", {"refusal {ZMOS} Transistor invalido"}, true},
        MessageCase{"D1 a 0 1e-14 0", {"refusal {0} Diodo D1 com Vt nulo"}, true},
        MessageCase{"K1 L1 L2 0.5", {"refusal {L1} Indutor não encontrado."}, true},
        MessageCase{".TRAN 1m 1u XY", {"refusal {XY} Método inválido: XY"}, true},
        MessageCase{".AC LOG 10 1 1k",
                    {"refusal {LOG} Varredura .AC inválida: LOG (use DEC, OCT ou LIN)"},
                    true},
        MessageCase{".AC DEC 10 0 1k",
                    {"refusal {0} Varredura .AC com frequência inicial 0: ela deve ser maior "
                     "que 0"},
                    true},
        MessageCase{".AC LIN 0 1 1k",
                    {"refusal {0} Varredura .AC com 0 pontos: são precisos 1 ou mais"},
                    true},
        MessageCase{".TRAN 1m 1u BE 2.5", {"refusal {2.5} Número inteiro esperado: 2.5"}, true},
        MessageCase{".TRAN 1m 1u BE 3M",
                    {"warning {3M} Aviso: 3M lido como 0.003 (M é mili; para mega escreva MEG)",
                     "refusal {3M} Número inteiro esperado: 3M"},
                    true},
        MessageCase{"C1 a 0 1F", {"warning {1F} Aviso: 1F lido como 1e-15 (F é femto)"}, false},
        MessageCase{"R1 a 0 1M",
                    {"warning {1M} Aviso: 1M lido como 0.001 (M é mili; para mega escreva MEG)"},
                    false},
        MessageCase{"C1 a 0 1e-400", {"warning {1e-400} Aviso: 1e-400 lido como 0"}, false},
        MessageCase{"R1 a b 4.7 k",
                    {"warning {k} Aviso: texto ignorado no fim da linha 2: k\no sufixo deve vir "
                     "junto do número: 4.7k"},
                    false},
        MessageCase{"M1 d g s 0 NMOS W=2u L=1u",
                    {"warning {M1} Aviso: em M1 os valores são lidos na ordem L, W",
                     "note {M1} Cgs=Cgd=4e-15"},
                    false}));

TEST(LineSpans, ACouplingFindsTheInductorsOfTheLinesBeforeIt) {
  // With the title as lines[0], K1 is lines[3], L2 is lines[4], K2 is lines[5] and K3 is lines[6].
  const NetlistReading reading = readNetlistLines(
      "t\nL1 a 0 1m\nR1 a 0 1\nK1 L1 L2 0.5\nL2 b 0 1m\nK2 L1 L2 0.5\n"
      "K3 L1 R1 0.5\n");
  EXPECT_TRUE(reading.lines[3].refused);  // L2 comes later
  // The same coupling as K1, accepted now that L2 has been read; the refusal of K1 does not keep
  // later lines from seeing the inductors.
  EXPECT_FALSE(reading.lines[5].refused);
  EXPECT_EQ(messagesOf("K2 L1 L2 0.5", reading.lines[5]),
            std::vector<std::string>({"note {K2} (L1 está na linha 1, L2 está na linha 4)"}));
  // R1 exists but has the wrong letter, which gets a message of its own, different from that of a
  // name not found.
  EXPECT_EQ(
      messagesOf("K3 L1 R1 0.5", reading.lines[6]),
      std::vector<std::string>({"refusal {R1} Acoplamento K3: o elemento R1 não é um indutor L"}));
}

TEST(LineSpans, ARepeatedNameIsWarnedOnTheName) {
  const NetlistReading reading = readNetlistLines("t\nR1 a 0 1\nR1 b 0 2\n");
  EXPECT_EQ(messagesOf("R1 b 0 2", reading.lines[2]),
            std::vector<std::string>({"warning {R1} Aviso: o nome R1 já foi usado na linha 2"}));
}

// Fields that continue on the next line belong to the element above, as the reader takes them;
// a source without its value takes the next line's first number.
TEST(LineSpans, FieldsThatContinueOnTheNextLineBelongToTheElementAbove) {
  // R1 takes the 5 of the line below it. V1 has no value after DC, so the reader goes on into "R2
  // a 0 1", passes over the R and takes the 2 as the value; R2 never becomes an element.
  const std::string text = "t\nR1 a b\n  5\nV1 a 0 DC\nR2 a 0 1\nR3 a 0 2\n";
  const NetlistReading reading = readNetlistLines(text);
  const std::vector<std::string> lines = splitLines(text);
  EXPECT_EQ(spansOf(lines[1], reading.lines[1]), "R1/name a/node b/node");
  EXPECT_EQ(spansOf(lines[2], reading.lines[2]), "5/number");
  EXPECT_EQ(reading.lines[2].elementLine, 2);
  EXPECT_EQ(reading.lines[2].letter, 0);
  // The echo stays with the line where the element starts and includes the value found on the next
  // one.
  EXPECT_EQ(reading.lines[1].echo, "R1 a b 5");
  // What is left of the line, "a 0 1", has no span; only the warning below covers it.
  EXPECT_EQ(spansOf(lines[4], reading.lines[4]), "R/unread 2/number");
  EXPECT_EQ(messagesOf(lines[4], reading.lines[4]),
            std::vector<std::string>({"warning {a 0 1} Aviso: texto ignorado no fim da linha 5: "
                                      "a 0 1"}));
  // After the swallowed line the reading is in step again: R3 starts an element as usual.
  EXPECT_EQ(reading.lines[5].echo, "R3 a 0 2");
}

// A refused line does not end the reading: the next line is read as if it had been mended.
TEST(LineSpans, TheLinesAfterARefusedOneAreReadAsWell) {
  // Three refusals of different sorts in a row: a badly written number, an unknown letter and an
  // invalid source type.
  const std::string text = "t\nR1 a b 4k7\nW1 a b\nV1 a b X\nR2 b 0 1k\n";
  const NetlistReading reading = readNetlistLines(text);
  EXPECT_TRUE(reading.lines[1].refused);
  EXPECT_TRUE(reading.lines[2].refused);
  EXPECT_TRUE(reading.lines[3].refused);
  EXPECT_FALSE(reading.lines[4].refused);
  EXPECT_EQ(spansOf("R2 b 0 1k", reading.lines[4]), "R2/name b/node 0/node 1k/number");
  // Node a appears only on refused lines, so the nodes of a refused line still enter the list.
  // Ground, written 0, is not in it.
  EXPECT_EQ(reading.nodeNames, std::vector<std::string>({"a", "b"}));
}

TEST(LineSpans, NothingAfterEndIsReadAndTheTitleNever) {
  // The title is written like a resistor on purpose: it must still come out as one title span.
  const std::string text = "R1 a b 1 (um título)\nR1 a 0 1\n.end\nR2 a 0 1\n";
  const NetlistReading reading = readNetlistLines(text);
  // Four written lines and the empty one after the last line end.
  ASSERT_EQ(reading.lines.size(), 5u);
  EXPECT_EQ(spansOf("R1 a b 1 (um título)", reading.lines[0]), "R1 a b 1 (um título)/title");
  EXPECT_EQ(spansOf(".end", reading.lines[2]), ".end/command");
  EXPECT_EQ(spansOf("R2 a 0 1", reading.lines[3]), "R2 a 0 1/unread");
  // The count is 1 for the R2 line alone; the empty line after the last line end is not counted.
  EXPECT_EQ(messagesOf(".end", reading.lines[2]),
            std::vector<std::string>({"warning {.end} Aviso: 1 linhas depois de .END não foram "
                                      "lidas"}));
}

TEST(LineSpans, LinesEndAtLfCrLfOrALoneCr) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string text = std::string("t") + end + "R1 a b 1" + end + "R2 b 0 4k7" + end;
    const NetlistReading reading = readNetlistLines(text);
    // Three written lines and the empty last one. If CR LF counted as two ends there would be more
    // lines.
    ASSERT_EQ(reading.lines.size(), 4u);
    EXPECT_EQ(spansOf("R1 a b 1", reading.lines[1]), "R1/name a/node b/node 1/number");
    // A CR left on the line would show inside the braces or in the quoted number.
    EXPECT_EQ(messagesOf("R2 b 0 4k7", reading.lines[2]),
              std::vector<std::string>({"refusal {4k7} Número mal escrito: 4k7"}));
  }
}

// A message as the log quotes it, without the location lines the reader logs after it.
TEST(LineSpans, LocatedLinesAreTheLogsLocations) {
  // The number is taken only from wording that refers to the netlist; other text gives 0, even
  // with a number in it, as the two cases expecting 0 show.
  EXPECT_EQ(locatedLine("Linha 12 do netlist: R1 a b 4k7"), 12);
  EXPECT_EQ(locatedLine("Aviso: texto ignorado no fim da linha 3: k"), 3);
  EXPECT_EQ(locatedLine("Linha 12 do arquivo"), 0);
  EXPECT_EQ(locatedLine("R1 a b 1000"), 0);
  const ReadResult read = readNetlistText("t\n* c\nR1 a b 4k7\n");
  ASSERT_GE(read.log.size(), 2u);
  EXPECT_EQ(locatedLine(read.log.back()), 3);
}

// The echoes of the lines are the run's, in the run's order, up to the line the run stops at,
// whose message is the run's (tests/fuzz/line_reading_checks.h): for every example and benchmark
// netlist, and for each of them with a mistake typed into one of its lines.
TEST(LineSpans, AgreesWithTheRunsReading) {
  // Reads one text both ways. First the line reading is checked against the text itself, then
  // against what a run's reader logs for it, with tables and log fresh for each call.
  auto check = [](const std::string& text, const std::string& name) {
    SCOPED_TRACE(name);
    const NetlistReading reading = readNetlistLines(text);
    checkLines(text, reading);
    CapturedLog run;
    Log log{&run};
    auto circuit = std::make_unique<CircuitTables>();
    // A false result is no failure here: it is passed on, because the mistaken texts are expected
    // to stop the reader and the two readings must agree on that as well.
    const bool read = readCircuit(*circuit, log, text);
    checkAgreement(reading, run.lines, read);
  };
  for (const std::string& path : exampleAndBenchmarkNetlists()) {
    const std::string text = readTextFile(path);
    check(text, path);
    // A mistake in the middle: a value badly written, an unknown letter, a missing field.
    std::vector<std::string> lines = splitLines(text);
    // The mistake is inserted before this line and replaces nothing, so every original line
    // remains and those from the middle on move down by one. With 10 lines it goes in before
    // lines[5].
    const size_t middle = lines.size() / 2;
    for (const char* mistake : {"R99 a b 4k7", "W99 a b 1", "R99 a b"}) {
      std::string mistaken;
      for (size_t i = 0; i < lines.size(); ++i)
        mistaken += (i == middle ? std::string(mistake) + "\n" : "") + lines[i] + "\n";
      // The name joins path and mistake so that a failure tells which of the variants of a netlist
      // disagreed.
      check(mistaken, path + " + " + mistake);
    }
  }
}

}  // namespace
