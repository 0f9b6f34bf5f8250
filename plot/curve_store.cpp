// Plotar: the table list, the loading of each requested table and the plot window.
#include "plot/curve_store.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/text_scanner.h"
#include "base/typed_number.h"
#include "base/utf8.h"
#include "plot/plot_state.h"
#include "plot/table_file.h"
#include "plot/table_loading.h"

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

// Whether two names of tables are one file: the same file on disk, or, when either cannot be
// found, the same name.
bool sameTable(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Loads every requested curve, each table read once for all the curves that name it, and tells
// each curve's lines in the order of the curves. False when the command is to stop.
bool loadCurves(PlotState& plot, Log& log, const std::string& folder, LoadingProgress* progress) {
  std::array<CurveLoad, maxCurves + 1> loads;
  std::array<bool, maxCurves + 1> loaded{};
  std::array<std::string, maxCurves + 1> paths;
  for (int k = 1; k <= plot.curveCount; ++k) {
    loads[k].k = k;
    loads[k].curve = &plot.curves[k];
    paths[k] = tablePath(folder, plot.curves[k].fileName);
  }
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (!loaded[k]) {
      std::vector<CurveLoad*> group;
      for (int j = k; j <= plot.curveCount; ++j) {
        if (loaded[j] || !sameTable(paths[k], paths[j])) continue;
        group.push_back(&loads[j]);
        loaded[j] = true;
      }
      loadTable(paths[k], group, progress);
    }
    loads[k].lines.tellTo(log);
    if (loads[k].stopped) return false;
    if (progress && progress->cancelled) return false;
  }
  return true;
}

}  // namespace

bool plotTables(PlotState& plot, Log& log, const std::vector<std::string>& listLines,
                bool useGivenScales, ScaleTexts& scaleEdits, const std::string& tableFolder,
                LoadingProgress* progress) {
  plot.graphReady = false;
  plot.curveCount = 0;
  if (!readList(plot, log, listLines)) return false;
  if (!loadCurves(plot, log, tableFolder, progress)) return false;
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
