// Fast fuzz target: Exportar dados... over any curves (plot/export.h). The input is laid out as
//   flags (a byte: bit 0 graphReady, bit 1 the decimal-comma dialect), the curve count (a byte:
//   0..4), then per curve: hidden (a byte, odd hides it), the X and Y column names (up to 19
//   bytes each, any bytes: separators, quotes, line ends, a NUL that ends the name), the point
//   count (a byte: 0..31, empty curves included) and its points (FuzzBytes::number each:
//   infinities and NaN included);
// the curves are those of a curve store kept for the whole process.
//
// The CSV is read back by a reader of its own kept here (RFC 4180: quoted fields, doubled quotes,
// CR LF records) and checked: a table only when something is plotted; one record more than the
// longest shown curve has points; two fields per shown curve in every record; the header names
// each "<k>: <name>"; a cell is empty exactly past its curve's end, and else reads back as the
// value to ten digits (infinities and NaN as such; a value that ten digits round past the largest
// double as an infinity).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plot/export.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using Record = std::vector<std::string>;

// The records of a CSV text; false when it is not CSV of CR LF records: a quote inside an
// unquoted field, text after a closing quote, a bare CR or LF outside quotes, an unclosed quote
// or a last record without its line end.
FUZZ_UNTRACED bool readCsv(const std::string& text, char separator, std::vector<Record>* records) {
  Record record;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      if (!field.empty()) return false;
      for (++i;; ++i) {
        if (i >= text.size()) return false;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += text[i];
      }
      if (i < text.size() && text[i] != separator && text[i] != '\r') return false;
      continue;
    }
    if (text[i] == separator) {
      record.push_back(field);
      field.clear();
      ++i;
    } else if (text[i] == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      record.push_back(field);
      field.clear();
      records->push_back(record);
      record.clear();
      i += 2;
    } else if (text[i] == '\n') {
      return false;
    } else {
      field += text[i++];
    }
  }
  return record.empty() && field.empty();
}

// A cell read back: the value written to ten significant digits.
FUZZ_UNTRACED bool readsBack(std::string cell, double value, CsvDialect dialect) {
  if (dialect == CsvDialect::decimalComma) {
    if (cell.find('.') != std::string::npos) return false;
    for (char& c : cell)
      if (c == ',') c = '.';
  }
  char* end = nullptr;
  const double read = strtod(cell.c_str(), &end);
  if (cell.empty() || *end != '\0') return false;
  if (std::isnan(value)) return std::isnan(read);
  if (std::isinf(value)) return read == value;
  // Ten digits of a value next to the largest double round beyond it.
  if (std::isinf(read))
    return std::signbit(read) == std::signbit(value) && std::fabs(value) > 1.7976931e308;
  // Below the normal range a double holds fewer digits than were written.
  return std::fabs(read - value) <= 1e-9 * std::fabs(value) + 1e-320;
}

}  // namespace

TRANZEL_FUZZ_TARGET(csv_export) {
  PlotState& plot = keptTables<PlotState>();
  GraphState& graph = keptTables<GraphState>();
  FuzzBytes input(data, size);

  const uint8_t flags = input.byte();
  plot.graphReady = flags & 1;
  const CsvDialect dialect = flags & 2 ? CsvDialect::decimalComma : CsvDialect::decimalPoint;
  const char separator = dialect == CsvDialect::decimalComma ? ';' : ',';
  plot.curveCount = input.byte() % 5;
  std::vector<int> shown;
  int rows = 0;
  for (int k = 1; k <= plot.curveCount; ++k) {
    Curve& c = plot.curves[k];
    graph.hidden[k] = input.byte() & 1;
    for (char* name : {c.xName, c.yName}) {
      const std::string text = input.text(columnNameSize - 1);
      memset(name, 0, columnNameSize);
      memcpy(name, text.data(), text.size());
    }
    resizePoints(c, input.byte() % 32);
    for (int i = 1; i <= c.pointCount; ++i) {
      c.x[i] = input.number();
      c.y[i] = input.number();
    }
    if (graph.hidden[k]) continue;
    shown.push_back(k);
    rows = std::max(rows, c.pointCount);
  }

  const std::string csv = curvesCsv(plot, graph, dialect);
  if (!plot.graphReady) {
    fuzzCheck(csv.empty(), "nada a exportar sem gráfico");
    return;
  }
  std::vector<Record> records;
  fuzzCheck(readCsv(csv, separator, &records), "um CSV de registros terminados por CR LF");
  fuzzCheck(records.size() == static_cast<size_t>(rows) + 1, "o cabeçalho e uma linha por ponto");
  const size_t fields = shown.empty() ? 1 : 2 * shown.size();  // an empty record is one field
  for (const Record& record : records)
    fuzzCheck(record.size() == fields, "duas colunas por curva em cada registro");
  if (records.size() != static_cast<size_t>(rows) + 1) return;
  for (const Record& record : records)
    if (record.size() != fields) return;

  for (size_t j = 0; j < shown.size(); ++j) {
    const Curve& c = plot.curves[shown[j]];
    const std::string k = std::to_string(shown[j]) + ": ";
    fuzzCheck(records[0][2 * j] == k + c.xName && records[0][2 * j + 1] == k + c.yName,
              "os nomes das colunas");
    for (int i = 1; i <= rows; ++i) {
      const std::string& x = records[i][2 * j];
      const std::string& y = records[i][2 * j + 1];
      if (i > c.pointCount)
        fuzzCheck(x.empty() && y.empty(), "células vazias depois do fim da curva");
      else
        fuzzCheck(readsBack(x, c.x[i], dialect) && readsBack(y, c.y[i], dialect),
                  "os valores lidos de volta");
    }
  }
}
