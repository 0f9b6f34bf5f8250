// The CSV table of the curves.
#include "plot/export.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "plot/graph_state.h"
#include "plot/plot_state.h"

namespace {

// Quotes only at need: with a comma as separator, a,"b" becomes "a,""b""", and plain text comes
// back unchanged.
std::string field(const std::string& text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string number(double v, CsvDialect dialect) {
  char text[40];
  snprintf(text, sizeof text, "%.10g", v);
  std::string s = text;
  // "%.10g" groups no digits, so the decimal point is the only one to replace: 0.5 becomes 0,5.
  if (dialect == CsvDialect::decimalComma) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

}  // namespace

std::string curvesCsv(const PlotState& plot, const GraphState& graph, CsvDialect dialect) {
  if (!plot.graphReady) return {};
  // Numbers are written without field(), so the separator must differ from the decimal sign.
  const char separator = dialect == CsvDialect::decimalComma ? ';' : ',';
  std::vector<int> shown;
  int rows = 0;
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (graph.hidden[k]) continue;
    // Headers keep the number k of the legend, even when an earlier curve is hidden.
    shown.push_back(k);
    rows = std::max(rows, plot.curves[k].pointCount);
  }
  std::string text;
  bool first = true;
  for (int k : shown) {
    const Curve& c = plot.curves[k];
    for (const char* name : {c.xName, c.yName}) {
      if (!first) text += separator;
      first = false;
      text += field(std::to_string(k) + ": " + name, separator);
    }
  }
  // With every curve hidden, this line end is the whole result.
  text += "\r\n";
  for (int i = 1; i <= rows; ++i) {
    for (size_t j = 0; j < shown.size(); ++j) {
      const Curve& c = plot.curves[shown[j]];
      if (j > 0) text += separator;
      // An ended curve still gets its separators, keeping columns aligned: after curves of 3 and 1
      // points, row 2 reads "x,y,,".
      if (i <= c.pointCount) text += number(c.x[i], dialect);
      text += separator;
      if (i <= c.pointCount) text += number(c.y[i], dialect);
    }
    text += "\r\n";
  }
  return text;
}
