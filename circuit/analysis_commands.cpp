// The lines .OP and .DC, and the word PO of .TRAN.
#include "circuit/analysis_commands.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/text_scanner.h"
#include "base/utf8.h"
#include "circuit/circuit_tables.h"
#include "circuit/frequency_sweep.h"
#include "circuit/line_reader.h"

namespace {

constexpr int maxSweepPoints = 100000;  // as the transient's steps

const char* commandWord(const NetlistLine& line) {
  return line.circuit.elements[line.element].name;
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

// The spacing a .AC line's word names, in any case; false for another word.
bool spacingNamed(const char* word, FrequencySpacing& spacing) {
  if (strcasecmp(word, "DEC") == 0) {
    spacing = FrequencySpacing::decade;
  } else if (strcasecmp(word, "OCT") == 0) {
    spacing = FrequencySpacing::octave;
  } else if (strcasecmp(word, "LIN") == 0) {
    spacing = FrequencySpacing::linear;
  } else {
    return false;
  }
  return true;
}

// .AC DEC|OCT|LIN <pontos> <fini> <ffim>
bool readFrequencySweep(NetlistLine& line) {
  char word[wordSize];
  FrequencySweep sweep{};
  Fields fields(line.netlist);
  fields.word(word).wholeNumber(sweep.points).quantity(sweep.start).quantity(sweep.end);
  if (!takeNumbers(line, fields)) return false;
  if (fields.count() < 4)
    return refuse(line, "Número errado de parâmetros em .AC. Lidos %d e deviam ser 4",
                  fields.count() < 0 ? 0 : fields.count());
  Fields(line.netlist).skipRestOfLine();
  if (!spacingNamed(word, sweep.spacing))
    return refuseField(line, word, "Varredura .AC inválida: %s (use DEC, OCT ou LIN)", word);
  logLine(line.log, ".AC %s %d %g %g", spacingWord(sweep.spacing), sweep.points, sweep.start,
          sweep.end);
  if (line.observer) line.observer->echoed();
  if (const std::string problem = frequencySweepProblem(sweep); !problem.empty()) {
    // The field the problem is about, in the order the problems are looked for; too many
    // frequencies are the whole line's.
    const void* field = sweep.points < 1              ? static_cast<const void*>(&sweep.points)
                        : !(sweep.start > 0)          ? static_cast<const void*>(&sweep.start)
                        : !(sweep.end >= sweep.start) ? static_cast<const void*>(&sweep.end)
                                                      : nullptr;
    if (field) return refuseField(line, field, "%s", problem.c_str());
    return refuse(line, "%s", problem.c_str());
  }
  // The last .AC line stands, as the last .TRAN does.
  AnalysisRequests& requests = line.circuit.requests;
  requests.frequencyResponse = 1;
  requests.frequencies = sweep;
  requests.frequencyLine = line.lineNumber;
  return true;
}

}  // namespace

bool isAnalysisCommand(const NetlistLine& line) {
  const char* word = commandWord(line);
  return strcasecmp(word, ".OP") == 0 || strcasecmp(word, ".DC") == 0 ||
         strcasecmp(word, ".AC") == 0;
}

bool readAnalysisCommand(NetlistLine& line) {
  --line.circuit.elementCount;  // the command takes no element number
  if (strcasecmp(commandWord(line), ".OP") == 0) return readOperatingPoint(line);
  if (strcasecmp(commandWord(line), ".AC") == 0) return readFrequencySweep(line);
  return readSweep(line);
}

bool readOperatingPointStart(NetlistLine& line) {
  return takeWordOnLine(line.netlist, "PO");
}

const char* commandUsage(const NetlistLine& line) {
  if (strcasecmp(commandWord(line), ".DC") == 0)
    return "Comando: .DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>]";
  if (strcasecmp(commandWord(line), ".AC") == 0)
    return "Comando: .AC DEC|OCT|LIN <pontos> <fini> <ffim>";
  return "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]";
}

bool checkFrequencyResponse(const CircuitTables& circuit, Log& log, std::string_view netlist) {
  if (!circuit.requests.frequencyResponse || anySmallSignalSource(circuit)) return true;
  logLine(log, "%s", noSmallSignalSourceMessage);
  // Where the .AC line stands, as the messages about a line say it.
  const int number = circuit.requests.frequencyLine;
  size_t start = 0;
  for (int n = 1; n < number && start < netlist.size(); ++n)
    start = TextScanner::afterLineEnd(netlist, TextScanner::endOfLine(netlist, start));
  std::string text(netlist.substr(start, TextScanner::endOfLine(netlist, start) - start));
  text.resize(utf8Prefix(text, 80));
  for (char& c : text)
    if (c == '\t') c = ' ';
  logLine(log, "Linha %d do netlist: %s", number, text.c_str());
  return false;
}

bool anySmallSignalSource(const CircuitTables& circuit) {
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const char letter = circuit.elements[i].name[0];
    if ((letter == 'V' || letter == 'I') && circuit.smallSignal[i].given) return true;
  }
  return false;
}
