// Fast fuzz target: one line of a table under any header, loaded by Plotar (plotTables) into a
// curve store kept for the whole process. The input is laid out as
//   X column, Y column (a byte each: -2..13, or 998..1003 from 250 up), how the row ends
//   (a byte: 0 "\n", 1 "\r\n", 2 nothing, 3 "\n\n", 4 a lone "\r"), the header, a line end
//   (a line feed or a carriage return), the row up to the next line end;
// the table t.tab of the current directory (run_fuzzer.sh runs each target in a folder of its own)
// is the header, a line feed and the row, and the list is "t.tab X Y".
//
// Checked on every input, against a second reading kept here (fields split at spaces, kept when
// they end within the line's 1999 characters, numbers through strtod): the column names, the
// point or its absence, the line's field count, the message Plotar ends with, and the plot window
// of the one point (from its finite values only). No run writes the table, so a row without a
// line end is a finished table's last row and is read.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "plot/curve_store.h"
#include "plot/plot_state.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/reference_readings.h"

namespace {

constexpr size_t keptLength = 1999;  // the characters of a table line that are read

class LastLine : public LogSink {
 public:
  void appendLine(const char* line) override { last.assign(line); }
  std::string last;
};

FUZZ_UNTRACED int columnOf(uint8_t choice) {
  return choice >= 250 ? 998 + (choice - 250) : choice % 16 - 2;
}

struct Field {
  std::string_view text;  // in the line
  bool kept;              // within the characters read; a field beyond them is counted, not read
};

FUZZ_UNTRACED std::vector<Field> fieldsOf(std::string_view line) {
  std::vector<Field> fields;
  size_t start = 0;
  while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back({line.substr(start, end - start), end <= keptLength});
    start = end;
  }
  return fields;
}

FUZZ_UNTRACED bool numberOf(const Field& field, double* value) {
  return field.kept && referenceDecimal(std::string(field.text), 0, value) > 0;
}

// What Plotar should make of the table.
struct Expected {
  bool plotted = true;
  std::string xName, yName;
  int pointCount = 0;
  double x = 0, y = 0;
  int columnCount = 0;
  std::string last;
};

FUZZ_UNTRACED std::string nameOf(const std::vector<Field>& header, int column) {
  if (column < 1 || column > static_cast<int>(header.size())) return "";
  const Field& field = header[column - 1];
  // Kept as a C string: up to a NUL the header may hold.
  return field.kept ? referenceCut(std::string(field.text), columnNameSize - 1).c_str() : "";
}

FUZZ_UNTRACED Expected expectedLoad(const std::string& headerLine, const std::string& rowLine,
                                    int xColumn, int yColumn) {
  Expected e;
  const std::vector<Field> header = fieldsOf(headerLine);
  // The names are taken as the header is walked, before its fields are counted.
  e.xName = nameOf(header, xColumn);
  e.yName = nameOf(header, yColumn);
  if (header.size() > maxColumns) {
    e.plotted = false;
    e.last = "Mais de 1000 colunas?!";
    return e;
  }
  e.columnCount = static_cast<int>(header.size());
  // An empty header ends the table; so does an empty row, which is passed over.
  if (!headerLine.empty() && !rowLine.empty()) {
    const std::vector<Field> row = fieldsOf(rowLine);
    const int count = static_cast<int>(row.size());
    double first;
    if (row.empty() || !numberOf(row[0], &first)) {
      e.columnCount = 1;
    } else if (count > maxColumns) {
      e.plotted = false;
      e.last = "Mais de 1000 colunas?!";
      return e;
    } else {
      e.columnCount = count;
      const bool xFound = xColumn >= 1 && xColumn <= count;
      const bool yFound = yColumn >= 1 && yColumn <= count;
      if (!xFound || !yFound) {
        char line[logLineSize];
        snprintf(line, sizeof line, "Coluna %d não encontrada na linha 1 da tabela 1 t.tab",
                 yFound ? xColumn : yColumn);
        e.plotted = false;
        e.last = line;
        return e;
      }
      if (numberOf(row[xColumn - 1], &e.x) && numberOf(row[yColumn - 1], &e.y)) e.pointCount = 1;
    }
  }
  char line[logLineSize];
  snprintf(line, sizeof line, "A tabela 1, t.tab, tem %d linhas e %d colunas", e.pointCount,
           e.columnCount);
  e.last = line;
  return e;
}

// The bounds of one finite value as Plotar takes them: equal bounds span one unit below.
FUZZ_UNTRACED double upperBound(double value) {
  return value;
}
FUZZ_UNTRACED double lowerBound(double value) {
  return value - 1;
}

FUZZ_UNTRACED std::string formattedBound(double bound) {
  char text[32];
  snprintf(text, sizeof text, "%g", bound);
  return text;
}

}  // namespace

TRANZEL_FUZZ_TARGET(table_line) {
  PlotState& plot = keptTables<PlotState>();
  LastLine& sink = keptTables<LastLine>();
  sink.last.clear();
  Log log{&sink};

  FuzzBytes input(data, size);
  const int xColumn = columnOf(input.byte());
  const int yColumn = columnOf(input.byte());
  static const char* const endings[] = {"\n", "\r\n", "", "\n\n", "\r"};
  const int ending = input.byte() % 5;
  const std::string rest = input.rest();
  const size_t headerEnd = rest.find_first_of("\r\n");
  const std::string header = rest.substr(0, headerEnd);
  std::string row = headerEnd == std::string::npos ? "" : rest.substr(headerEnd + 1);
  row = row.substr(0, row.find_first_of("\r\n"));
  const std::string table = header + "\n" + row + endings[ending];
  if (!writeFuzzFile("t.tab", table.data(), table.size())) return;

  char request[64];
  snprintf(request, sizeof request, "t.tab %d %d", xColumn, yColumn);
  ScaleTexts edits;
  const bool plotted = plotTables(plot, log, {request}, false, edits);

  Expected e = expectedLoad(header, row, xColumn, yColumn);
  const bool finite = e.pointCount == 1 && std::isfinite(e.x) && std::isfinite(e.y);
  if (e.plotted && e.pointCount == 1 && !finite)
    e.last = "A curva 1 não tem nenhum ponto finito: fica fora do gráfico";
  fuzzCheck(plotted == e.plotted && plot.graphReady == e.plotted, "se Plotar mostra o gráfico");
  fuzzCheck(sink.last == e.last, "a última linha do registro");
  const Curve& curve = plot.curves[1];
  fuzzCheck(curve.xName == e.xName && curve.yName == e.yName, "os nomes das colunas");
  if (!e.plotted) return;
  fuzzCheck(curve.columnCount == e.columnCount, "o número de colunas da linha");
  fuzzCheck(curve.pointCount == e.pointCount, "o ponto lido ou não");
  if (e.pointCount == 1) fuzzCheck(curve.x[1] == e.x && curve.y[1] == e.y, "os valores do ponto");

  // Column 1 of a table whose first column is f plots on a logarithmic X axis by itself, when its
  // point can stand there; its window is then a decade below the point's logarithm.
  const bool logX = finite && xColumn == 1 && e.xName == "f" && e.x > 0;
  fuzzCheck(plot.xMapping == (logX ? AxisMapping::logarithmic : AxisMapping::linear) &&
                plot.yMapping == AxisMapping::linear,
            "os eixos lineares ou logarítmicos");
  const double xAt = logX ? std::log10(e.x) : e.x;
  const PlotWindow window =
      finite ? PlotWindow{lowerBound(xAt), upperBound(xAt), lowerBound(e.y), upperBound(e.y)}
             : PlotWindow{1e50, -1e50, 1e50, -1e50};
  const PlotWindow& shown = plot.plotWindow;
  fuzzCheck(shown.xMin == window.xMin && shown.xMax == window.xMax && shown.yMin == window.yMin &&
                shown.yMax == window.yMax,
            "a janela do gráfico");
  const double xMinValue = logX ? std::pow(10.0, shown.xMin) : shown.xMin;
  fuzzCheck(edits.xMin == formattedBound(xMinValue) && edits.yMax == formattedBound(shown.yMax),
            "as escalas escritas nos campos");
}
