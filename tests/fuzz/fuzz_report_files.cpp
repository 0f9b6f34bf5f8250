// Fast fuzz target: the files the class report reads back (report/). The first byte chooses:
//   even: the rest is a result table, t.tab of the current directory, read by ResultReader with
//         every column chosen, as the report reads a student's table;
//   odd:  the rest is the CSV of a class report, read by readReportCsv, as --juntar reads a part.
//
// Checked on every input. The table: each row it takes has as many fields as the header (split at
// spaces here), and each value is, to the bit, what std::from_chars reads of the whole field; a
// row it refuses has a field from_chars does not read whole, another field count, or is one
// line too many. The CSV: a text it takes, written again by reportCsv in its own dialect, reads
// back as the same rows and settings.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "plot/export.h"
#include "plot/plot_state.h"
#include "report/report_csv.h"
#include "report/result_reader.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

FUZZ_UNTRACED std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end;
  }
  return fields;
}

FUZZ_UNTRACED std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

FUZZ_UNTRACED bool wholeNumber(std::string_view field, double* value) {
  const auto [last, error] = std::from_chars(field.data(), field.data() + field.size(), *value);
  return error == std::errc() && last == field.data() + field.size();
}

void checkTable(std::string_view text) {
  if (!writeFuzzFile("t.tab", text.data(), text.size())) return;
  ResultReader reader;
  if (!reader.open("t.tab")) return;
  const std::vector<std::string_view> lines = splitLines(text);
  fuzzCheck(!lines.empty() && reader.names().size() == splitFields(lines[0]).size(),
            "o cabeçalho tem os campos da primeira linha");
  std::vector<int> columns;
  for (size_t c = 0; c < reader.names().size(); ++c) columns.push_back(static_cast<int>(c));
  reader.choose(columns);
  std::vector<double> values(columns.size());
  size_t row = 1;
  while (reader.nextRow(values.data())) {
    fuzzCheck(row < lines.size(), "uma linha da tabela por linha lida");
    if (row >= lines.size()) return;
    const std::vector<std::string_view> fields = splitFields(lines[row]);
    fuzzCheck(fields.size() == values.size(), "a linha tem os campos do cabeçalho");
    for (size_t k = 0; k < fields.size() && k < values.size(); ++k) {
      double expected;
      fuzzCheck(wholeNumber(fields[k], &expected), "um campo tomado é um número inteiro");
      fuzzCheck(std::memcmp(&expected, &values[k], sizeof expected) == 0,
                "o valor é o de from_chars, bit a bit");
    }
    ++row;
  }
  if (!reader.failed()) {
    fuzzCheck(row == lines.size(), "o fim da tabela é o fim das linhas");
    return;
  }
  // The refused row is a row indeed: one of a field that is no number, or of another width, or
  // past the table's limit.
  if (row >= lines.size()) return;
  const std::vector<std::string_view> fields = splitFields(lines[row]);
  bool numbers = true;
  for (std::string_view field : fields) {
    double value;
    numbers = numbers && wholeNumber(field, &value);
  }
  fuzzCheck(!numbers || fields.size() != reader.names().size() ||
                row > static_cast<size_t>(maxPoints) || lines[row].size() > (1u << 16),
            "uma linha recusada não é linha de tabela");
}

void checkCsv(std::string_view text) {
  std::vector<ReportRow> rows;
  ReportSettings settings;
  std::string why;
  if (!readReportCsv(text, rows, settings, why)) return;
  const size_t header = text.find_first_of(",;");
  const CsvDialect dialect =
      text[header] == ';' ? CsvDialect::decimalComma : CsvDialect::decimalPoint;
  std::vector<ReportRow> again;
  ReportSettings againSettings;
  const bool read = readReportCsv(reportCsv(rows, settings, dialect), again, againSettings, why);
  fuzzCheck(read, "o CSV escrito de novo se lê");
  fuzzCheck(again.size() == rows.size(), "as mesmas linhas");
  if (!rows.empty()) fuzzCheck(againSettings == settings, "as mesmas configurações");
  for (size_t i = 0; i < rows.size() && i < again.size(); ++i) {
    const ReportRow &a = rows[i], &b = again[i];
    fuzzCheck(a.netlist == b.netlist && a.situation == b.situation && a.messages == b.messages &&
                  a.largest == b.largest && a.verdict == b.verdict && a.seconds == b.seconds &&
                  a.differences == b.differences,
              "cada linha lida de novo é a mesma");
  }
}

}  // namespace

TRANZEL_FUZZ_TARGET(report_files) {
  if (size == 0) return;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    checkTable(text);
  else
    checkCsv(text);
}
