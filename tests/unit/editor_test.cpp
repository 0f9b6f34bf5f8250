// The netlist editor's part without windows: the Inserir menu's forms read out of the
// instructions, the template of Novo netlist, line ends kept through an edit, and what a run's log
// tells of the netlist's lines (the margin's marks, the line a click on the log points at).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/instructions_text.h"
#include "circuit/line_spans.h"
#include "editor/line_ends.h"
#include "editor/line_forms.h"
#include "editor/netlist_template.h"
#include "editor/run_marks.h"
#include "tests/support/test_support.h"

namespace {

LineForms instructionForms() {
  return lineFormsOf(instructionLines, instructionLineCount);
}

const LineForm* formStarting(const LineForms& forms, const std::string& start) {
  for (const LineForm& form : forms.lines)
    if (form.text.rfind(start, 0) == 0) return &form;
  return nullptr;
}

std::vector<std::string> placeholderTexts(const LineForm& form) {
  std::vector<std::string> texts;
  for (const Placeholder& p : form.placeholders)
    texts.push_back(form.text.substr(p.start, p.length));
  return texts;
}

TEST(EditorForms, EveryLetterTheCommentAndTheCommandHaveTheirForm) {
  const LineForms forms = instructionForms();
  std::set<char> letters;
  for (const LineForm& form : forms.lines) letters.insert(form.text[0]);
  EXPECT_EQ(letters, std::set<char>({'R', 'G', 'E', 'F', 'H', 'I', 'V', 'C', 'L', 'D',
                                     'Q', 'O', 'M', 'X', 'K', 'S', 'N', 'B', '*', '.'}));
  EXPECT_EQ(forms.lines.size(), letters.size());
  ASSERT_EQ(forms.waveforms.size(), 3u);
  EXPECT_EQ(forms.waveforms[0].text, "DC <valor>");
  // PULSE's form goes on to the next line of the instructions.
  EXPECT_EQ(forms.waveforms[2].text,
            "PULSE (<amplitude inicial> <amplitude final> <atraso> <tempo de subida> <tempo de "
            "descida> <tempo ligada> <período> <número de ciclos>)");
  EXPECT_EQ(forms.waveforms[2].placeholders.size(), 8u);
}

TEST(EditorForms, PlaceholdersAndOptionalGroupsStandWhereTheFormHasThem) {
  const LineForms forms = instructionForms();
  const LineForm* resistor = formStarting(forms, "R");
  ASSERT_TRUE(resistor);
  EXPECT_EQ(resistor->label, "Resistor");
  EXPECT_EQ(resistor->text, "R<nome> <no+> <no-> <resistência>");
  EXPECT_EQ(placeholderTexts(*resistor),
            std::vector<std::string>({"<nome>", "<no+>", "<no->", "<resistência>"}));
  EXPECT_TRUE(resistor->groups.empty());

  // The brackets go; each optional part is a group, with the blank before it.
  const LineForm* mosfet = formStarting(forms, "M");
  ASSERT_TRUE(mosfet);
  EXPECT_EQ(mosfet->label, "Trans. MOS");
  EXPECT_EQ(mosfet->text,
            "M<nome> <nod> <nog> <nos> <nob> <tipo> L=<comprimento> W=<largura> <K> <VT> <Lambda>");
  ASSERT_EQ(mosfet->groups.size(), 2u);
  EXPECT_EQ(mosfet->text.substr(mosfet->groups[0].start, mosfet->groups[0].length),
            " L=<comprimento> W=<largura>");
  EXPECT_EQ(mosfet->text.substr(mosfet->groups[1].start, mosfet->groups[1].length),
            " <K> <VT> <Lambda>");
  EXPECT_EQ(mosfet->placeholders[6].group, 0);
  EXPECT_EQ(mosfet->placeholders[5].group, -1);

  const LineForm* command = formStarting(forms, ".TRAN");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->label, "Comando");
  EXPECT_EQ(command->text, ".TRAN <tempo> <passo> <método> <passos internos por passo>");
  const LineForm* comment = formStarting(forms, "*");
  ASSERT_TRUE(comment);
  EXPECT_EQ(comment->text, "*<comentário>");
}

// Novo netlist starts from a circuit that runs as it stands, without a warning.
TEST(EditorTemplate, ReadsWithoutAMessageAndRuns) {
  const NetlistReading reading = readNetlistLines(netlistTemplate);
  int elements = 0;
  for (const LineReading& line : reading.lines) {
    EXPECT_TRUE(line.messages.empty()) << line.messages.front().text;
    EXPECT_FALSE(line.refused);
    elements += line.letter != 0 && line.letter != '*';
  }
  EXPECT_EQ(elements, 4);  // a source, a resistor, a capacitor, the command
  TempFolder folder;
  const RunResult run = runNetlist(folder, netlistTemplate);
  EXPECT_TRUE(run.success) << run.log.back();
}

TEST(EditorLineEnds, AreKeptAsTheFileHadThem) {
  EXPECT_EQ(lineEndOf("a\r\nb\n"), LineEnd::crlf);
  EXPECT_EQ(lineEndOf("a\rb"), LineEnd::cr);
  EXPECT_EQ(lineEndOf("a\nb\r\n"), LineEnd::lf);
  EXPECT_EQ(lineEndOf("sem fim"), LineEnd::lf);
  for (const std::string file : {"t\r\nR1 a 0 1\r\n", "t\rR1 a 0 1\r", "t\nR1 a 0 1", ""}) {
    const std::string edited = withLfEnds(file);
    EXPECT_EQ(edited.find('\r'), std::string::npos);
    EXPECT_EQ(withLineEnds(edited, lineEndOf(file)), file);
  }
  // Mixed ends are written back with the first one.
  EXPECT_EQ(withLineEnds(withLfEnds("a\r\nb\nc\rd"), LineEnd::crlf), "a\r\nb\r\nc\r\nd");
}

// The marks of a run's log as the reader logs it: an error stops the reading, warnings come
// before it, the leftover's warning with its hint in one mark.
TEST(EditorRunMarks, AreTheLocatedMessagesOfTheRun) {
  const ReadResult read =
      readNetlistText("t\nC1 a 0 1F\nR1 a b 4.7 k\nR2 b 0 1M\nR3 b 0 4k7\nR4 b 0 1\n");
  ASSERT_FALSE(read.success);
  const std::vector<RunMark> marks = runMarks(read.log);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].line, 2);
  EXPECT_EQ(marks[0].kind, MarkKind::warning);
  EXPECT_EQ(marks[0].message, "Aviso: 1F lido como 1e-15 (F é femto)");
  EXPECT_EQ(marks[1].line, 3);
  EXPECT_EQ(marks[1].message,
            "Aviso: texto ignorado no fim da linha 3: k\no sufixo deve vir junto do número: 4.7k");
  EXPECT_EQ(marks[2].line, 4);
  EXPECT_EQ(marks[2].kind, MarkKind::warning);
  EXPECT_EQ(marks[3].line, 5);
  EXPECT_EQ(marks[3].kind, MarkKind::error);
  EXPECT_EQ(marks[3].message, "Número mal escrito: 4k7");
  // The command's location is followed by its form.
  const ReadResult command = readNetlistText("t\nR1 a 0 1\n.TRAN 1m 1u XY\n");
  const std::vector<RunMark> commandMarks = runMarks(command.log);
  ASSERT_EQ(commandMarks.size(), 1u);
  EXPECT_EQ(commandMarks[0].line, 3);
  EXPECT_EQ(commandMarks[0].message, "Método inválido: XY");
}

TEST(EditorRunMarks, ALogLinePointsAtItsNetlistLine) {
  const std::string text = "t\nR1 a 0 1\n* c\nR1 a 0 1\nR2 a b 4.7 k\nR3 b 0 4k7\n";
  std::vector<std::string> lines = {"Lendo netlist rc.net:"};
  const ReadResult read = readNetlistText(text);
  lines.insert(lines.end(), read.log.begin(), read.log.end());
  EXPECT_EQ(netlistOfRun(lines[0]), "rc.net");
  EXPECT_EQ(netlistOfRun("Lendo netlist :"), "");
  const NetlistReading reading = readNetlistLines(text);
  auto pointed = [&](const std::string& line, int occurrence = 0) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line && occurrence-- == 0) return pointedLine(lines, i, reading);
    return -1;
  };
  // Two echoes alike: each its own line.
  EXPECT_EQ(pointed("R1 a 0 1"), 2);
  EXPECT_EQ(pointed("R1 a 0 1", 1), 4);
  EXPECT_EQ(pointed("Aviso: o nome R1 já foi usado na linha 2"), 4);
  EXPECT_EQ(pointed("Aviso: texto ignorado no fim da linha 5: k"), 5);
  EXPECT_EQ(pointed("o sufixo deve vir junto do número: 4.7k"), 5);
  EXPECT_EQ(pointed("Número mal escrito: 4k7"), 6);
  EXPECT_EQ(pointed("Linha 6 do netlist: R3 b 0 4k7"), 6);
  EXPECT_EQ(pointed("Lendo netlist rc.net:"), 0);
}

}  // namespace
