// The line loop of the netlist reader and the lines of comments, the command, the linear
// elements R G E F H O and the independent sources I and V.
#include "circuit/netlist_reader.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/text_scanner.h"
#include "base/utf8.h"
#include "circuit/analysis_commands.h"
#include "circuit/circuit_tables.h"
#include "circuit/line_reader.h"
#include "circuit/variables.h"

namespace {

// R<nome> <no+> <no-> <resistência>
bool readResistor(NetlistLine& line) {
  Element& e = line.circuit.elements[line.element];
  char na[wordSize], nb[wordSize];
  Fields fields(line.netlist);
  fields.word(na).word(nb).quantity(e.p1);
  if (!fieldsRead(line, fields, {na, nb})) return false;
  echo(line, "%s %s %s %g", e.name, na, nb, e.p1);
  bindNodes(line, e);
  // Its conductance would be undefined.
  if (e.p1 == 0) return refuseField(line, &e.p1, "Resistor %s com resistência nula", e.name);
  return true;
}

// G, E, F, H: <saída+> <saída-> <entrada+> <entrada-> <ganho>
bool readControlledSource(NetlistLine& line) {
  Element& e = line.circuit.elements[line.element];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  Fields fields(line.netlist);
  fields.word(na).word(nb).word(nc).word(nd).quantity(e.p1);
  if (!fieldsRead(line, fields, {na, nb, nc, nd})) return false;
  echo(line, "%s %s %s %s %s %g", e.name, na, nb, nc, nd, e.p1);
  bindNodes(line, e);
  return true;
}

// O<nome> <vo1> <vo2> <vi1> <vi2>
bool readOperationalAmplifier(NetlistLine& line) {
  Element& e = line.circuit.elements[line.element];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  Fields fields(line.netlist);
  fields.word(na).word(nb).word(nc).word(nd);
  if (!fieldsRead(line, fields, {na, nb, nc, nd})) return false;
  echo(line, "%s %s %s %s %s", e.name, na, nb, nc, nd);
  bindNodes(line, e);
  return true;
}

// Reads the values of a waveform; false after the count message when fewer than count are there.
bool readWaveformValues(NetlistLine& line, Element& e, int count) {
  double* values[] = {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8};
  Fields fields(line.netlist);
  for (int k = 0; k < count; ++k) fields.quantity(*values[k]);
  if (!takeNumbers(line, fields)) return false;
  if (fields.count() == count) return true;
  return refuse(line, "Número errado de parâmetros na fonte %s. Lidos %d e deviam ser %d", e.name,
                fields.count(), count);
}

// The characters that may begin a number, which end the waveform's word and its parenthesis.
constexpr CharacterSet beforeNumber("^0-9.+-");

// The small-signal value "<módulo> [<fase em graus>]" after the word AC, the phase only when it
// stands on the same line; false after the message when the magnitude is missing.
bool readSmallSignalValue(NetlistLine& line, SmallSignalValue& value) {
  const Element& e = line.circuit.elements[line.element];
  value = {true, 0, 0};
  Fields magnitude(line.netlist);
  if (fieldFollowsOnLine(line.netlist)) magnitude.quantity(value.magnitude);
  if (!takeNumbers(line, magnitude)) return false;
  if (magnitude.count() != 1)
    return refuse(line, "Falta o módulo depois de AC na fonte %s", e.name);
  if (fieldFollowsOnLine(line.netlist)) {
    Fields phase(line.netlist);
    phase.quantity(value.phase);
    if (!takeNumbers(line, phase)) return false;
  }
  return true;
}

// I and V: <nó+> <nó-> DC|SIN|PULSE, then the waveform's values, parentheses optional, and the
// optional small-signal field AC <módulo> [<fase>]; AC alone stands for DC 0 with that field.
bool readIndependentSource(NetlistLine& line) {
  Element& e = line.circuit.elements[line.element];
  SmallSignalValue& smallSignal = line.circuit.smallSignal[line.element];
  smallSignal = {false, 0, 0};
  e.p1 = e.p2 = e.p3 = e.p4 = e.p5 = e.p6 = e.p7 = e.p8 = 0;
  char na[wordSize], nb[wordSize], type[2];
  // The skip passes over the rest of the type word and an opening parenthesis.
  Fields fields(line.netlist);
  fields.word(na).word(nb).word(type).skip(beforeNumber);
  if (!fieldsRead(line, fields, {na, nb})) return false;
  type[0] = upper(type[0]);
  int valueCount = 0;
  switch (type[0]) {
    case 'D':
      valueCount = 1;
      break;
    case 'P':
      valueCount = 8;
      break;
    case 'S':
      valueCount = 7;
      break;
    case 'A':
      type[0] = 'D';  // DC 0
      break;
    default:
      return refuseField(line, type, "Fonte inválida %s", type);
  }
  e.y = static_cast<unsigned char>(type[0]);
  if (valueCount > 0 && !readWaveformValues(line, e, valueCount)) return false;
  if (valueCount == 0 || takeWordOnLine(line.netlist, "AC", true)) {
    if (!readSmallSignalValue(line, smallSignal)) return false;
  }
  char field[64] = "";
  if (smallSignal.given)
    snprintf(field, sizeof field, " AC %g %g", smallSignal.magnitude, smallSignal.phase);
  echo(line, "%s %s %s %s (%g %g %g %g %g %g %g %g)%s", e.name, na, nb, type, e.p1, e.p2, e.p3,
       e.p4, e.p5, e.p6, e.p7, e.p8, field);
  bindNodes(line, e);
  return true;
}

// A comment takes no element number.
bool readComment(NetlistLine& line) {
  Fields(line.netlist).skipRestOfLine();
  --line.circuit.elementCount;
  return true;
}

// .TRAN <tempo> <passo> <método> [<passos internos por passo>] [PO]; any word beginning with '.'
// but .OP and .DC.
bool readCommand(NetlistLine& line) {
  if (isAnalysisCommand(line)) return readAnalysisCommand(line);
  CircuitTables& circuit = line.circuit;
  AnalysisParameters& parameters = circuit.analysisParameters;
  parameters.internalSteps = 1;
  char method[wordSize];
  int internalSteps = 1;
  Fields fields(line.netlist);
  fields.quantity(parameters.finalTime)
      .quantity(parameters.tableStep)
      .word(method)
      .wholeNumber(internalSteps);
  const bool fromOperatingPoint = fields.count() >= 3 && readOperatingPointStart(line);
  if (fields.count() >= 4 || fromOperatingPoint) Fields(line.netlist).skipRestOfLine();
  if (!fieldsRead(line, fields)) return false;
  if (fields.count() >= 4) parameters.internalSteps = internalSteps;
  parameters.fromOperatingPoint = fromOperatingPoint;
  --circuit.elementCount;  // the command takes no element number
  circuit.commandLineMissing = 0;
  logLine(line.log, fromOperatingPoint ? ".TRAN %g %g %s %ld PO" : ".TRAN %g %g %s %ld",
          parameters.finalTime, parameters.tableStep, method,
          static_cast<long>(parameters.internalSteps));
  if (line.observer) line.observer->echoed();
  method[0] = upper(method[0]);
  switch (method[0]) {
    case 'B':
      parameters.method = BE;
      break;
    case 'F':
      parameters.method = FE;
      break;
    case 'T':
      parameters.method = TRAP;
      break;
    case 'G':
      parameters.method = GEAR;
      break;
    default:
      return refuseField(line, method, "Método inválido: %s", method);
  }
  return true;
}

LineReaderTable makeLineReaders() {
  LineReaderTable table{};
  table['R'] = readResistor;
  table['G'] = table['E'] = table['F'] = table['H'] = readControlledSource;
  table['O'] = readOperationalAmplifier;
  table['I'] = table['V'] = readIndependentSource;
  table['*'] = readComment;
  table['.'] = readCommand;
  addDeviceLineReaders(table);
  return table;
}

const LineReaderTable lineReaders = makeLineReaders();

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Where the reading stands in the text: the line number and start of the line at an offset, for
// offsets that only grow. A CR LF is one line end, a lone CR one as LF is.
class LineTracker {
 public:
  explicit LineTracker(std::string_view text) : text(text) {}
  void advanceTo(size_t offset) {
    for (; position < offset; ++position) {
      const bool crBeforeLf =
          text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n';
      if (TextScanner::isLineEnd(text[position]) && !crBeforeLf) {
        ++number;
        start = position + 1;
      }
    }
  }
  int lineNumber() const { return number; }
  // The line being read, without its line end.
  std::string_view line() const {
    return text.substr(start, TextScanner::endOfLine(text, start) - start);
  }

 private:
  std::string_view text;
  size_t position = 0;
  size_t start = 0;
  int number = 1;
};

// Whether the rest of the line from offset holds only blanks.
bool restIsBlank(std::string_view text, size_t offset) {
  for (; offset < text.size() && !TextScanner::isLineEnd(text[offset]); ++offset)
    if (!isBlank(text[offset])) return false;
  return true;
}

// The lines from offset to the end that hold more than blanks.
int linesWithText(std::string_view text, size_t offset) {
  int count = 0;
  bool textSeen = false;
  for (; offset < text.size(); ++offset) {
    if (TextScanner::isLineEnd(text[offset])) {  // of a CR LF, the LF ends an empty line
      count += textSeen;
      textSeen = false;
    } else if (!isBlank(text[offset])) {
      textSeen = true;
    }
  }
  return count + textSeen;
}

// How the reading of one line ended.
enum class LineOutcome {
  noLine,        // the text ended before another word
  read,          // the line was read; the reading goes on
  refused,       // the line stops the run (its message logged)
  lastOfNetlist  // .END: nothing after it is read
};

// The element, comment or command line whose first word is the next word of the text.
LineOutcome readLine(CircuitTables& circuit, Log& log, TextScanner& netlist, LineTracker& tracker,
                     ReadingWarnings& warnings, LineObserver* observer) {
  char word[wordSize];
  if (Fields(netlist).word(word).count() != 1) return LineOutcome::noLine;
  tracker.advanceTo(netlist.offset() - strlen(word));
  if (observer) observer->lineBegins(tracker.lineNumber());
  word[0] = upper(word[0]);
  NetlistLine line{circuit, log, netlist, 0, 0, tracker.lineNumber(), tracker.line(), warnings};
  line.observer = observer;
  // .END alone on its line ends the netlist; one with values is a command line.
  if (strcasecmp(word, ".END") == 0 && restIsBlank(netlist.text(), netlist.offset())) {
    logLine(log, ".END");
    if (observer) observer->echoed();
    netlist.skipLine();
    const int unread = linesWithText(netlist.text(), netlist.offset());
    if (unread > 0) warn(line, "Aviso: %d linhas depois de .END não foram lidas", unread);
    return LineOutcome::lastOfNetlist;
  }
  if (++circuit.elementCount > maxElements) {
    refuse(line, "O programa so aceita até %d elementos", maxElements);
    return LineOutcome::refused;
  }
  line.element = circuit.elementCount;
  line.letter = word[0];
  Element& e = circuit.elements[line.element];
  snprintf(e.name, sizeof e.name, "%s", word);
  circuit.elementLines[line.element] = line.lineNumber;
  const unsigned char letter = static_cast<unsigned char>(word[0]);
  LineReader reader = letter < lineReaders.size() ? lineReaders[letter] : nullptr;
  if (!reader) {
    refuse(line, "Elemento desconhecido: %s", word);
    return LineOutcome::refused;
  }
  if (!reader(line)) return LineOutcome::refused;
  if (circuit.nodeLimitReached) {  // after the line's echo and the limit message
    logLocation(line);
    return LineOutcome::refused;
  }
  if (line.letter != '*' && line.letter != '.') {
    tracker.advanceTo(netlist.offset());
    passOverRestOfLine(line, tracker.lineNumber());
  }
  return LineOutcome::read;
}

// The element lines to the end, or to the first line that stops the run.
bool readLines(CircuitTables& circuit, Log& log, TextScanner& netlist, ReadingWarnings& warnings) {
  LineTracker tracker(netlist.text());
  for (;;) {
    switch (readLine(circuit, log, netlist, tracker, warnings, nullptr)) {
      case LineOutcome::read:
        break;
      case LineOutcome::refused:
        return false;
      case LineOutcome::noLine:
      case LineOutcome::lastOfNetlist:
        return true;
    }
  }
}

}  // namespace

bool readNetlist(CircuitTables& circuit, Log& log, TextScanner& netlist) {
  ReadingWarnings warnings;
  if (!readLines(circuit, log, netlist, warnings)) return false;
  if (!checkFrequencyResponse(circuit, log, netlist.text())) return false;
  // After a whole reading only: a line that stops the run stays the log's last word on it.
  tellCountedWarnings(log, warnings);
  return true;
}

void readWatchedLines(CircuitTables& circuit, Log& log, TextScanner& netlist,
                      LineObserver& observer) {
  netlist.watch(&observer);
  LineTracker tracker(netlist.text());
  for (;;) {
    ReadingWarnings warnings;  // each line's own: every line shows its warnings
    const LineOutcome outcome = readLine(circuit, log, netlist, tracker, warnings, &observer);
    if (outcome == LineOutcome::noLine) break;
    observer.lineEnds(outcome == LineOutcome::refused);
    if (outcome == LineOutcome::lastOfNetlist) break;
    if (outcome == LineOutcome::refused) {
      // The next lines are read as if the refused one had been mended.
      circuit.nodeLimitReached = false;
      netlist.seek(observer.resumeOffset());
    }
  }
  netlist.watch(nullptr);
}

bool readCircuit(CircuitTables& circuit, Log& log, std::string text) {
  clearCircuit(circuit);
  circuit.commandLineMissing = 1;
  circuit.nonlinearCircuit = 0;
  circuit.analysisParameters.fromOperatingPoint = 0;
  circuit.requests = {};
  // Its NUL bytes would make names of nothing: "Elemento desconhecido: ".
  if (looksLikeUtf16(text)) {
    logLine(log, "O netlist parece estar em UTF-16: salve-o como UTF-8");
    circuit.nodeCount = 0;
    return false;
  }
  TextScanner netlist(std::move(text));
  netlist.skipLine();  // the title line is never interpreted
  const bool read = readNetlist(circuit, log, netlist);
  circuit.nodeCount = circuit.variableCount;
  return read && allocateCurrentVariables(circuit, log);
}
