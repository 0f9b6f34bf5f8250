// Reading the line forms out of the instructions' text.
#include "editor/line_forms.h"

#include <cstring>

namespace {

bool isUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string trimmed(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  return text.substr(start, end - start);
}

// Whether a form written after a label is a line of the netlist: a letter and its name, a
// comment or the command.
bool isLineForm(const std::string& form) {
  if (form.size() >= 7 && isUpperLetter(form[0]) && form.compare(1, 6, "<nome>") == 0) return true;
  return form.rfind("*<", 0) == 0 || form.rfind(".TRAN ", 0) == 0;
}

bool isWaveform(const std::string& line) {
  for (const char* type : {"DC <", "SIN (", "PULSE ("})
    if (line.rfind(type, 0) == 0) return true;
  return false;
}

}  // namespace

LineForm formOf(const std::string& label, const std::string& written) {
  LineForm form;
  form.label = label;
  int group = -1;
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c == '[') {
      // The blank before an optional part goes with it.
      size_t start = form.text.size();
      if (start > 0 && form.text[start - 1] == ' ') --start;
      form.groups.push_back({start, 0});
      group = static_cast<int>(form.groups.size()) - 1;
      continue;
    }
    if (c == ']' && group >= 0) {
      OptionalGroup& g = form.groups[static_cast<size_t>(group)];
      g.length = form.text.size() - g.start;
      group = -1;
      continue;
    }
    if (c == '<') {
      const size_t close = written.find('>', i);
      if (close != std::string::npos) {
        form.placeholders.push_back({form.text.size(), close - i + 1, group});
        form.text += written.substr(i, close - i + 1);
        i = close;
        continue;
      }
    }
    form.text += c;
  }
  // A group left open ends with the text.
  if (group >= 0) {
    OptionalGroup& g = form.groups[static_cast<size_t>(group)];
    g.length = form.text.size() - g.start;
  }
  return form;
}

LineForms lineFormsOf(const char* const* lines, int count) {
  LineForms forms;
  for (int i = 0; i < count; ++i) {
    const std::string line = lines[i];
    if (isWaveform(line)) {
      std::string written = line;
      // PULSE's values go on to the next line.
      auto open = [&written] {
        return written.find('(') != std::string::npos && written.find(')') == std::string::npos;
      };
      for (int next = i + 1; open() && next < count; ++next, ++i)
        written += " " + trimmed(lines[next]);
      const std::string type = written.substr(0, written.find_first_of(" ("));
      forms.waveforms.push_back(formOf("Fonte " + type, written));
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string form = trimmed(line.substr(colon + 1));
    if (!isLineForm(form)) continue;
    forms.lines.push_back(formOf(trimmed(line.substr(0, colon)), form));
  }
  return forms;
}
