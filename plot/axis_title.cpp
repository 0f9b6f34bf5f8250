// Axis titles from the plotted columns.
#include "plot/axis_title.h"

#include <cstring>
#include <string>
#include <vector>

#include "plot/graph_state.h"
#include "plot/plot_state.h"

namespace {

bool endsWith(const std::string& text, const char* end) {
  const size_t n = strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The unit of a column of a frequency response's table: the frequency's, a magnitude's in dB, a
// phase's in degrees, and the real and imaginary parts of a voltage or a current.
const char* responseUnit(int column, const std::string& name) {
  if (column == 1) return name == "f" ? "Hz" : "";
  if (endsWith(name, "_dB")) return "dB";
  if (endsWith(name, "_fase")) return "°";
  if (endsWith(name, "_re") || endsWith(name, "_im"))
    return isCurrentName(name.substr(0, name.size() - 3).c_str()) ? "A" : "V";
  return "";
}

// The unit of a column of the curve's table: empty when it has none that the table tells.
const char* unitOf(const Curve& curve, bool xColumn) {
  const int column = xColumn ? curve.xColumn : curve.yColumn;
  const char* name = xColumn ? curve.xName : curve.yName;
  if (curve.responseHeader) return responseUnit(column, name);
  if (!curve.resultHeader) return "";
  if (column == 1) return strcmp(name, "t") == 0 ? "s" : "";
  return isCurrentName(name) ? "A" : "V";
}

}  // namespace

bool isCurrentName(const char* name) {
  if (name[0] != 'j') return false;
  if (name[1] && strchr("VEFOL", name[1])) return true;
  return (name[1] == 'x' || name[1] == 'y') && name[2] == 'H';
}

std::string axisTitle(const PlotState& plot, const GraphState& graph, bool xAxis) {
  // The units in order of first appearance, each with its distinct names.
  struct Group {
    std::string unit;
    std::vector<std::string> names;
  };
  std::vector<Group> groups;
  for (int k = 1; k <= plot.curveCount; ++k) {
    if (graph.hidden[k]) continue;
    const Curve& c = plot.curves[k];
    const char* name = xAxis ? c.xName : c.yName;
    if (!name[0]) continue;
    const std::string unit = unitOf(c, xAxis);
    Group* group = nullptr;
    for (Group& g : groups)
      if (g.unit == unit) group = &g;
    if (!group) {
      groups.push_back({unit, {}});
      group = &groups.back();
    }
    bool known = false;
    for (const std::string& n : group->names) known = known || n == name;
    if (!known) group->names.push_back(name);
  }
  std::string title;
  for (const Group& g : groups) {
    if (!title.empty()) title += "; ";
    for (size_t i = 0; i < g.names.size(); ++i) title += (i ? ", " : "") + g.names[i];
    if (!g.unit.empty()) title += " (" + g.unit + ")";
  }
  return title;
}
