// The class report's texts: escaping for the page, what it reads in a run's log, the --variaveis
// list, and the CSV written and read back in both dialects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/html_text.h"
#include "report/log_reading.h"
#include "report/report_csv.h"
#include "report/variable_choice.h"

namespace {

// Each byte that belongs to no valid character becomes its own U+FFFD (EF BF BD), so the
// surrogate's three bytes give three and the cut sequence's two give two, while U+FFFF, well
// formed but forbidden, gives one. The nul case passes its length, 19, because a string built from
// the literal alone would end at the \0.
TEST(ReportHtml, EscapesAndReplacesWhatXmlCannotHold) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"R1 <a> & \"b\" 'c'", "R1 &lt;a&gt; &amp; &quot;b&quot; &#39;c&#39;"},
      {"nó saída µs Ω", "nó saída µs Ω"},
      {"latin1 \xE9 byte", "latin1 \xEF\xBF\xBD byte"},            // not UTF-8
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},  // no overlong forms
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::string("nul \0 bell \a tab\tok", 19), "nul \xEF\xBF\xBD bell \xEF\xBF\xBD tab\tok"},
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},  // U+FFFF is no XML character
  };
  for (const auto& c : cases) EXPECT_EQ(htmlText(c.text), c.shown) << c.text;
  // Six bytes, five characters: ó counts once, the bad byte once, and < once rather than as the
  // four of its escape.
  EXPECT_EQ(shownCharacters("nó \xE9<"), 5u);
}

TEST(ReportLog, MessagesTiedToLinesFailuresAndTheExcerpt) {
  const std::string log =
      "\nLendo netlist a.net:\n"
      "Aviso: 1M lido como 0.001 (M é mili; para mega escreva MEG)\n"
      "Linha 2 do netlist: R1 a 0 1M\n"
      "R1 a 0 0.001\n"
      "Aviso: texto ignorado no fim da linha 3: x\n"
      "Transistor invalido\n\n"
      "Linha 4 do netlist: M1 d g s 0 X\n";
  // The vector holds views that own no text, so the log string must outlive it.
  const std::vector<std::string_view> lines = logLines(log);
  EXPECT_EQ(lineMessages(lines),
            (std::vector<std::string>{
                "linha 2: Aviso: 1M lido como 0.001 (M é mili; para mega escreva MEG)",
                "Aviso: texto ignorado no fim da linha 3: x", "linha 4: Transistor invalido"}));

  const std::string failed =
      "\nCalculando...\nNão convergiu em t=1e-06 após 20 tentativas. Erro=1 no nó 2\n"
      "Semente dos reinícios: 17\n";
  EXPECT_EQ(
      failureLines(logLines(failed)),
      std::vector<std::string>{"Não convergiu em t=1e-06 após 20 tentativas. Erro=1 no nó 2"});
  EXPECT_EQ(failureLines(logLines("\nTempo=1\nParâmetros inválidos\n")),
            std::vector<std::string>{"Parâmetros inválidos"});
  EXPECT_TRUE(
      endsInterrupted(logLines("Calculando...\nAnálise interrompida pelo usuário em t=1\n")));
  EXPECT_FALSE(endsInterrupted(logLines("Terminado com sucesso. Resultados salvos em a.tab.\n")));

  std::string longLog;
  for (int i = 1; i <= 100; ++i) longLog += "linha " + std::to_string(i) + "\n";
  const std::vector<std::string> excerpt = logExcerpt(logLines(longLog));
  ASSERT_EQ(excerpt.size(), 46u);
  EXPECT_EQ(excerpt[29], "linha 30");
  EXPECT_EQ(excerpt[30], "… (55 linhas omitidas) …");
  EXPECT_EQ(excerpt[31], "linha 86");
  EXPECT_EQ(excerpt.back(), "linha 100");
}

TEST(ReportVariables, NamesAndTheNamesAStudentMayGiveThem) {
  std::vector<ChosenVariable> variables;
  std::string why;
  ASSERT_TRUE(readVariableChoice("saida=out,entrada,saida=vo", variables, why));
  ASSERT_EQ(variables.size(), 2u);
  // The repeated saida adds to the first entry instead of making a third variable, and a
  // variable's own name comes first among those accepted.
  EXPECT_EQ(variables[0].accepted, (std::vector<std::string>{"saida", "out", "vo"}));
  EXPECT_EQ(variables[1].accepted, (std::vector<std::string>{"entrada"}));
  const std::vector<VariableColumn> found = findVariables(variables, {"t", "vo", "out", "x"});
  EXPECT_EQ(found[0].column, 2);  // out comes before vo among the accepted names
  EXPECT_EQ(found[0].name, "out");
  EXPECT_EQ(found[1].column, -1);
  // The time column is never a variable.
  EXPECT_EQ(findVariables({{"t", {"t"}}}, {"t", "a"})[0].column, -1);
  // An empty list, an empty entry, an empty name on either side of the equals sign and a second
  // equals sign are all refused.
  for (const char* wrong : {"", "a,", ",a", "a=", "=a", "a=b=c"})
    EXPECT_FALSE(readVariableChoice(wrong, variables, why)) << wrong;
}

TEST(ReportCsv, RowsReadBackAsWrittenInBothDialects) {
  const ReportSettings settings{"turma/gabarito.net", "a=x,b", "0.5", {"a", "b"}};
  // The cells hold what could upset a reader: quotes, both separators, a leading dash that gets an
  // apostrophe on writing, and a text that already starts with an apostrophe and must keep it.
  // Each row has one difference for each name in the settings.
  const std::vector<ReportRow> rows = {
      {"turma/a1.net", "concluída", "", "0.25", "aprovado", "0.061", {"0.25", "0.1"}},
      {"turma/\"a,2\";x.net",
       "erro de leitura",
       "linha 5: Número mal escrito: 1k5 | x;y",
       "",
       "",
       "0.004",
       {"", ""}},
      {"-h.net", "concluída", "'quoted", "", "nó b ausente", "1.5", {"3", ""}},
  };
  for (const CsvDialect dialect : {CsvDialect::decimalPoint, CsvDialect::decimalComma}) {
    const std::string text = reportCsv(rows, settings, dialect);
    std::vector<ReportRow> read;
    ReportSettings readSettings;
    std::string why;
    // The reader is not told the dialect: it must work it out from the text and give 0,25 back as
    // 0.25.
    ASSERT_TRUE(readReportCsv(text, read, readSettings, why)) << why;
    EXPECT_TRUE(readSettings == settings);
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(read[i].netlist, rows[i].netlist);
      EXPECT_EQ(read[i].messages, rows[i].messages);
      EXPECT_EQ(read[i].largest, rows[i].largest);
      EXPECT_EQ(read[i].seconds, rows[i].seconds);
      EXPECT_EQ(read[i].differences, rows[i].differences);
    }
  }
  const std::string comma = reportCsv(rows, settings, CsvDialect::decimalComma);
  EXPECT_EQ(comma.substr(0, comma.find("\r\n")),
            "netlist;situação;erros e avisos;maior diferença (%);resultado;tempo (s);"
            "diferença em a (%);diferença em b (%);gabarito;variáveis;tolerância (%)");
  // The settings are repeated at the end of the row, which lets them be read back. Only numbers
  // change their point to a comma; a=x,b needs no quotes because the separator here is a
  // semicolon.
  EXPECT_NE(comma.find("\r\nturma/a1.net;concluída;;0,25;aprovado;0,061;0,25;0,1;"
                       "turma/gabarito.net;a=x,b;0,5\r\n"),
            std::string::npos);
  // A cell a spreadsheet would run as a formula is kept a text.
  EXPECT_NE(comma.find("\r\n'-h.net;"), std::string::npos);
}

TEST(ReportCsv, RefusesWhatIsNoReport) {
  const ReportSettings settings{"g.net", "", "1", {"a"}};
  const std::string good = reportCsv({{"a.net", "concluída", "", "0", "aprovado", "0.1", {"0"}}},
                                     settings, CsvDialect::decimalPoint);
  // Both reports have the same header, so its length in the first serves to cut it from the
  // second. The result is one table whose rows name different references.
  std::string otherSettings =
      good + reportCsv({{"b.net", "concluída", "", "0", "aprovado", "0.1", {"0"}}},
                       {"h.net", "", "1", {"a"}}, CsvDialect::decimalPoint)
                 .substr(good.find("\r\n") + 2);
  // In turn: a foreign header, a last row cut back to g.ne with a stray quote after it, a row of
  // two cells, and rows with differing settings.
  for (const std::string& text :
       {std::string("t,a\r\n1,2\r\n"), good.substr(0, good.size() - 6) + "\"x\r\n",
        good + "a.net,concluída\r\n", otherSettings}) {
    // Fresh for each text, so a reason left by one refusal cannot satisfy the check for the next.
    std::vector<ReportRow> rows;
    ReportSettings read;
    std::string why;
    EXPECT_FALSE(readReportCsv(text, rows, read, why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
