// Plotar: the list parse, the table reading rules and limits, the bounds and the scale edits.
// Each case runs in a fresh folder holding the fixture tables, so list lines name them relatively.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/write_lock.h"
#include "plot/curve_store.h"
#include "plot/table_loading.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A folder with copies of the fixture tables, made the current directory for the test.
class PlotFolder {
 public:
  // Without a recursive option, fs::copy takes the files directly inside the fixture folder and
  // leaves out any subfolders. The current directory is saved in the initialiser list, before the
  // body changes it.
  PlotFolder() : previous(fs::current_path()) {
    fs::copy(fs::path(TRANZEL_SOURCE_DIR) / "tests/fixtures/plot", folder.path());
    fs::current_path(folder.path());
  }
  // The body of a destructor runs before the members are destroyed, so the process has already
  // left the temporary folder when `folder` goes away.
  ~PlotFolder() { fs::current_path(previous); }
  void write(const std::string& name, const std::string& contents) { folder.write(name, contents); }

 private:
  TempFolder folder;
  fs::path previous;
};

// What one call of plot() left behind. Log and edits are copies, so a later call on the same
// TestProgram does not change an earlier result.
struct PlotResult {
  bool shown;
  std::vector<std::string> log;
  ScaleTexts edits;
};

// Runs plotTables without a table folder, so relative names are looked up in the current
// directory, which PlotFolder must have set first. `edits` is taken by value: plotTables changes
// this local copy, and the caller sees the outcome in the result.
PlotResult plot(TestProgram& test, const std::vector<std::string>& list, bool given = false,
                ScaleTexts edits = {}) {
  // Several tests plot more than once on one program. Clearing first keeps the log indexes and
  // counts they check relative to the latest call.
  test.log.lines.clear();
  PlotResult result;
  result.shown = plotTables(test->plot, test->log, list, given, edits);
  result.log = test.log.lines;
  // Copied after the call, so it holds the computed bounds when plotTables wrote them and the
  // texts passed in when it did not.
  result.edits = edits;
  return result;
}

// One list and what Plotar must make of it. The cases that stop give `edits` as {}, the same
// default that plot() passes in, so comparing them shows that the texts were not touched.
struct ListCase {
  const char* name;
  std::vector<std::string> list;
  std::vector<std::string> log;
  bool shown;
  ScaleTexts edits;  // after Plotar, with CBescalas unchecked and the initial texts before
};

// Logs are compared whole and in order: the request lines for the entire list come first, then the
// reading of each table. "Linha n" counts from the line after the header, and the column count in
// the summary is that of the last line read, so rc.tab, whose header has four names, ends with 1.
// A table without points still counts as shown and leaves the inverted starting bounds, 1e+50 for
// the minimum and -1e+50 for the maximum.
const ListCase listCases[] = {
    {"worked example: text row skipped, last line's field count",
     {"* Nome do arquivo  Coluna X  Coluna Y", "rc.tab 1 3"},
     {"Tabela 1: Arquivo: rc.tab; Col1: 1; Col2: 3", "Lendo arquivo rc.tab", "Colunas: t a b c",
      "Tabela 1: t x b", "Linha 3 ignorada", "A tabela 1, rc.tab, tem 2 linhas e 1 colunas"},
     true,
     {"0", "1e-07", "0", "0.05"}},
    {"only the heading comment",
     {"* Nome do arquivo  Coluna X  Coluna Y"},
     {"Nada a plotar"},
     false,
     {}},
    {"empty list", {}, {"Nada a plotar"}, false, {}},
    {"lines that are no request",
     {"  * comentario?", "", "semponto 1 2", ".tab 1 2", "rc. tab 1 2", "rc.tab 1", "rc.tab x 2",
      "rc.tab 1 y", "rc.tab 1.5 2"},
     {"Comando ignorado:[  * comentario?]", "Comando ignorado:[]",
      "Comando ignorado:[semponto 1 2]", "Comando ignorado:[.tab 1 2]",
      "Comando ignorado:[rc. tab 1 2]", "Comando ignorado:[rc.tab 1]",
      "Comando ignorado:[rc.tab x 2]", "Comando ignorado:[rc.tab 1 y]",
      "Comando ignorado:[rc.tab 1.5 2]", "Nada a plotar"},
     false,
     {}},
    {"white space before the name belongs to it",
     {" rc.tab 1 2"},
     {"Tabela 1: Arquivo:  rc.tab; Col1: 1; Col2: 2", "Lendo arquivo  rc.tab",
      "Arquivo 1 não encontrado:  rc.tab"},
     false,
     {}},
    {"missing file stops before the next curve",
     {"rc.tab 1 2", "nada.tab 1 2", "constant.tab 1 2"},
     {"Tabela 1: Arquivo: rc.tab; Col1: 1; Col2: 2",
      "Tabela 2: Arquivo: nada.tab; Col1: 1; Col2: 2",
      "Tabela 3: Arquivo: constant.tab; Col1: 1; Col2: 2", "Lendo arquivo rc.tab",
      "Colunas: t a b c", "Tabela 1: t x a", "Linha 3 ignorada",
      "A tabela 1, rc.tab, tem 2 linhas e 1 colunas", "Lendo arquivo nada.tab",
      "Arquivo 2 não encontrado: nada.tab"},
     false,
     {}},
    {"a folder is not a table",
     {"pasta.tab 1 2"},
     {"Tabela 1: Arquivo: pasta.tab; Col1: 1; Col2: 2", "Lendo arquivo pasta.tab",
      "Arquivo 1 não encontrado: pasta.tab"},
     false,
     {}},
    {"column 0 matches no field",
     {"rc.tab 0 2"},
     {"Tabela 1: Arquivo: rc.tab; Col1: 0; Col2: 2", "Lendo arquivo rc.tab", "Colunas: t a b c",
      "Tabela 1:  x a", "Coluna 0 não encontrada na linha 1 da tabela 1 rc.tab"},
     false,
     {}},
    {"both columns missing: X first",
     {"rc.tab 7 -1"},
     {"Tabela 1: Arquivo: rc.tab; Col1: 7; Col2: -1", "Lendo arquivo rc.tab", "Colunas: t a b c",
      "Tabela 1:  x ", "Coluna 7 não encontrada na linha 1 da tabela 1 rc.tab",
      "Coluna -1 não encontrada na linha 1 da tabela 1 rc.tab"},
     false,
     {}},
    {"row shorter than the header",
     {"short_row.tab 1 3"},
     {"Tabela 1: Arquivo: short_row.tab; Col1: 1; Col2: 3", "Lendo arquivo short_row.tab",
      "Colunas: t a b", "Tabela 1: t x b",
      "Coluna 3 não encontrada na linha 2 da tabela 1 short_row.tab"},
     false,
     {}},
    {"numbers in the first line become names",
     {"numbers_header.tab 1 2"},
     {"Tabela 1: Arquivo: numbers_header.tab; Col1: 1; Col2: 2", "Lendo arquivo numbers_header.tab",
      "Colunas: 1 2", "Tabela 1: 1 x 2",
      "A tabela 1, numbers_header.tab, tem 1 linhas e 2 colunas"},
     true,
     {"2", "3", "3", "4"}},
    {"empty file",
     {"empty.tab 1 2"},
     {"Tabela 1: Arquivo: empty.tab; Col1: 1; Col2: 2", "Lendo arquivo empty.tab",
      "Colunas: ", "Tabela 1:  x ", "A tabela 1, empty.tab, tem 0 linhas e 0 colunas"},
     true,
     {"1e+50", "-1e+50", "1e+50", "-1e+50"}},
    {"empty first line ends the reading",
     {"empty_first_line.tab 1 2"},
     {"Tabela 1: Arquivo: empty_first_line.tab; Col1: 1; Col2: 2",
      "Lendo arquivo empty_first_line.tab", "Colunas: ", "Tabela 1:  x ",
      "A tabela 1, empty_first_line.tab, tem 0 linhas e 0 colunas"},
     true,
     {"1e+50", "-1e+50", "1e+50", "-1e+50"}},
    {"empty lines, a text line, a number prefix and a tab inside a field",
     {"gaps.tab 1 2"},
     {"Tabela 1: Arquivo: gaps.tab; Col1: 1; Col2: 2", "Lendo arquivo gaps.tab", "Colunas: x y",
      "Tabela 1: x x y", "Linha 2 ignorada", "A tabela 1, gaps.tab, tem 3 linhas e 2 colunas"},
     true,
     {"1", "3", "10", "30"}},
    {"constant column spans one unit below its value; a column against itself",
     {"constant.tab 2 2"},
     {"Tabela 1: Arquivo: constant.tab; Col1: 2; Col2: 2", "Lendo arquivo constant.tab",
      "Colunas: t v", "Tabela 1: v x v", "A tabela 1, constant.tab, tem 3 linhas e 2 colunas"},
     true,
     {"4", "5", "4", "5"}},
    {"line ends with carriage returns",
     {"crlf.tab 1 2"},
     {"Tabela 1: Arquivo: crlf.tab; Col1: 1; Col2: 2", "Lendo arquivo crlf.tab", "Colunas: t v",
      "Tabela 1: t x v", "A tabela 1, crlf.tab, tem 2 linhas e 2 colunas"},
     true,
     {"0", "1", "1", "3"}},
    {"header names cut to 19 characters",
     {"long_names.tab 1 2"},
     {"Tabela 1: Arquivo: long_names.tab; Col1: 1; Col2: 2", "Lendo arquivo long_names.tab",
      "Colunas: tempo_em_nanossegundos_desde_o_inicio tensao_de_saida_do_amplificador",
      "Tabela 1: tempo_em_nanossegun x tensao_de_saida_do_",
      "A tabela 1, long_names.tab, tem 2 linhas e 2 colunas"},
     true,
     {"0", "1", "1", "2"}},
    {"a chosen field that is not a number drops its row",
     {"not_number.tab 1 2"},
     {"Tabela 1: Arquivo: not_number.tab; Col1: 1; Col2: 2", "Lendo arquivo not_number.tab",
      "Colunas: t v", "Tabela 1: t x v", "Linha 2 ignorada",
      "A tabela 1, not_number.tab, tem 2 linhas e 2 colunas"},
     true,
     {"0", "2", "1", "3"}},
    {"a result table of a run",
     {"result.tab 1 4"},
     {"Tabela 1: Arquivo: result.tab; Col1: 1; Col2: 4", "Lendo arquivo result.tab",
      "Colunas: t 1 2 jV1 ", "Tabela 1: t x jV1",
      "A tabela 1, result.tab, tem 3 linhas e 4 colunas"},
     true,
     {"0", "2e-06", "-0.005", "0"}},
};

TEST(PlotList, CasesGiveTheirLogAndEdits) {
  PlotFolder folder;
  // PlotFolder has already changed the current directory, so this lands in the temporary folder.
  // The case "a folder is not a table" needs a directory whose name passes as a table name.
  fs::create_directory("pasta.tab");
  for (const ListCase& c : listCases) {
    SCOPED_TRACE(c.name);
    // A new program for each case keeps curves and flags of one list from reaching the next. It
    // also means graphReady is not seen going from true to false here;
    // StoppedPlotarClearsReadyAndKeepsEdits covers that.
    TestProgram test;
    PlotResult result = plot(test, c.list);
    EXPECT_EQ(result.log, c.log);
    EXPECT_EQ(result.shown, c.shown);
    EXPECT_EQ(test->plot.graphReady, c.shown);
    // The edits are compared as text, so these checks also fix how a bound is written: 1e-07 and
    // 0.05, not 0.0000001 or 5e-02.
    EXPECT_EQ(result.edits.xMin, c.edits.xMin);
    EXPECT_EQ(result.edits.xMax, c.edits.xMax);
    EXPECT_EQ(result.edits.yMin, c.edits.yMin);
    EXPECT_EQ(result.edits.yMax, c.edits.yMax);
  }
}

// Checks the stored values behind the first list case. Requests are numbered from 1, so the first
// one fills curves[1], and its points run from entry 1 to pointCount.
TEST(PlotList, WorkedExampleFillsTheStore) {
  PlotFolder folder;
  TestProgram test;
  ASSERT_TRUE(plot(test, {"rc.tab 1 3"}).shown);
  const Curve& c = test->plot.curves[1];
  EXPECT_EQ(test->plot.curveCount, 1);
  EXPECT_STREQ(c.fileName, "rc.tab");
  EXPECT_STREQ(c.xName, "t");
  EXPECT_STREQ(c.yName, "b");
  // An ASSERT, because the lines below index x and y up to entry 2 and must not run on a shorter
  // curve.
  ASSERT_EQ(c.pointCount, 2);
  EXPECT_EQ(c.x[1], 0.0);
  EXPECT_EQ(c.y[1], 0.0);
  EXPECT_EQ(c.x[2], 1e-07);
  EXPECT_EQ(c.y[2], 0.05);
  // The window is the range of the loaded points: x 0 and 1e-07 give 0..1e-07, y 0 and 0.05 give
  // 0..0.05.
  const PlotWindow& w = test->plot.plotWindow;
  EXPECT_EQ(w.xMin, 0.0);
  EXPECT_EQ(w.xMax, 1e-07);
  EXPECT_EQ(w.yMin, 0.0);
  EXPECT_EQ(w.yMax, 0.05);
}

// Spaces are part of the name up to the dot; after it, the first space ends the name. What follows
// the two column numbers, here "e o resto", is ignored.
TEST(PlotList, NameWithSpacesBeforeTheDotIsAccepted) {
  PlotFolder folder;
  folder.write("pasta com espaço/t.tab", "t v\n0 1\n2 3\n");
  TestProgram test;
  PlotResult result = plot(test, {"pasta com espaço/t.tab 1 2 e o resto"});
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.log.front(), "Tabela 1: Arquivo: pasta com espaço/t.tab; Col1: 1; Col2: 2");
  EXPECT_EQ(result.log.back(), "A tabela 1, pasta com espaço/t.tab, tem 2 linhas e 2 colunas");
}

// The limit is met while the list is parsed, before a table is opened: the log has 20 request
// lines and the limit line, 21 in all, with no "Lendo arquivo". The extra "lixo" gives the same
// message as a valid request, not "Comando ignorado".
TEST(PlotList, TwentyRequestsStandThenAnyLineStops) {
  PlotFolder folder;
  for (const char* extra : {"constant.tab 1 2", "lixo"}) {
    std::vector<std::string> list(20, "constant.tab 1 2");
    // The comment stands among the first twenty lines. If it used up a place, the twentieth
    // request would be refused and log[19] would not be "Tabela 20".
    list.insert(list.begin() + 5, "* comentarios nao contam");
    list.push_back(extra);
    TestProgram test;
    PlotResult result = plot(test, list);
    EXPECT_FALSE(result.shown);
    ASSERT_EQ(result.log.size(), 21u);
    EXPECT_EQ(result.log[19], "Tabela 20: Arquivo: constant.tab; Col1: 1; Col2: 2");
    EXPECT_EQ(result.log[20], "Excedido o número máximo de curvas: 20");
    EXPECT_EQ(result.edits.xMin, "0");  // untouched
  }
}

// The counterpart of the test above: exactly twenty requests, with no line after them, are all
// loaded, and the last one is curve 20.
TEST(PlotList, TwentyCurvesLoad) {
  PlotFolder folder;
  TestProgram test;
  std::vector<std::string> list(20, "rc.tab 1 2");
  PlotResult result = plot(test, list);
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(test->plot.curveCount, 20);
  EXPECT_EQ(result.log.back(), "A tabela 20, rc.tab, tem 2 linhas e 1 colunas");
}

TEST(PlotList, PointLimit) {
  PlotFolder folder;
  // Every row a run writes is loaded; the limit is logged only when a data row is left unread,
  // and a text line or empty lines after the last point are no such row.
  struct Case {
    int rows;
    const char* after;
    bool limit;
  } cases[] = {{100000, "", false},
               {100001, "", false},
               {100001, "fim\n\n\n", false},
               {100002, "", true},
               {100001, "fim\n7 8\n", true}};
  for (const Case& c : cases) {
    std::string table = "i dobro\n";
    for (int i = 1; i <= c.rows; ++i)
      table += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
    folder.write("longa.tab", table + c.after);
    TestProgram test;
    PlotResult result = plot(test, {"longa.tab 1 2"});
    SCOPED_TRACE(std::to_string(c.rows) + " " + c.after);
    const int loaded = c.rows < maxPoints ? c.rows : maxPoints;
    const Curve& curve = test->plot.curves[1];
    ASSERT_EQ(curve.pointCount, loaded);
    EXPECT_EQ(curve.x[loaded], loaded);
    EXPECT_EQ(curve.y[loaded], 2.0 * loaded);
    EXPECT_EQ(result.log.back(),
              "A tabela 1, longa.tab, tem " + std::to_string(loaded) + " linhas e 2 colunas");
    const std::string limit = "Número máximo de linhas, 100001, atingido";
    EXPECT_EQ(result.log[result.log.size() - 2] == limit, c.limit);
    EXPECT_EQ(result.edits.xMax, std::to_string(loaded));
  }
}

// The arrays must follow the rows found, not the limit: room for maxPoints in each of twenty
// curves would cost memory even for tiny tables.
TEST(PlotList, PointsGrowWithTheRowsLoaded) {
  PlotFolder folder;
  TestProgram test;
  plot(test, {"rc.tab 1 3"});
  // Two points and the unused entry 0: nothing is held for rows that were not there.
  EXPECT_EQ(test->plot.curves[1].x.size(), 3u);
  // A reservation for the full limit would show up here as a capacity above 100000. The bound of
  // 100 leaves room for the vector's own growth beyond three entries.
  EXPECT_LT(test->plot.curves[1].x.capacity(), 100u);
}

// The write lock a run holds on its table, held here by another open of the file.
class TableBeingWritten {
 public:
  explicit TableBeingWritten(const std::string& path) : descriptor(open(path.c_str(), O_WRONLY)) {
    EXPECT_EQ(takeWriteLock(descriptor), WriteLock::taken);
  }
  ~TableBeingWritten() { close(descriptor); }

 private:
  int descriptor;
};

TEST(PlotList, ALastLineWithoutItsLineEndIsReadOnlyOnceTheTableIsFinished) {
  PlotFolder folder;
  TestProgram test;
  // A finished table, written by hand, may end without a line end: its last row is read.
  folder.write("escrevendo.tab", "t v\n0 1\n1 2\n2 3");
  PlotResult result = plot(test, {"escrevendo.tab 1 2"});
  EXPECT_EQ(test->plot.curves[1].pointCount, 3);
  EXPECT_EQ(result.log.back(), "A tabela 1, escrevendo.tab, tem 3 linhas e 2 colunas");
  {
    // While a run writes the table, the row it is in the middle of is left for the next Plotar.
    TableBeingWritten run("escrevendo.tab");
    result = plot(test, {"escrevendo.tab 1 2"});
    EXPECT_TRUE(result.shown);
    EXPECT_EQ(test->plot.curves[1].pointCount, 2);
    EXPECT_EQ(result.log.back(), "A tabela 1, escrevendo.tab, tem 2 linhas e 2 colunas");
    EXPECT_EQ(result.edits.xMax, "1");

    // Cut as a text line, it is not read either.
    folder.write("escrevendo.tab", "t v\n0 1\nfi");
    result = plot(test, {"escrevendo.tab 1 2"});
    EXPECT_EQ(result.log.back(), "A tabela 1, escrevendo.tab, tem 1 linhas e 2 colunas");

    // Once its line end is written, the row is read.
    folder.write("escrevendo.tab", "t v\n0 1\n1 2\n2 3\n");
    plot(test, {"escrevendo.tab 1 2"});
    EXPECT_EQ(test->plot.curves[1].pointCount, 3);

    // The header is read whole or not: without its line end it still names the columns.
    folder.write("escrevendo.tab", "t v");
    result = plot(test, {"escrevendo.tab 1 2"});
    EXPECT_EQ(result.log[3], "Tabela 1: t x v");
    EXPECT_EQ(test->plot.curves[1].pointCount, 0);
  }
}

TEST(PlotList, ATableIsReadOnceForAllItsCurvesAndTheLogKeepsTheirOrder) {
  PlotFolder folder;
  TestProgram test;
  folder.write("a.tab", "t v w\n0 1 2\nfim\n1 3 4\n");
  folder.write("b.tab", "t v\n0 5\n");
  const std::string absolute = fs::current_path().string() + "/a.tab";
  LoadingProgress progress;
  ScaleTexts edits;
  test.log.lines.clear();
  ASSERT_TRUE(plotTables(test->plot, test->log, {"a.tab 1 2", "b.tab 1 2", absolute + " 1 3"},
                         false, edits, {}, &progress));
  // a.tab, named twice, is read once.
  EXPECT_EQ(progress.bytesRead,
            static_cast<long long>(fs::file_size("a.tab") + fs::file_size("b.tab")));
  EXPECT_EQ(progress.bytesTotal, progress.bytesRead.load());
  const std::vector<std::string> expected = {
      "Tabela 1: Arquivo: a.tab; Col1: 1; Col2: 2",
      "Tabela 2: Arquivo: b.tab; Col1: 1; Col2: 2",
      "Tabela 3: Arquivo: " + absolute + "; Col1: 1; Col2: 3",
      "Lendo arquivo a.tab",
      "Colunas: t v w",
      "Tabela 1: t x v",
      "Linha 2 ignorada",
      "A tabela 1, a.tab, tem 2 linhas e 3 colunas",
      "Lendo arquivo b.tab",
      "Colunas: t v",
      "Tabela 2: t x v",
      "A tabela 2, b.tab, tem 1 linhas e 2 colunas",
      "Lendo arquivo " + absolute,
      "Colunas: t v w",
      "Tabela 3: t x w",
      "Linha 2 ignorada",
      "A tabela 3, " + absolute + ", tem 2 linhas e 3 colunas"};
  EXPECT_EQ(test.log.lines, expected);
  EXPECT_EQ(test->plot.curves[3].y[2], 4);

  // A curve that stops Plotar ends the log there, though a later curve of its table was read too.
  PlotResult result = plot(test, {"a.tab 1 2", "b.tab 1 3", "b.tab 1 2"});
  EXPECT_FALSE(result.shown);
  EXPECT_EQ(result.log.back(), "Coluna 3 não encontrada na linha 1 da tabela 2 b.tab");
}

TEST(PlotList, LoneCarriageReturnsEndLines) {
  PlotFolder folder;
  TestProgram test;
  folder.write("mac.tab", "t v\r0 1\r1 2\r\n2 3\r");
  PlotResult result = plot(test, {"mac.tab 1 2"});
  EXPECT_EQ(result.log[2], "Colunas: t v");
  EXPECT_EQ(result.log.back(), "A tabela 1, mac.tab, tem 3 linhas e 2 colunas");
}

TEST(PlotList, IgnoredLinesAreToldTwentyTimesThenCounted) {
  PlotFolder folder;
  TestProgram test;
  std::string text = "t v\n0 1\n";
  for (int i = 0; i < 5000; ++i) text += "uma linha de texto\n";
  text += "1 2\n";
  folder.write("texto.tab", text);
  PlotResult result = plot(test, {"texto.tab 1 2", "texto.tab 1 2"});
  // For each of the two curves: the twenty first by their number, then one line for the rest.
  std::vector<std::string> expected;
  for (int k = 1; k <= 2; ++k) {
    expected.push_back("Tabela " + std::to_string(k) + ": t x v");
    for (int i = 0; i < 20; ++i) expected.push_back("Linha 2 ignorada");
    expected.push_back("Mais 4980 linhas ignoradas na tabela " + std::to_string(k) + ", texto.tab");
    expected.push_back("A tabela " + std::to_string(k) + ", texto.tab, tem 2 linhas e 2 colunas");
    if (k == 1) expected.push_back("Lendo arquivo texto.tab");
    if (k == 1) expected.push_back("Colunas: t v");
  }
  EXPECT_EQ(std::vector<std::string>(result.log.begin() + 4, result.log.end()), expected);

  // A stop after many ignored lines tells their count before its own message.
  folder.write("curta.tab", text + "5\n");
  result = plot(test, {"curta.tab 1 2"});
  ASSERT_GE(result.log.size(), 2u);
  EXPECT_EQ(result.log[result.log.size() - 2], "Mais 4980 linhas ignoradas na tabela 1, curta.tab");
  EXPECT_EQ(result.log.back(), "Coluna 2 não encontrada na linha 3 da tabela 1 curta.tab");
}

TEST(PlotList, ScalesComeFromTheFinitePoints) {
  PlotFolder folder;
  TestProgram test;
  // A value too large for a double reads as an infinity: that point bounds nothing.
  folder.write("inf.tab", "t v\n0 1\n1 1e309\n2 3\n");
  PlotResult result = plot(test, {"inf.tab 1 2"});
  EXPECT_TRUE(result.shown);
  EXPECT_EQ((std::vector<std::string>{result.edits.xMin, result.edits.xMax, result.edits.yMin,
                                      result.edits.yMax}),
            (std::vector<std::string>{"0", "2", "1", "3"}));

  // Data beyond the starting bounds of 1e50 is bounded by itself.
  folder.write("big.tab", "t v\n1e60 -3e55\n2e60 -1e55\n");
  result = plot(test, {"big.tab 1 2"});
  EXPECT_EQ((std::vector<std::string>{result.edits.xMin, result.edits.xMax, result.edits.yMin,
                                      result.edits.yMax}),
            (std::vector<std::string>{"1e+60", "2e+60", "-3e+55", "-1e+55"}));

  // A curve of no finite point is said and left out of the bounds of the others.
  folder.write("only_inf.tab", "t v\n0 1e309\n1 -1e400\n");
  result = plot(test, {"only_inf.tab 1 2", "inf.tab 1 2"});
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.log[result.log.size() - 1],
            "A curva 1 não tem nenhum ponto finito: fica fora do gráfico");
  EXPECT_EQ(result.edits.yMax, "3");
}

// plotTables joins its folder argument to relative names without changing the current directory,
// and keeps the joined path in openedPath, while the log shows the name from the list.
TEST(PlotList, RelativeNamesAreOpenedInTheTableFolder) {
  PlotFolder folder;
  folder.write("pasta b/so_aqui.tab", "t v\n0 7\n1 8\n");
  TestProgram test;
  const fs::path here = fs::current_path();
  const std::string inside = (here / "pasta b").string();
  const std::string absolute = (here / "rc.tab").string();
  ScaleTexts edits;
  // Names as written in the log; the current folder is left as it is.
  test.log.lines.clear();
  ASSERT_TRUE(plotTables(test->plot, test->log, {"so_aqui.tab 1 2", absolute + " 1 3"}, false,
                         edits, inside));
  EXPECT_EQ(fs::current_path(), here);
  // Two request lines come first, so entry 2 is the start of reading the first table.
  EXPECT_EQ(test.log.lines[2], "Lendo arquivo so_aqui.tab");
  EXPECT_EQ(test->plot.curves[1].pointCount, 2);
  EXPECT_EQ(test->plot.curves[1].openedPath, inside + "/so_aqui.tab");
  EXPECT_EQ(test->plot.curves[2].openedPath, absolute);
  EXPECT_EQ(test->plot.curves[2].pointCount, 2);

  // A relative folder is taken from the current one; a folder's own slash is not doubled.
  EXPECT_TRUE(plotTables(test->plot, test->log, {"so_aqui.tab 1 2"}, false, edits, "pasta b/"));
  // The path is kept as joined, still relative, so it has a meaning only while the current
  // directory stays the same.
  EXPECT_EQ(test->plot.curves[1].openedPath, "pasta b/so_aqui.tab");
  // Without a folder, the current one, as before.
  EXPECT_FALSE(plotTables(test->plot, test->log, {"so_aqui.tab 1 2"}, false, edits));
  EXPECT_EQ(test.log.lines.back(), "Arquivo 1 não encontrado: so_aqui.tab");
  EXPECT_EQ(tablePath("", "x.tab"), "x.tab");
  // An absolute name wins over the folder. In the next check the leading space belongs to the
  // name, which therefore does not start with a slash and counts as relative.
  EXPECT_EQ(tablePath("/a", "/b/x.tab"), "/b/x.tab");
  EXPECT_EQ(tablePath("/a", " x.tab"), "/a/ x.tab");
}

TEST(PlotList, ShowsTableComparesFiles) {
  PlotFolder folder;
  folder.write("sub/so_aqui.tab", "t v\n0 7\n1 8\n");
  folder.write("sub/rc.tab", "t v\n0 7\n");
  TestProgram test;
  const fs::path here = fs::current_path();
  ScaleTexts edits;
  EXPECT_FALSE(plotShowsTable(test->plot, "rc.tab"));
  ASSERT_TRUE(plotTables(test->plot, test->log, {"rc.tab 1 2", "so_aqui.tab 1 2"}, false, edits,
                         "sub/../sub"));
  EXPECT_TRUE(plotShowsTable(test->plot, (here / "sub/so_aqui.tab").string()));
  EXPECT_TRUE(plotShowsTable(test->plot, "sub/so_aqui.tab"));
  EXPECT_TRUE(plotShowsTable(test->plot, "./sub/../sub/rc.tab"));
  EXPECT_FALSE(plotShowsTable(test->plot, "rc.tab"));
  EXPECT_FALSE(plotShowsTable(test->plot, "sub/outra.tab"));
  // A Plotar that stopped shows nothing.
  EXPECT_FALSE(
      plotTables(test->plot, test->log, {"so_aqui.tab 1 2", "nada.tab 1 2"}, false, edits, "sub"));
  EXPECT_FALSE(plotShowsTable(test->plot, "sub/so_aqui.tab"));
}

TEST(PlotList, OverlongLinesAreCutAndPassedOver) {
  PlotFolder folder;
  // A last row of 5000 characters: every field counts, but only those within its first 1999
  // characters can be read; the one that the limit cuts is not among them, nor read as another
  // line.
  folder.write("larga.tab", "a b c\n3 4 9\n1 2 " + std::string(5000, '0') + " 8 9\n");
  TestProgram test;
  PlotResult result = plot(test, {"larga.tab 1 2"});
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.log.back(), "A tabela 1, larga.tab, tem 2 linhas e 5 colunas");
  EXPECT_EQ(test->plot.curves[1].x[2], 1.0);
  result = plot(test, {"larga.tab 1 3"});
  // Column 3 exists in the count, so this is not "Coluna 3 não encontrada", which would stop
  // Plotar. The field is merely unreadable, which drops the row and leaves the row 3 4 9.
  EXPECT_EQ(result.log[result.log.size() - 2], "Linha 2 ignorada");
  EXPECT_EQ(result.log.back(), "A tabela 1, larga.tab, tem 1 linhas e 5 colunas");

  // A list line beyond 1999 characters is cut there; the name part is still read.
  std::string line = "constant.tab 1 2" + std::string(3000, ' ') + "resto";
  result = plot(test, {line});
  EXPECT_TRUE(result.shown);

  // A name part longer than 100 characters, before or after the dot, is no request.
  const std::string longPart(101, 'n');
  for (const std::string& bad : {longPart + ".tab 1 2", "n." + longPart + " 1 2"}) {
    result = plot(test, {bad});
    EXPECT_EQ(result.log.front(), "Comando ignorado:[" + bad + "]");
  }
  // 100 characters before the dot and 99 after it still pass. No such file exists, so acceptance
  // shows in the "Lendo arquivo" line and not in `shown`.
  result = plot(test, {std::string(100, 'n') + "." + std::string(99, 't') + " 1 2"});
  EXPECT_EQ(result.log[1], "Lendo arquivo " + std::string(100, 'n') + "." + std::string(99, 't'));
}

// Fields are counted over the whole line, beyond the 1999 characters that are kept of it, so a
// 1001st field stops Plotar in a header or a data row, short fields or long.
TEST(PlotList, MoreThanAThousandColumnsStopPlotar) {
  // Joins `count` copies of a field with single spaces and none at the end, so the length is count
  // * (field length + 1) - 1.
  auto fields = [](int count, const std::string& field) {
    std::string line;
    for (int i = 0; i < count; ++i) line += (i ? " " : "") + field;
    return line;
  };
  // 1000 one-letter fields take 1999 characters and fit exactly into what is kept. The 1001st ends
  // at character 2001, so counting in the kept text alone would miss it.
  const std::string header1000 = fields(1000, "c"), row1000 = fields(1000, "1");
  struct Case {
    const char* name;
    std::string table;
    std::string lastLine;
  };
  const Case cases[] = {
      {"1001 short header fields", fields(1001, "c") + "\n1 2\n", "Mais de 1000 colunas?!"},
      {"1001 long header fields", fields(1001, "coluna") + "\n1 2\n", "Mais de 1000 colunas?!"},
      {"1001 short fields in a row", header1000 + "\n" + row1000 + "\n" + fields(1001, "1") + "\n",
       "Mais de 1000 colunas?!"},
      {"1001 long fields in a row", "t v\n" + fields(1001, "0.123456789") + "\n",
       "Mais de 1000 colunas?!"},
      {"1000 fields fit exactly", header1000 + "\n" + row1000 + "\n",
       "A tabela 1, wide.tab, tem 1 linhas e 1000 colunas"},
      {"1000 long fields", "t v\n" + fields(1000, "0.123456789") + "\n",
       "A tabela 1, wide.tab, tem 1 linhas e 1000 colunas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFolder folder;
    folder.write("wide.tab", c.table);
    TestProgram test;
    PlotResult result = plot(test, {"wide.tab 1 2"});
    EXPECT_EQ(result.log.back(), c.lastLine);
    // Too many columns stop Plotar, so the expected last line also decides `shown`: true for the
    // two tables of 1000 fields, false for the others.
    EXPECT_EQ(result.shown, c.lastLine != "Mais de 1000 colunas?!");
  }
}

// The given scales are typed numbers; an edit that holds no number leaves its bound as computed
// (0 and 1e-07 for X, 0 and 0.05 for Y) and says so, a blank one silently.
TEST(PlotList, GivenScales) {
  PlotFolder folder;
  // `expected` is the window after the edits are applied to the bounds of rc.tab. A trailing
  // letter scales the number: "10n" is 10 * 1e-9 = 1e-8, and "1k" is 1000.
  struct Case {
    ScaleTexts given;
    PlotWindow expected;
    std::vector<std::string> notes;  // the log lines about the edits
  } cases[] = {
      {{"-2", "7", "-0.5", "0.5"}, {-2, 7, -0.5, 0.5}, {}},
      {{"abc", " 7", "1e-3x", "9"},
       {0, 7, 0, 9},
       {"Escala Xmin ignorada: abc não é um número",
        "Escala Ymin ignorada: 1e-3x não é um número"}},
      {{"10n", "0,5", "-1m", "1k"},
       {1e-8, 1e-7, -1e-3, 1000},
       {"Escala Xmax ignorada: 0,5 não é um número"}},
      {{"", "1", "0", "2M"},
       {0, 1, 0, 2e-3},
       {"Aviso: 2M lido como 0.002 (M é mili; para mega escreva MEG)"}},
      {{"3", "3", "0", "2"}, {2, 3, 0, 2}, {}},  // equal bounds widened one unit below
      {{"0", "1", "-4", "-4"}, {0, 1, -5, -4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.xMin + " " + c.given.xMax + " " + c.given.yMin + " " + c.given.yMax);
    TestProgram test;
    PlotResult result = plot(test, {"rc.tab 1 3"}, true, c.given);
    EXPECT_TRUE(result.shown);
    const PlotWindow& w = test->plot.plotWindow;
    // Exact comparison: a scaled text such as "10n" must come out as the same double as the
    // literal 1e-8.
    EXPECT_EQ(w.xMin, c.expected.xMin);
    EXPECT_EQ(w.xMax, c.expected.xMax);
    EXPECT_EQ(w.yMin, c.expected.yMin);
    EXPECT_EQ(w.yMax, c.expected.yMax);
    EXPECT_EQ(result.edits.xMin, c.given.xMin);  // the edits are left as typed
    EXPECT_EQ(result.edits.yMax, c.given.yMax);
    std::vector<std::string> notes;
    // Keeps just the messages about the edits, in log order, so the request and reading lines need
    // not be repeated in each case.
    for (const std::string& line : result.log)
      if (line.rfind("Escala ", 0) == 0 || line.rfind("Aviso: ", 0) == 0) notes.push_back(line);
    EXPECT_EQ(notes, c.notes);
  }
}

// The y ranges are 0..0.05, 4..5 and 10..30, which join to 0..30. The upper x bound comes from
// gaps.tab, whose x ends at 3.
TEST(PlotList, WindowSpansAllCurves) {
  PlotFolder folder;
  TestProgram test;
  PlotResult result = plot(test, {"rc.tab 1 3", "constant.tab 1 2", "gaps.tab 1 2"});
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.edits.xMin, "0");
  EXPECT_EQ(result.edits.xMax, "3");
  EXPECT_EQ(result.edits.yMin, "0");
  EXPECT_EQ(result.edits.yMax, "30");
  // The constant value 5 is widened to 4..5 in the curve's own bounds, not just in the window.
  EXPECT_EQ(test->plot.curves[2].yMin, 4.0);
  EXPECT_EQ(test->plot.curves[2].yMax, 5.0);
}

// The first Plotar sets graphReady, so the false below can only come from the second one clearing
// it. rc.tab loads again before nada.tab stops the run, yet its bounds are not written to the
// edits.
TEST(PlotList, StoppedPlotarClearsReadyAndKeepsEdits) {
  PlotFolder folder;
  TestProgram test;
  // Letters cannot be mistaken for computed bounds, so finding them afterwards proves that the
  // texts were left alone.
  ScaleTexts edits{"a", "b", "c", "d"};
  ASSERT_TRUE(plot(test, {"rc.tab 1 3"}).shown);
  PlotResult result = plot(test, {"rc.tab 1 3", "nada.tab 1 2"}, false, edits);
  EXPECT_FALSE(result.shown);
  EXPECT_FALSE(test->plot.graphReady);
  EXPECT_EQ(result.edits.xMin, "a");
  EXPECT_EQ(result.edits.yMax, "d");
}

// A line end closes a line and does not open another: "a\n" is one line, while "a\n\n" is "a" and
// an empty one. A carriage return before the line feed is dropped.
TEST(PlotList, LinesAsTheListCountsThem) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(listLinesOf(""), Lines{});
  EXPECT_EQ(listLinesOf("a"), Lines{"a"});
  EXPECT_EQ(listLinesOf("a\n"), Lines{"a"});
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // further macro arguments.
  EXPECT_EQ(listLinesOf("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(listLinesOf("a\n\n"), (Lines{"a", ""}));
  EXPECT_EQ(listLinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
}

}  // namespace
