// Writing and reading the cells, quoted where they must be.
#include "report/report_csv.h"

#include <algorithm>

// Writes the class report's rows as CSV text and reads such text back. reportCsv lays out the
// fixed columns, one difference column per compared variable and the settings, while cell guards
// and quotes what needs it. readReportCsv goes the other way: it finds the dialect from the
// header, lets records split the text, checks the header, then rebuilds the rows. The settings are
// repeated in each row, and this comparison is how the reader refuses a table whose rows disagree
// about them. Numbers are held with a decimal point in memory, whichever dialect the text uses.
bool operator==(const ReportSettings& a, const ReportSettings& b) {
  return a.reference == b.reference && a.variables == b.variables && a.tolerance == b.tolerance &&
         a.compared == b.compared;
}

namespace {

// The order is shared: reportCsv lists a row's cells in it and readReportCsv takes them back by
// index 0 to 5. The first name also serves to recognise a table and its separator.
const std::vector<std::string> leading = {
    "netlist", "situação", "erros e avisos", "maior diferença (%)", "resultado", "tempo (s)"};
// The reader takes these three from the end of a row, with the literal offsets 3, 2 and 1, so a
// column added here needs those changed too.
const std::vector<std::string> trailing = {"gabarito", "variáveis", "tolerância (%)"};
constexpr std::string_view differencePrefix = "diferença em ", differenceSuffix = " (%)";

std::string cell(const std::string& given, char separator) {
  // A spreadsheet would take a cell that begins so for a formula: an apostrophe before it keeps
  // it a text (and one before a text that begins with an apostrophe, so that reading undoes it).
  const std::string text =
      !given.empty() && std::string_view("=+-@'").find(given[0]) != std::string_view::npos
          ? "'" + given
          : given;
  // Runs on the guarded text, so the apostrophe ends up inside the quotes: with a semicolon as
  // separator, =1;2 is written as "'=1;2".
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted cell is doubled, which records turns back into one.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string number(std::string text, CsvDialect dialect) {
  // The semicolon separates in this dialect, so the comma put here does not force quotes around
  // the number.
  if (dialect == CsvDialect::decimalComma) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

void appendLine(std::string& out, const std::vector<std::string>& cells, char separator) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += separator;
    out += cell(cells[i], separator);
  }
  out += "\r\n";
}

// A cell's text without the apostrophe that cell() put before it.
std::string unguarded(std::string text) {
  // Takes off one apostrophe at most: a text that began with one was written with two and gets its
  // own back.
  if (!text.empty() && text[0] == '\'') text.erase(0, 1);
  return text;
}

// The text's records: fields split at the separator, quotes undone, ended by CR LF or LF.
bool records(std::string_view text, char separator, std::vector<std::vector<std::string>>& out,
             std::string& why) {
  std::vector<std::string> record;
  std::string field;
  // quoted holds while inside the quotes; fieldQuoted stays set until the field ends, so that text
  // after the closing quote is noticed and an empty quoted field still counts as a field.
  bool quoted = false, fieldQuoted = false;
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line breaks inside quotes belong to the field but are still counted, so that error
        // messages name the line of the text.
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && field.empty() && !fieldQuoted) {
      quoted = fieldQuoted = true;
    } else if (c == separator) {
      record.push_back(unguarded(std::move(field)));
      // The field was moved from, so it must be cleared before it is used again.
      field.clear();
      fieldQuoted = false;
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      // Steps over the CR, so that the loop goes on after the LF. A CR without an LF does not end
      // a record.
      if (c == '\r') ++i;
      record.push_back(unguarded(std::move(field)));
      field.clear();
      fieldQuoted = false;
      out.push_back(std::move(record));
      record.clear();
      ++line;
    } else if (fieldQuoted) {
      why = "linha " + std::to_string(line) + ": texto depois das aspas de um campo";
      return false;
    } else {
      field += c;
    }
  }
  if (quoted) {
    why = "linha " + std::to_string(line) + ": aspas sem fim";
    return false;
  }
  // Takes in a last record without a line end. After a final line end these three are empty or
  // false, and no blank record is added.
  if (!field.empty() || !record.empty() || fieldQuoted) {
    record.push_back(unguarded(std::move(field)));
    out.push_back(std::move(record));
  }
  return true;
}

std::string pointNumber(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

}  // namespace

std::string reportCsv(const std::vector<ReportRow>& rows, const ReportSettings& settings,
                      CsvDialect dialect) {
  const char separator = dialect == CsvDialect::decimalComma ? ';' : ',';
  std::vector<std::string> header = leading;
  for (const std::string& name : settings.compared)
    header.push_back(std::string(differencePrefix) + name + std::string(differenceSuffix));
  header.insert(header.end(), trailing.begin(), trailing.end());
  std::string out;
  appendLine(out, header, separator);
  for (const ReportRow& row : rows) {
    std::vector<std::string> cells = {row.netlist,  row.situation,
                                      row.messages, number(row.largest, dialect),
                                      row.verdict,  number(row.seconds, dialect)};
    for (const std::string& difference : row.differences)
      cells.push_back(number(difference, dialect));
    // Repeating the settings in each row lets a table be checked and joined without any other
    // file.
    cells.push_back(settings.reference);
    cells.push_back(settings.variables);
    cells.push_back(number(settings.tolerance, dialect));
    appendLine(out, cells, separator);
  }
  return out;
}

bool readReportCsv(std::string_view text, std::vector<ReportRow>& rows, ReportSettings& settings,
                   std::string& why) {
  // A UTF-8 byte order mark would keep the first cell from matching "netlist".
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The first header cell names the dialect by the character after it.
  const std::string_view first = leading[0];
  // The size test also protects the index after it: a text that is just "netlist" has no separator
  // to look at.
  if (text.substr(0, first.size()) != first || text.size() == first.size() ||
      (text[first.size()] != ',' && text[first.size()] != ';')) {
    why = "não é uma tabela de relatório de turma (a primeira coluna não é netlist)";
    return false;
  }
  const char separator = text[first.size()];
  std::vector<std::vector<std::string>> table;
  if (!records(text, separator, table, why)) return false;
  // There is a first record: the text begins with "netlist", so records has found at least one
  // field.
  const std::vector<std::string>& header = table[0];
  const size_t fixed = leading.size() + trailing.size();
  // The size is tested first, which keeps the ranges compared after it inside the header.
  bool headerRight = header.size() >= fixed &&
                     std::equal(leading.begin(), leading.end(), header.begin()) &&
                     std::equal(trailing.begin(), trailing.end(), header.end() - 3);
  std::vector<std::string> compared;
  // With 10 columns only index 6 is visited: six stand before it and three after. The loop ends at
  // the first name that does not fit.
  for (size_t i = leading.size(); headerRight && i + trailing.size() < header.size(); ++i) {
    const std::string& name = header[i];
    // Strictly longer than prefix and suffix together, so the variable's name is not empty and the
    // subtraction below cannot wrap round.
    headerRight = name.size() > differencePrefix.size() + differenceSuffix.size() &&
                  name.compare(0, differencePrefix.size(), differencePrefix) == 0 &&
                  name.compare(name.size() - differenceSuffix.size(), differenceSuffix.size(),
                               differenceSuffix) == 0;
    if (headerRight)
      compared.push_back(
          name.substr(differencePrefix.size(),
                      name.size() - differencePrefix.size() - differenceSuffix.size()));
  }
  if (!headerRight) {
    why = "linha 1: o cabeçalho não é o de um relatório de turma";
    return false;
  }
  const bool comma = separator == ';';
  const auto numeric = [&](const std::string& cell) { return comma ? pointNumber(cell) : cell; };
  // Set from the header, so a table without rows still gives its compared variables.
  settings.compared = compared;
  for (size_t r = 1; r < table.size(); ++r) {
    const std::vector<std::string>& cells = table[r];
    // An equal number of columns is what makes the indices below valid, from the front and from
    // the end.
    if (cells.size() != header.size()) {
      why = "linha " + std::to_string(r + 1) + ": " + std::to_string(cells.size()) +
            " colunas, o cabeçalho tem " + std::to_string(header.size());
      return false;
    }
    ReportSettings own{cells[cells.size() - 3], cells[cells.size() - 2],
                       numeric(cells[cells.size() - 1]), compared};
    // The first row sets what the later ones must match; the tolerance is compared after its comma
    // has become a point.
    if (r == 1) {
      settings = own;
    } else if (!(own == settings)) {
      why = "linha " + std::to_string(r + 1) +
            ": outro gabarito, outras variáveis ou outra "
            "tolerância que as das linhas de cima";
      return false;
    }
    ReportRow row{cells[0], cells[1], cells[2], numeric(cells[3]), cells[4], numeric(cells[5]), {}};
    for (size_t i = leading.size(); i + trailing.size() < cells.size(); ++i)
      row.differences.push_back(numeric(cells[i]));
    // Rows are appended to what the caller's vector already holds, and those read before a bad row
    // stay in it when the call fails.
    rows.push_back(std::move(row));
  }
  return true;
}
