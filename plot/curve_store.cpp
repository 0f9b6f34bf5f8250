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

// Widens an empty range to one unit below its value (a decade on a logarithmic axis).
void widen(double& minimum, double maximum) {
  if (minimum == maximum) minimum = maximum - 1;
}

// The curve's own bounds over its finite points (a value too large for a double reads as an
// infinity, which no scale can show), and its least positive values. False, the bounds left at
// their starting values, when the curve has no finite point.
bool finiteBounds(Curve& curve) {
  curve.xMin = curve.yMin = 1e50;
  curve.xMax = curve.yMax = -1e50;
  curve.xLeastPositive = curve.yLeastPositive = INFINITY;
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
    if (x > 0 && x < curve.xLeastPositive) curve.xLeastPositive = x;
    if (y > 0 && y < curve.yLeastPositive) curve.yLeastPositive = y;
  }
  return any;
}

// The points of the curves (finite ones) that a logarithmic X or Y axis leaves out.
long long pointsOffAxis(const PlotState& plot, bool xAxis) {
  long long count = 0;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    for (int i = 1; i <= c.pointCount; ++i)
      if (std::isfinite(c.x[i]) && std::isfinite(c.y[i]) && !((xAxis ? c.x[i] : c.y[i]) > 0))
        ++count;
  }
  return count;
}

// Whether some curve has a point on a logarithmic X (or Y) axis.
bool anyPositive(const PlotState& plot, bool xAxis) {
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (std::isfinite(xAxis ? c.xLeastPositive : c.yLeastPositive)) return true;
  }
  return false;
}

// The mapping Plotar gives an axis: the one chosen, or, automatically, a logarithmic X axis when
// every curve plots column 1 of a table whose first column is f, a frequency response's.
AxisMapping chosenMapping(const PlotState& plot, AxisChoice choice, bool xAxis) {
  if (choice == AxisChoice::logarithmic) return AxisMapping::logarithmic;
  if (choice == AxisChoice::linear || !xAxis || plot.curveCount == 0) return AxisMapping::linear;
  for (int k = 1; k <= plot.curveCount; ++k) {
    const Curve& c = plot.curves[k];
    if (c.xColumn != 1 || strcmp(c.xName, "f") != 0) return AxisMapping::linear;
  }
  return AxisMapping::logarithmic;
}

void chooseMappings(PlotState& plot, Log& log, const AxisChoices& axes) {
  for (const bool xAxis : {true, false}) {
    const AxisChoice choice = xAxis ? axes.x : axes.y;
    AxisMapping mapping = chosenMapping(plot, choice, xAxis);
    const char* name = xAxis ? "X" : "Y";
    if (mapping == AxisMapping::logarithmic) {
      if (!anyPositive(plot, xAxis)) {
        // Said only to whoever asked for the logarithm: a table of f without a positive value
        // (an empty one) is simply plotted as any other.
        if (choice == AxisChoice::logarithmic)
          logLine(log, "Nenhum valor positivo no eixo %s: o eixo fica linear", name);
        mapping = AxisMapping::linear;
      } else if (const long long off = pointsOffAxis(plot, xAxis); off > 0) {
        logLine(log,
                "Eixo %s logarítmico: %lld pontos com valor nulo ou negativo ficam fora do "
                "gráfico",
                name, off);
      }
    }
    (xAxis ? plot.xMapping : plot.yMapping) = mapping;
  }
}

void computeBounds(PlotState& plot, Log& log, bool useGivenScales, ScaleTexts& edits,
                   const AxisChoices& axes) {
  PlotWindow& window = plot.plotWindow;
  window = {1e50, -1e50, 1e50, -1e50};
  bool windowStarted = false;
  std::vector<bool> finite(static_cast<size_t>(plot.curveCount) + 1);
  for (int k = 1; k <= plot.curveCount; ++k) {
    Curve& curve = plot.curves[k];
    finite[static_cast<size_t>(k)] = finiteBounds(curve);
    if (!finite[static_cast<size_t>(k)] && curve.pointCount > 0)
      logLine(log, "A curva %d não tem nenhum ponto finito: fica fora do gráfico", k);
    widen(curve.xMin, curve.xMax);
    widen(curve.yMin, curve.yMax);
  }
  chooseMappings(plot, log, axes);
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (!finite[static_cast<size_t>(k)]) continue;
    PlotWindow own;
    if (!curveWindow(plot.curves[k], plot.xMapping, plot.yMapping, own)) continue;
    if (!windowStarted) {
      window = own;
      windowStarted = true;
    }
    if (own.xMin < window.xMin) window.xMin = own.xMin;
    if (own.xMax > window.xMax) window.xMax = own.xMax;
    if (own.yMin < window.yMin) window.yMin = own.yMin;
    if (own.yMax > window.yMax) window.yMax = own.yMax;
  }
  if (plot.curveCount == 0) return;

  std::string* texts[4] = {&edits.xMin, &edits.xMax, &edits.yMin, &edits.yMax};
  double* bounds[4] = {&window.xMin, &window.xMax, &window.yMin, &window.yMax};
  const char* names[4] = {"Xmin", "Xmax", "Ymin", "Ymax"};
  for (int i = 0; i < 4; ++i) {
    const AxisMapping mapping = i < 2 ? plot.xMapping : plot.yMapping;
    if (useGivenScales) {
      // A typed number gives the bound; any other text but a blank one leaves it as computed,
      // and says so.
      const std::string& text = *texts[i];
      const TypedNumber read = readTypedText(text);
      const size_t start = text.find_first_not_of(" \t\n\r\v\f");
      const std::string quoted = text.substr(0, utf8Prefix(text, 80));
      if (read.status == TypedNumberStatus::number && !onAxis(mapping, read.value)) {
        logLine(log, "Escala %s ignorada: %s não é positiva num eixo logarítmico", names[i],
                quoted.c_str());
      } else if (read.status == TypedNumberStatus::number) {
        logNumberWarning(log, std::string_view(text).substr(start, read.length), read);
        *bounds[i] = toCoordinate(mapping, read.value);
      } else if (start != std::string::npos) {
        logLine(log, "Escala %s ignorada: %s não é um número", names[i], quoted.c_str());
      }
    } else {
      char text[32];
      snprintf(text, sizeof text, "%g", fromCoordinate(mapping, *bounds[i]));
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
                LoadingProgress* progress, const AxisChoices& axes) {
  plot.graphReady = false;
  plot.curveCount = 0;
  if (!readList(plot, log, listLines)) return false;
  if (!loadCurves(plot, log, tableFolder, progress)) return false;
  computeBounds(plot, log, useGivenScales, scaleEdits, axes);
  if (plot.curveCount == 0) {
    logLine(log, "Nada a plotar");
    return false;
  }
  plot.graphReady = true;
  return true;
}

bool curveWindow(const Curve& curve, AxisMapping xMapping, AxisMapping yMapping,
                 PlotWindow& window) {
  auto range = [](AxisMapping mapping, double low, double leastPositive, double high, double* from,
                  double* to) {
    if (mapping == AxisMapping::linear) {
      *from = low, *to = high;
      return true;
    }
    if (!std::isfinite(leastPositive) || !(high > 0)) return false;
    *from = std::log10(leastPositive), *to = std::log10(high);
    widen(*from, *to);
    return true;
  };
  return range(xMapping, curve.xMin, curve.xLeastPositive, curve.xMax, &window.xMin,
               &window.xMax) &&
         range(yMapping, curve.yMin, curve.yLeastPositive, curve.yMax, &window.yMin, &window.yMax);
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
