// Reading a run's log back for the lines of its netlist.
#include "editor/run_marks.h"

#include "circuit/line_spans.h"

namespace {

bool begins(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// A location line of the reader: "Linha %d do netlist: %s".
bool isLocation(const std::string& line) {
  return begins(line, "Linha ") && locatedLine(line) > 0;
}

// The warning that names its line itself, and the line that may follow it.
bool isLeftover(const std::string& line) {
  return begins(line, "Aviso: texto ignorado no fim da linha ") && locatedLine(line) > 0;
}
bool isSuffixHint(const std::string& line) {
  return begins(line, "o sufixo deve vir junto do número: ");
}

MarkKind kindOf(const std::string& message) {
  return begins(message, "Aviso") ? MarkKind::warning : MarkKind::error;
}

}  // namespace

std::vector<RunMark> runMarks(const std::vector<std::string>& lines) {
  std::vector<RunMark> marks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (isLocation(line) && i > 0 && !isLocation(lines[i - 1])) {
      marks.push_back({locatedLine(line), kindOf(lines[i - 1]), lines[i - 1]});
    } else if (isLeftover(line)) {
      std::string message = line;
      if (i + 1 < lines.size() && isSuffixHint(lines[i + 1])) message += "\n" + lines[i + 1];
      marks.push_back({locatedLine(line), MarkKind::warning, message});
    }
  }
  return marks;
}

std::string netlistOfRun(const std::string& line) {
  static const std::string prefix = "Lendo netlist ";
  if (!begins(line, prefix.c_str()) || line.size() <= prefix.size() + 1 || line.back() != ':')
    return "";
  return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

int pointedLine(const std::vector<std::string>& lines, size_t clicked,
                const NetlistReading& reading) {
  if (clicked >= lines.size()) return 0;
  const std::string& line = lines[clicked];
  if (isLocation(line) || isLeftover(line)) return locatedLine(line);
  if (isSuffixHint(line) && clicked > 0 && isLeftover(lines[clicked - 1]))
    return locatedLine(lines[clicked - 1]);
  // A message, with its location after it.
  if (clicked + 1 < lines.size() && isLocation(lines[clicked + 1]))
    return locatedLine(lines[clicked + 1]);
  // An echo: the same echo as often before it in the run as in the reading before its line.
  int earlier = 0;
  for (size_t i = 0; i < clicked; ++i) earlier += lines[i] == line;
  for (size_t i = 0; i < reading.lines.size(); ++i) {
    if (reading.lines[i].echo.empty() || reading.lines[i].echo != line) continue;
    if (earlier-- == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}
