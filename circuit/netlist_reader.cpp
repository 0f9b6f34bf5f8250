// The line loop of the netlist reader and the lines of comments, the command, the linear
// elements R G E F H O and the independent sources I and V.
#include "circuit/netlist_reader.h"

#include <cstdio>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text_scanner.h"
#include "circuit/circuit_tables.h"
#include "circuit/field_counts.h"
#include "circuit/line_reader.h"
#include "circuit/variables.h"

namespace {

// R<nome> <no+> <no-> <resistência>
bool readResistor(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize];
  const int count = Fields(netlist).word(na).word(nb).number(e.p1).skipRestOfLine().count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %g", e.name, na, nb, e.p1);
  bindNodes(circuit, log, e, {na, nb});
  if (e.p1 == 0) {  // its conductance would be undefined
    logLine(log, "Resistor %s com resistência nula", e.name);
    return false;
  }
  return true;
}

// G, E, F, H: <saída+> <saída-> <entrada+> <entrada-> <ganho>
bool readControlledSource(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  const int count =
      Fields(netlist).word(na).word(nb).word(nc).word(nd).number(e.p1).skipRestOfLine().count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s %g", e.name, na, nb, nc, nd, e.p1);
  bindNodes(circuit, log, e, {na, nb, nc, nd});
  return true;
}

// O<nome> <vo1> <vo2> <vi1> <vi2>
bool readOperationalAmplifier(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  const int count = Fields(netlist).word(na).word(nb).word(nc).word(nd).skipRestOfLine().count();
  if (!requireFields(log, e, count)) return false;
  logLine(log, "%s %s %s %s %s", e.name, na, nb, nc, nd);
  bindNodes(circuit, log, e, {na, nb, nc, nd});
  return true;
}

// Reads the values of a waveform; false after the count message when fewer than count are there.
bool readWaveformValues(Log& log, TextScanner& netlist, Element& e, int count) {
  double* values[] = {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8};
  Fields fields(netlist);
  for (int k = 0; k < count; ++k) fields.number(*values[k]);
  const int read = fields.skipRestOfLine().count();
  if (read == count) return true;
  logLine(log, "Número errado de parâmetros na fonte %s. Lidos %d e deviam ser %d", e.name, read,
          count);
  return false;
}

// The characters that may begin a number, which end the waveform's word and its parenthesis.
constexpr CharacterSet beforeNumber("^0-9.+-");

// I and V: <nó+> <nó-> DC|SIN|PULSE, then the waveform's values, parentheses optional.
bool readIndependentSource(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  Element& e = circuit.elements[i];
  e.p1 = e.p2 = e.p3 = e.p4 = e.p5 = e.p6 = e.p7 = e.p8 = 0;
  char na[wordSize], nb[wordSize], type[2];
  // The skip passes over the rest of the type word and an opening parenthesis.
  const int count = Fields(netlist).word(na).word(nb).word(type).skip(beforeNumber).count();
  if (!requireFields(log, e, count)) return false;
  type[0] = upper(type[0]);
  e.y = static_cast<unsigned char>(type[0]);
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
    default:
      logLine(log, "Fonte inválida %s", type);
      return false;
  }
  if (!readWaveformValues(log, netlist, e, valueCount)) return false;
  logLine(log, "%s %s %s %s (%g %g %g %g %g %g %g %g)", e.name, na, nb, type, e.p1, e.p2, e.p3,
          e.p4, e.p5, e.p6, e.p7, e.p8);
  bindNodes(circuit, log, e, {na, nb});
  return true;
}

// A comment takes no element number.
bool readComment(CircuitTables& circuit, Log&, TextScanner& netlist, int) {
  Fields(netlist).skipRestOfLine();
  --circuit.elementCount;
  return true;
}

// .TRAN <tempo> <passo> <método> [<passos internos por passo>]; any word beginning with '.'.
bool readCommand(CircuitTables& circuit, Log& log, TextScanner& netlist, int i) {
  AnalysisParameters& parameters = circuit.analysisParameters;
  const Element& command = circuit.elements[i];  // its name is the word as written
  parameters.internalSteps = 1;
  char method[wordSize];
  long internalSteps = 1;
  const int count = Fields(netlist)
                        .number(parameters.finalTime)
                        .number(parameters.tableStep)
                        .word(method)
                        .integer(internalSteps)
                        .skipRestOfLine()
                        .count();
  if (!requireFields(log, command, count)) return false;
  if (count >= 4) parameters.internalSteps = saturatedInt(static_cast<double>(internalSteps));
  --circuit.elementCount;
  circuit.commandLineMissing = 0;
  logLine(log, ".TRAN %g %g %s %ld", parameters.finalTime, parameters.tableStep, method,
          static_cast<long>(parameters.internalSteps));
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
      logLine(log, "Método inválido: %s", method);
      return false;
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

}  // namespace

bool readNetlist(CircuitTables& circuit, Log& log, TextScanner& netlist) {
  for (;;) {
    char word[wordSize];
    if (Fields(netlist).word(word).count() != 1) return true;
    if (++circuit.elementCount > maxElements) {
      logLine(log, "O programa so aceita até %d elementos", maxElements);
      return false;
    }
    word[0] = upper(word[0]);
    Element& e = circuit.elements[circuit.elementCount];
    snprintf(e.name, sizeof e.name, "%s", word);
    const unsigned char letter = static_cast<unsigned char>(word[0]);
    LineReader reader = letter < lineReaders.size() ? lineReaders[letter] : nullptr;
    if (!reader) {
      logLine(log, "Elemento desconhecido: %s", word);
      return false;
    }
    if (!reader(circuit, log, netlist, circuit.elementCount)) return false;
    if (circuit.nodeLimitReached) return false;  // after the line's echo and the limit message
  }
}

bool readCircuit(CircuitTables& circuit, Log& log, std::string text) {
  clearCircuit(circuit);
  circuit.commandLineMissing = 1;
  circuit.nonlinearCircuit = 0;
  TextScanner netlist(std::move(text));
  netlist.skipLine();  // the title line is never interpreted
  const bool read = readNetlist(circuit, log, netlist);
  circuit.nodeCount = circuit.variableCount;
  return read && allocateCurrentVariables(circuit, log);
}
