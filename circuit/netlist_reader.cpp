// The line loop of the netlist reader and the lines of comments, the command, the linear
// elements R G E F H O and the independent sources I and V.
#include "circuit/netlist_reader.h"

#include <cstdint>
#include <cstdio>

#include "app/log.h"
#include "app/program.h"
#include "app/text_scanner.h"
#include "circuit/line_readers.h"

namespace {

// R<nome> <no+> <no-> <resistência>
bool readResistor(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize];
  int count = netlist.scan("%10s%10s%lg%*[^\n]", na, nb, &e.p1);
  if (!requireFields(program, e.name, count, 3)) return false;
  logLine(program, "%s %s %s %g", e.name, na, nb, e.p1);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  if (e.p1 == 0) {  // its conductance would be undefined
    logLine(program, "Resistor %s com resistência nula", e.name);
    return false;
  }
  return true;
}

// G, E, F, H: <saída+> <saída-> <entrada+> <entrada-> <ganho>
bool readControlledSource(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  int count = netlist.scan("%10s%10s%10s%10s%lg%*[^\n]", na, nb, nc, nd, &e.p1);
  if (!requireFields(program, e.name, count, 5)) return false;
  logLine(program, "%s %s %s %s %s %g", e.name, na, nb, nc, nd, e.p1);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  e.d = nodeIndex(program, nd);
  return true;
}

// O<nome> <vo1> <vo2> <vi1> <vi2>
bool readOperationalAmplifier(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  char na[wordSize], nb[wordSize], nc[wordSize], nd[wordSize];
  int count = netlist.scan("%10s%10s%10s%10s%*[^\n]", na, nb, nc, nd);
  if (!requireFields(program, e.name, count, 4)) return false;
  logLine(program, "%s %s %s %s %s", e.name, na, nb, nc, nd);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  e.c = nodeIndex(program, nc);
  e.d = nodeIndex(program, nd);
  return true;
}

// I and V: <nó+> <nó-> DC|SIN|PULSE, then the waveform's values, parentheses optional.
bool readIndependentSource(Program& program, TextScanner& netlist, int i) {
  Element& e = program.circuit.elements[i];
  e.p1 = e.p2 = e.p3 = e.p4 = e.p5 = e.p6 = e.p7 = e.p8 = 0;
  char na[wordSize], nb[wordSize], type[2];
  // The skip passes over the rest of the type word and an opening parenthesis.
  int count = netlist.scan("%10s%10s%1s%*[^0-9.+-]", na, nb, type);
  if (!requireFields(program, e.name, count, 3)) return false;
  type[0] = upper(type[0]);
  e.y = static_cast<unsigned char>(type[0]);
  switch (type[0]) {
    case 'D':
      count = netlist.scan("%lg%*[^\n]", &e.p1);
      if (count != 1) {
        logLine(program, "Número errado de parâmetros na fonte %s. Lidos %d e deviam ser 1", e.name,
                count);
        return false;
      }
      break;
    case 'P':
      count = netlist.scan("%lg%lg%lg%lg%lg%lg%lg%lg%*[^\n]", &e.p1, &e.p2, &e.p3, &e.p4, &e.p5,
                           &e.p6, &e.p7, &e.p8);
      if (count != 8) {
        logLine(program, "Número errado de parâmetros na fonte %s. Lidos %d e deviam ser 8", e.name,
                count);
        return false;
      }
      break;
    case 'S':
      count = netlist.scan("%lg%lg%lg%lg%lg%lg%lg%*[^\n]", &e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6,
                           &e.p7);
      if (count != 7) {
        logLine(program, "Número errado de parâmetros na fonte %s. Lidos %d e deviam ser 7", e.name,
                count);
        return false;
      }
      break;
    default:
      logLine(program, "Fonte inválida %s", type);
      return false;
  }
  logLine(program, "%s %s %s %s (%g %g %g %g %g %g %g %g)", e.name, na, nb, type, e.p1, e.p2, e.p3,
          e.p4, e.p5, e.p6, e.p7, e.p8);
  e.a = nodeIndex(program, na);
  e.b = nodeIndex(program, nb);
  return true;
}

// A comment takes no element number.
bool readComment(Program& program, TextScanner& netlist, int) {
  netlist.scan("%*[^\n]");
  --program.circuit.elementCount;
  return true;
}

// .TRAN <tempo> <passo> <método> [<passos internos por passo>]; any word beginning with '.'.
bool readCommand(Program& program, TextScanner& netlist, int i) {
  CircuitTables& circuit = program.circuit;
  AnalysisParameters& parameters = circuit.analysisParameters;
  char word[elementNameSize];
  snprintf(word, sizeof word, "%s", circuit.elements[i].name);
  parameters.internalSteps = 1;
  char method[wordSize];
  long internalSteps = 1;
  int count = netlist.scan("%lg%lg%10s%ld%*[^\n]", &parameters.finalTime, &parameters.tableStep,
                           method, &internalSteps);
  if (!requireFields(program, word, count, 3)) return false;
  if (count >= 4)
    parameters.internalSteps = static_cast<int>(internalSteps > INT32_MAX   ? INT32_MAX
                                                : internalSteps < INT32_MIN ? INT32_MIN
                                                                            : internalSteps);
  --circuit.elementCount;
  circuit.commandLineMissing = 0;
  logLine(program, ".TRAN %g %g %s %ld", parameters.finalTime, parameters.tableStep, method,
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
      logLine(program, "Método inválido: %s", method);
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

bool requireFields(Program& program, const char* name, int count, int required) {
  if (count >= required) return true;
  logLine(program, "Número errado de parâmetros no elemento %s. Lidos %d e deviam ser %d", name,
          count, required);
  return false;
}

bool readNetlist(Program& program, TextScanner& netlist) {
  CircuitTables& circuit = program.circuit;
  for (;;) {
    char word[wordSize];
    if (netlist.scan("%10s", word) != 1) return true;
    if (++circuit.elementCount > maxElements) {
      logLine(program, "O programa so aceita até %d elementos", maxElements);
      return false;
    }
    word[0] = upper(word[0]);
    Element& e = circuit.elements[circuit.elementCount];
    snprintf(e.name, sizeof e.name, "%s", word);
    const unsigned char letter = static_cast<unsigned char>(word[0]);
    LineReader reader = letter < lineReaders.size() ? lineReaders[letter] : nullptr;
    if (!reader) {
      logLine(program, "Elemento desconhecido: %s", word);
      return false;
    }
    if (!reader(program, netlist, circuit.elementCount)) return false;
    if (circuit.nodeLimitReached) return false;  // after the line's echo and the limit message
  }
}
