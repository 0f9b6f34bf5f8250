// The lines .OP and .DC, and the word PO of .TRAN.
#include "circuit/analysis_commands.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/text_scanner.h"
#include "circuit/circuit_tables.h"
#include "circuit/line_reader.h"

namespace {

constexpr int maxSweepPoints = 100000;  // as the transient's steps

// Blanks within a line: a word read after them is still on it. A carriage return ends the line,
// alone or before a line feed.
constexpr CharacterSet lineBlanks(" \t\v\f");

const char* commandWord(const NetlistLine& line) {
  return line.circuit.elements[line.element].name;
}

// Whether the line goes on with a field after blanks, a line end or the text's end not first.
bool fieldFollowsOnLine(const TextScanner& netlist) {
  const std::string_view text = netlist.text();
  for (size_t i = netlist.offset(); i < text.size(); ++i) {
    if (TextScanner::isLineEnd(text[i])) return false;
    if (!lineBlanks.contains(text[i])) return true;
  }
  return false;
}

bool readOperatingPoint(NetlistLine& line) {
  Fields(line.netlist).skipRestOfLine();
  line.circuit.requests.operatingPoint = 1;
  logLine(line.log, ".OP");
  if (line.observer) line.observer->echoed();
  return true;
}

// The count of values from start to end by step, the end included when the steps reach it within
// rounding; 0 when step does not lead from start to end.
double sweepPoints(double start, double end, double step) {
  const double steps = (end - start) / step;
  if (!(steps >= 0) || !std::isfinite(steps)) return 0;
  return std::floor(steps * (1 + 1e-12) + 1e-9) + 1;
}

// One source's four fields: its name and three typed numbers. False after the message.
bool readSweepRange(NetlistLine& line, SweepRange& range, int before) {
  char name[wordSize];
  Fields fields(line.netlist);
  fields.word(name).quantity(range.start).quantity(range.end).quantity(range.step);
  if (!takeNumbers(line, fields)) return false;
  if (fields.count() < 4)
    return refuse(line,
                  "Número errado de parâmetros em .DC. Lidos %d e deviam ser 4 (ou 8, com a "
                  "segunda fonte)",
                  before + (fields.count() < 0 ? 0 : fields.count()));
  name[0] = upper(name[0]);
  snprintf(range.source, sizeof range.source, "%s", name);
  return true;
}

bool checkSweepRange(const NetlistLine& line, SweepRange& range) {
  if (range.step == 0) return refuse(line, "Varredura .DC de %s com passo 0", range.source);
  const double points = sweepPoints(range.start, range.end, range.step);
  if (points == 0)
    return refuse(line, "Varredura .DC de %s: o passo %g não leva de %g a %g", range.source,
                  range.step, range.start, range.end);
  if (points > maxSweepPoints)
    return refuse(line, "Varredura .DC com %.0f pontos, acima do limite de %d", points,
                  maxSweepPoints);
  range.points = static_cast<int>(points);
  return true;
}

// .DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>], the second source on
// the same line.
bool readSweep(NetlistLine& line) {
  AnalysisRequests& requests = line.circuit.requests;
  SweepRange ranges[2] = {};
  int count = 1;
  if (!readSweepRange(line, ranges[0], 0)) return false;
  if (fieldFollowsOnLine(line.netlist)) {
    if (!readSweepRange(line, ranges[1], 4)) return false;
    count = 2;
  }
  Fields(line.netlist).skipRestOfLine();
  if (count == 1) {
    logLine(line.log, ".DC %s %g %g %g", ranges[0].source, ranges[0].start, ranges[0].end,
            ranges[0].step);
  } else {
    logLine(line.log, ".DC %s %g %g %g %s %g %g %g", ranges[0].source, ranges[0].start,
            ranges[0].end, ranges[0].step, ranges[1].source, ranges[1].start, ranges[1].end,
            ranges[1].step);
  }
  if (line.observer) line.observer->echoed();
  for (int i = 0; i < count; ++i)
    if (!checkSweepRange(line, ranges[i])) return false;
  if (count == 2) {
    if (strcmp(ranges[0].source, ranges[1].source) == 0)
      return refuse(line, "Varredura .DC com a mesma fonte %s nas duas varreduras",
                    ranges[0].source);
    const double total = static_cast<double>(ranges[0].points) * ranges[1].points;
    if (total > maxSweepPoints)
      return refuse(line, "Varredura .DC com %.0f pontos, acima do limite de %d", total,
                    maxSweepPoints);
  }
  // The last .DC line stands, as the last .TRAN does.
  requests.sweepCount = count;
  requests.sweeps[0] = ranges[0];
  requests.sweeps[1] = ranges[1];
  return true;
}

}  // namespace

bool isAnalysisCommand(const NetlistLine& line) {
  const char* word = commandWord(line);
  return strcasecmp(word, ".OP") == 0 || strcasecmp(word, ".DC") == 0;
}

bool readAnalysisCommand(NetlistLine& line) {
  --line.circuit.elementCount;  // the command takes no element number
  if (strcasecmp(commandWord(line), ".OP") == 0) return readOperatingPoint(line);
  return readSweep(line);
}

bool readOperatingPointStart(NetlistLine& line) {
  if (!fieldFollowsOnLine(line.netlist)) return false;
  const std::string_view text = line.netlist.text();
  size_t start = line.netlist.offset();
  while (lineBlanks.contains(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !TextScanner::isLineEnd(text[end]) && !lineBlanks.contains(text[end]))
    ++end;
  if (end - start != 2 || strncasecmp(text.data() + start, "PO", 2) != 0) return false;
  char word[wordSize];
  Fields(line.netlist).word(word);
  return true;
}

const char* commandUsage(const NetlistLine& line) {
  if (strcasecmp(commandWord(line), ".DC") == 0)
    return "Comando: .DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>]";
  return "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]";
}
