// Plotar: the table list, the loading of each requested table and the plot window.
#include "plot/curve_store.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/regular_file.h"
#include "base/text_scanner.h"
#include "base/typed_number.h"
#include "base/utf8.h"
#include "base/write_lock.h"
#include "plot/plot_state.h"
#include "plot/table_file.h"

namespace {

constexpr int namePartLength = 100;  // each of the two parts of a file name
constexpr int listLineLength = 1999;
constexpr CharacterSet namePartCharacters("^.\n");

// Parses a curve request "name.ext xColumn yColumn" into the curve's request fields. A name part
// longer than its 100 characters is no request: cut, it would name another file.
bool parseRequest(std::string_view line, Curve& curve) {
  size_t dot = line.find('.');
  if (dot == std::string::npos || dot > namePartLength) return false;
  size_t wordEnd = dot;
  while (wordEnd < line.size() && !isspace(static_cast<unsigned char>(line[wordEnd]))) ++wordEnd;
  if (wordEnd - dot > namePartLength) return false;

  char first[namePartLength + 1], second[namePartLength + 1];
  int xColumn = 0, yColumn = 0;
  TextScanner request{std::string(line)};
  const int count = Fields(request)
                        .run(first, namePartCharacters)
                        .word(second)
                        .integer(xColumn)
                        .integer(yColumn)
                        .count();
  if (count != 4) return false;
  snprintf(curve.fileName, sizeof curve.fileName, "%s%s", first, second);
  curve.xColumn = xColumn;
  curve.yColumn = yColumn;
  return true;
}

// Fills the requests of the curve store from the list. False when the command is to stop.
bool readList(PlotState& plot, Log& log, const std::vector<std::string>& listLines) {
  for (const std::string& whole : listLines) {
    // A longer line keeps its first characters; the rest is passed over.
    char cut[listLineLength + 1];
    copyCut(cut, sizeof cut, whole.data(), static_cast<int>(whole.size()));
    const std::string_view line(cut);
    if (!line.empty() && line[0] == '*') continue;
    if (plot.curveCount == maxCurves) {
      logLine(log, "Excedido o número máximo de curvas: %d", maxCurves);
      return false;
    }
    int n = plot.curveCount + 1;
    Curve& curve = plot.curves[n];
    if (!parseRequest(line, curve)) {
      logLine(log, "Comando ignorado:[%s]", cut);
      continue;
    }
    logLine(log, "Tabela %d: Arquivo: %s; Col1: %d; Col2: %d", n, curve.fileName, curve.xColumn,
            curve.yColumn);
    plot.curveCount = n;
  }
  return true;
}

// Reads the column names from the header; passedOver counts the fields beyond the kept line, which
// have no names here. False after "Mais de 1000 colunas?!".
bool readHeader(Log& log, Curve& curve, const char* line, int length, int passedOver) {
  curve.xName[0] = curve.yName[0] = '\0';
  curve.resultHeader = false;
  FieldCursor fields(line, length);
  const char* start;
  int size;
  int count = 0;
  while (fields.next(&start, &size)) {
    ++count;
    if (count == 1) curve.resultHeader = size == 1 && start[0] == 't';
    if (count == curve.xColumn) copyCut(curve.xName, columnNameSize, start, size);
    if (count == curve.yColumn) copyCut(curve.yName, columnNameSize, start, size);
  }
  if (count + passedOver > maxColumns) {
    logLine(log, "Mais de 1000 colunas?!");
    return false;
  }
  curve.columnCount = count + passedOver;
  return true;
}

enum class RowResult { accepted, skipped, stop };

// The lines of one table that are not points: each of the first few is told by its number, the
// rest are only counted, so that a table of text does not flood the log.
class IgnoredLines {
 public:
  IgnoredLines(Log& log, int k, const Curve& curve) : log(log), k(k), curve(curve) {}
  void add(int r) {
    if (++count <= toldLines) logLine(log, "Linha %d ignorada", r);
  }
  // The count of those not told, once, when the reading of the table ends.
  void tellTheRest() {
    if (count > toldLines)
      logLine(log, "Mais %d linhas ignoradas na tabela %d, %s", count - toldLines, k,
              curve.fileName);
    count = 0;
  }

 private:
  static constexpr int toldLines = 20;
  Log& log;
  const int k;
  const Curve& curve;
  int count = 0;
};

// Reads one non-empty line after the header as point r = pointCount + 1. The fields beyond the
// kept line (passedOver of them) count, but hold no value that can be read.
RowResult readRow(Log& log, int k, Curve& curve, const char* line, int length, int passedOver,
                  IgnoredLines& ignored) {
  const int r = curve.pointCount + 1;
  FieldCursor fields(line, length);
  const char* start;
  int size;
  double first;
  if (!fields.next(&start, &size) || !readField(start, size, &first)) {
    curve.columnCount = 1;
    ignored.add(r);
    return RowResult::skipped;
  }
  bool xNumber = false, yNumber = false;
  double x = 0, y = 0;
  int count = 0;
  do {
    ++count;
    if (count == curve.xColumn) xNumber = readField(start, size, &x);
    if (count == curve.yColumn) yNumber = readField(start, size, &y);
  } while (fields.next(&start, &size));
  count += passedOver;
  if (count > maxColumns) {
    ignored.tellTheRest();
    logLine(log, "Mais de 1000 colunas?!");
    return RowResult::stop;
  }
  curve.columnCount = count;
  const bool xFound = curve.xColumn >= 1 && curve.xColumn <= count;
  const bool yFound = curve.yColumn >= 1 && curve.yColumn <= count;

  if (!xFound || !yFound) ignored.tellTheRest();
  for (const int column : {curve.xColumn, curve.yColumn}) {
    if (column < 1 || column > count)
      logLine(log, "Coluna %d não encontrada na linha %d da tabela %d %s", column, r, k,
              curve.fileName);
  }
  if (!xFound || !yFound) return RowResult::stop;
  // A chosen field that holds no number gives no point rather than an unknown one.
  if (!xNumber || !yNumber) {
    ignored.add(r);
    return RowResult::skipped;
  }
  curve.x.push_back(x);
  curve.y.push_back(y);
  curve.pointCount = r;
  return RowResult::accepted;
}

// After the last point the store can hold: whether a data row (a line whose first field is a
// number) is left unread. Other lines would have been skipped anyway, and are not examined. A
// last line without its line end counts unless the table is growing.
bool rowFollows(FILE* file, bool growing) {
  char line[tableLineSize];
  int passedOver, length;
  bool ended;
  while ((length = readTableLine(file, line, &passedOver, &ended)) >= 0 && (ended || !growing)) {
    FieldCursor fields(line, length);
    const char* start;
    int size;
    double value;
    if (fields.next(&start, &size) && readField(start, size, &value)) return true;
  }
  return false;
}

// Reads the table of curve k into its points. False when the command is to stop.
bool loadCurve(Log& log, int k, Curve& curve, const std::string& folder) {
  // The points of the last Plotar go: the columns grow again with the rows of this one.
  std::vector<double>(1).swap(curve.x);
  std::vector<double>(1).swap(curve.y);
  curve.pointCount = 0;
  curve.columnCount = 0;
  curve.xName[0] = curve.yName[0] = '\0';
  curve.resultHeader = false;
  logLine(log, "Lendo arquivo %s", curve.fileName);
  curve.openedPath = tablePath(folder, curve.fileName);
  FILE* file = openRegularFile(curve.openedPath.c_str());
  if (!file) {
    logLine(log, "Arquivo %d não encontrado: %s", k, curve.fileName);
    return false;
  }

  char line[tableLineSize];
  int passedOver;
  bool ended;
  int length = readTableLine(file, line, &passedOver, &ended);
  // An empty first line, like an empty file, holds no names and ends the reading.
  const bool headerRead = length > 0 || passedOver > 0;
  if (length < 0) length = 0;
  logLine(log, "Colunas: %s", line);
  if (!readHeader(log, curve, line, length, passedOver)) {
    fclose(file);
    return false;
  }
  logLine(log, "Tabela %d: %s x %s", k, curve.xName, curve.yName);

  // A run writing the table holds its lock: the row it is in the middle of is left for the next
  // Plotar. A finished table (one written by hand, say) may end without a line end.
  const bool growing = writeLockHeld(fileno(file));
  IgnoredLines ignored(log, k, curve);
  while (headerRead && curve.pointCount < maxPoints) {
    length = readTableLine(file, line, &passedOver, &ended);
    if (length < 0) break;
    if (!ended && (growing || writeLockHeld(fileno(file)))) break;
    if (length == 0 && passedOver == 0) continue;  // runs of line ends are passed over
    if (readRow(log, k, curve, line, length, passedOver, ignored) == RowResult::stop) {
      fclose(file);
      return false;
    }
  }
  ignored.tellTheRest();
  if (curve.pointCount == maxPoints && rowFollows(file, growing))
    logLine(log, "Número máximo de linhas, %d, atingido", maxPoints);
  fclose(file);
  logLine(log, "A tabela %d, %s, tem %d linhas e %d colunas", k, curve.fileName, curve.pointCount,
          curve.columnCount);
  return true;
}

// Widens an empty range to one unit below its value.
void widen(double& minimum, double maximum) {
  if (minimum == maximum) minimum = maximum - 1;
}

// The curve's own bounds over its finite points (a value too large for a double reads as an
// infinity, which no scale can show). False, the bounds left at their starting values, when the
// curve has no finite point.
bool finiteBounds(Curve& curve) {
  curve.xMin = curve.yMin = 1e50;
  curve.xMax = curve.yMax = -1e50;
  bool any = false;
  for (int i = 1; i <= curve.pointCount; ++i) {
    const double x = curve.x[i], y = curve.y[i];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!any) {
      // The first point starts the bounds: data beyond the starting values still bounds them.
      curve.xMin = curve.xMax = x;
      curve.yMin = curve.yMax = y;
      any = true;
    }
    if (x < curve.xMin) curve.xMin = x;
    if (x > curve.xMax) curve.xMax = x;
    if (y < curve.yMin) curve.yMin = y;
    if (y > curve.yMax) curve.yMax = y;
  }
  return any;
}

void computeBounds(PlotState& plot, Log& log, bool useGivenScales, ScaleTexts& edits) {
  PlotWindow& window = plot.plotWindow;
  window = {1e50, -1e50, 1e50, -1e50};
  bool windowStarted = false;
  for (int k = 1; k <= plot.curveCount; ++k) {
    Curve& curve = plot.curves[k];
    const bool finite = finiteBounds(curve);
    if (!finite && curve.pointCount > 0)
      logLine(log, "A curva %d não tem nenhum ponto finito: fica fora do gráfico", k);
    widen(curve.xMin, curve.xMax);
    widen(curve.yMin, curve.yMax);
    if (!finite) continue;
    if (!windowStarted) {
      window = {curve.xMin, curve.xMax, curve.yMin, curve.yMax};
      windowStarted = true;
    }
    if (curve.xMin < window.xMin) window.xMin = curve.xMin;
    if (curve.xMax > window.xMax) window.xMax = curve.xMax;
    if (curve.yMin < window.yMin) window.yMin = curve.yMin;
    if (curve.yMax > window.yMax) window.yMax = curve.yMax;
  }
  if (plot.curveCount == 0) return;

  std::string* texts[4] = {&edits.xMin, &edits.xMax, &edits.yMin, &edits.yMax};
  double* bounds[4] = {&window.xMin, &window.xMax, &window.yMin, &window.yMax};
  const char* names[4] = {"Xmin", "Xmax", "Ymin", "Ymax"};
  for (int i = 0; i < 4; ++i) {
    if (useGivenScales) {
      // A typed number gives the bound; any other text but a blank one leaves it as computed,
      // and says so.
      const std::string& text = *texts[i];
      const TypedNumber read = readTypedText(text);
      const size_t start = text.find_first_not_of(" \t\n\r\v\f");
      if (read.status == TypedNumberStatus::number) {
        logNumberWarning(log, std::string_view(text).substr(start, read.length), read);
        *bounds[i] = read.value;
      } else if (start != std::string::npos) {
        const std::string quoted = text.substr(0, utf8Prefix(text, 80));
        logLine(log, "Escala %s ignorada: %s não é um número", names[i], quoted.c_str());
      }
    } else {
      char text[32];
      snprintf(text, sizeof text, "%g", *bounds[i]);
      *texts[i] = text;
    }
  }
  // Equal given bounds would make the scale infinite; they are widened as a constant column is.
  if (useGivenScales) {
    widen(window.xMin, window.xMax);
    widen(window.yMin, window.yMax);
  }
}

}  // namespace

bool plotTables(PlotState& plot, Log& log, const std::vector<std::string>& listLines,
                bool useGivenScales, ScaleTexts& scaleEdits, const std::string& tableFolder) {
  plot.graphReady = false;
  plot.curveCount = 0;
  if (!readList(plot, log, listLines)) return false;
  for (int k = 1; k <= plot.curveCount; ++k)
    if (!loadCurve(log, k, plot.curves[k], tableFolder)) return false;
  computeBounds(plot, log, useGivenScales, scaleEdits);
  if (plot.curveCount == 0) {
    logLine(log, "Nada a plotar");
    return false;
  }
  plot.graphReady = true;
  return true;
}

std::string tablePath(const std::string& folder, const std::string& name) {
  if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool plotShowsTable(const PlotState& plot, const std::string& path) {
  if (!plot.graphReady) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path wanted = fs::weakly_canonical(path, error);
  for (int k = 1; k <= plot.curveCount; ++k) {
    const std::string& opened = plot.curves[k].openedPath;
    if (opened.empty()) continue;
    if (fs::equivalent(path, opened, error)) return true;
    const fs::path other = fs::weakly_canonical(opened, error);
    if (!wanted.empty() && wanted == other) return true;
  }
  return false;
}

std::vector<std::string> listLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A carriage return and a line feed are one line end; a lone carriage return is one too.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}
