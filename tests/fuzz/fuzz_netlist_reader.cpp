// Fast fuzz target: any bytes as a netlist, through the reading phase alone (readCircuit: the
// element lines, the command, the echo, the extra currents and the variable list), into circuit
// tables kept for the whole process as the program keeps its own. No file, no run.
//
// Checked on every input:
// - the text read into the kept tables gives the outcome and the log that it gives read into
//   tables at the program's start state: what an earlier netlist left in the tables never shows.
//   Not to halve the rate, one input in eight (chosen by its bytes, so that an input always gets
//   the same checks) is read the second time while fuzzing; a replay reads each twice;
// - a read that stops ends with where (the location line, or the command's form after it), but for
//   the extra currents' limit and the refusal of a text in UTF-16, which are no line's;
// - a read that goes through ends with the circuit's summary, and every element of the tables is
//   of a known letter, with its nodes among the nodes, its currents among the currents, its
//   coupled inductors earlier L elements with a coefficient of at most 1 in size, and its letter
//   codes those of its kind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "circuit/netlist_reader.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// What a read logged: a digest of every line, their count and the last one.
class DigestSink : public LogSink {
 public:
  FUZZ_UNTRACED void appendLine(const char* line) override {
    for (const char* c = line; *c; ++c) digest = (digest ^ static_cast<unsigned char>(*c)) * prime;
    digest = (digest ^ 0xFF) * prime;  // where a line ends
    ++lines;
    last.assign(line);
  }
  void clear() {
    digest = 14695981039346656037u;
    lines = 0;
    last.clear();
  }
  uint64_t digest;
  long lines;
  std::string last;

 private:
  static constexpr uint64_t prime = 1099511628211u;
};

struct Reading {
  bool read;
  uint64_t digest;
  long lines;
};

Reading readOnce(CircuitTables& circuit, DigestSink& sink, const std::string& text) {
  Log log{&sink};
  sink.clear();
  const bool read = readCircuit(circuit, log, text);
  return {read, sink.digest, sink.lines};
}

// The node fields each letter uses (a, b, c, d in order); -1 for no element letter.
// Tables zero-filled before each reading, as at the program's start.
struct StartTables {
  CircuitTables tables;
};

// Every input of a replay, one in eight while fuzzing.
FUZZ_UNTRACED bool chosenForSecondReading(const uint8_t* data, size_t size) {
#ifdef TRANZEL_FUZZ_REPLAY
  return true;
#endif
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % 8 == 0;
}

FUZZ_UNTRACED int nodeFieldsOf(char letter) {
  switch (letter) {
    case 'R':
    case 'I':
    case 'V':
    case 'C':
    case 'L':
    case 'X':
    case 'N':
    case 'D':
      return 2;
    case 'Q':
      return 3;
    case 'G':
    case 'E':
    case 'F':
    case 'H':
    case 'O':
    case 'B':
    case 'M':
    case 'S':
      return 4;
    case 'K':
      return 0;
    default:
      return -1;
  }
}

FUZZ_UNTRACED bool isCurrent(const CircuitTables& circuit, int v) {
  return v > circuit.nodeCount && v <= circuit.variableCount;
}

FUZZ_UNTRACED bool terminated(const char* text, size_t size) {
  return memchr(text, '\0', size) != nullptr;
}

FUZZ_UNTRACED void checkTables(const CircuitTables& circuit) {
  fuzzCheck(circuit.elementCount >= 0 && circuit.elementCount <= maxElements,
            "o número de elementos");
  fuzzCheck(circuit.nodeCount >= 0 && circuit.nodeCount <= circuit.variableCount &&
                circuit.variableCount <= maxVariables,
            "o número de nós e de variáveis");
  fuzzCheck(strcmp(circuit.variableNames[0].data(), "0") == 0, "a variável 0 é o terra");
  for (int v = 1; v <= circuit.variableCount; ++v) {
    const auto& name = circuit.variableNames[v];
    fuzzCheck(terminated(name.data(), name.size()), "o nome de uma variável termina");
    if (v > circuit.nodeCount) continue;
    fuzzCheck(strlen(name.data()) <= 10 && strcmp(name.data(), "0") != 0, "o nome de um nó");
    for (int w = 1; w < v; ++w)
      fuzzCheck(strcmp(circuit.variableNames[w].data(), name.data()) != 0,
                "cada nó aparece uma vez");
  }
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const Element& e = circuit.elements[i];
    fuzzCheck(terminated(e.name, sizeof e.name), "o nome de um elemento termina");
    const char letter = e.name[0];
    const int nodes = nodeFieldsOf(letter);
    fuzzCheck(nodes >= 0, "a letra de um elemento");
    const int fields[] = {e.a, e.b, e.c, e.d};
    for (int k = 0; k < nodes; ++k)
      fuzzCheck(fields[k] >= 0 && fields[k] <= circuit.nodeCount, "um nó de um elemento");
    if (strchr("VEFOL", letter)) fuzzCheck(isCurrent(circuit, e.x), "a corrente de um elemento");
    if (letter == 'H')
      fuzzCheck(isCurrent(circuit, e.x) && e.y == e.x + 1, "as duas correntes de H");
    if (letter == 'K') {
      const bool earlier = e.a >= 1 && e.a < i && e.b >= 1 && e.b < i;
      fuzzCheck(earlier, "o acoplamento nomeia elementos anteriores");
      if (!earlier) continue;
      const Element& first = circuit.elements[e.a];
      const Element& second = circuit.elements[e.b];
      fuzzCheck(first.name[0] == 'L' && second.name[0] == 'L', "o acoplamento é entre indutores L");
      fuzzCheck(std::fabs(e.p1) <= 1, "o coeficiente de acoplamento");
      fuzzCheck(e.x == first.x && e.y == second.x, "o acoplamento toma as correntes dos indutores");
    }
    if (letter == 'I' || letter == 'V')
      fuzzCheck(e.y == 'D' || e.y == 'S' || e.y == 'P', "a forma de onda de uma fonte");
    if (letter == 'Q' || letter == 'M') fuzzCheck(e.y == 'N' || e.y == 'P', "o tipo do transistor");
  }
}

}  // namespace

TRANZEL_FUZZ_TARGET(netlist_reader) {
  CircuitTables& circuit = keptTables<CircuitTables>();
  DigestSink& sink = keptTables<DigestSink>();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const bool compared = chosenForSecondReading(data, size);
  Reading fromStart{};
  if (compared) {
    CircuitTables& start = keptTables<StartTables>().tables;
    memset(&start, 0, sizeof start);
    fromStart = readOnce(start, sink, text);
  }
  const Reading reading = readOnce(circuit, sink, text);
  if (compared)
    fuzzCheck(reading.read == fromStart.read && reading.digest == fromStart.digest &&
                  reading.lines == fromStart.lines,
              "a netlist lida sobre tabelas usadas dá o registro que dá sobre tabelas novas");

  const std::string& last = sink.last;
  if (!reading.read) {
    const bool where =
        last.rfind("Linha ", 0) == 0 ||
        last == "Comando: .TRAN <tempo> <passo> <BE|FE|TRAP|GEAR> [<passos internos>]" ||
        last ==
            "Comando: .DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>]" ||
        last == "Comando: .AC DEC|OCT|LIN <pontos> <fini> <ffim>";
    const bool currents =
        last == "As correntes extra excederam o número de variáveis permitido (100)";
    const bool encoding = last == "O netlist parece estar em UTF-16: salve-o como UTF-8";
    fuzzCheck(where || currents || encoding, "uma leitura que para termina dizendo onde");
    if (encoding) fuzzCheck(circuit.elementCount == 0, "um texto em UTF-16 não dá elementos");
    fuzzCheck(circuit.elementCount <= maxElements + 1 && circuit.variableCount <= maxVariables + 2,
              "os contadores de uma leitura que parou");
    return;
  }
  char summary[100];
  snprintf(summary, sizeof summary, "O circuito tem %d nós, %d variáveis e %d elementos",
           circuit.nodeCount, circuit.variableCount, circuit.elementCount);
  fuzzCheck(last == summary, "uma leitura completa termina com o resumo do circuito");
  checkTables(circuit);
}
