// The recorded system as text. Numbers are printed as "%g" prints them, so the text shows six
// digits of what the run computed; the entries themselves are the run's bits.
#include "inspection/system_report.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/numbers.h"
#include "base/text_format.h"
#include "circuit/circuit_tables.h"
#include "inspection/companion_text.h"
#include "inspection/equation_terms.h"

namespace {

// Parses a request such as "3:2" into a point and an iteration, tells why a recording cannot
// answer it, and renders a recorded system as lines of text. The text functions only read the
// circuit, the recording and the system, so they can be called separately or together through
// systemReport, which strings most of them into one report. They share one numbering: rows and
// variables run from 1 to n, nodes first and currents after them, and column n+1 stands for the
// right-hand side. Symbols come from matching each contribution's value against the quantities its
// element stamped; a value without a match is printed as a number.
constexpr int numberWidth = 12;  // the widest "%g": -1.23457e-05

// A method outside 1..4 gives "?", which also keeps the index inside the table.
const char* methodCode(int method) {
  const char* codes[] = {"?", "BE", "FE", "TRAP", "GEAR"};
  return method >= 1 && method <= 4 ? codes[method] : codes[0];
}

std::string number(double value) {
  return formatText("%g", value);
}

// The variable indexes the table directly, with no range check, so callers pass only numbers the
// circuit has.
std::string variableName(const CircuitTables& circuit, int variable) {
  return circuit.variableNames[static_cast<size_t>(variable)].data();
}

// Reads a whole decimal integer of 0..INT_MAX.
bool readCount(const std::string& text, int& count) {
  // Testing the first character refuses an empty text, a sign and leading blanks before the number
  // is read.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  long value = 0;
  // The count returned must equal the whole length, so "12x" is refused, and the INT_MAX test
  // comes before the narrowing cast below.
  if (readInteger(text.c_str(), text.size(), &value) != text.size() || value > INT_MAX)
    return false;
  count = static_cast<int>(value);
  return true;
}

// By number the comparison is exact. By time, the request is past the end only when it exceeds the
// last point's time by more than pointTimeSlack steps, so a time that differs from the last point
// by rounding still counts as inside the run.
bool pastEnd(const SystemRecording& recording, const SystemRequest& request) {
  if (!request.point.byTime) return request.point.index > recording.lastPoint;
  return recording.lastPoint * recording.internalStep <
         request.point.time - pointTimeSlack * recording.internalStep;
}

// A signed term of a sum: a symbol or a number.
using Term = EquationTerm;

// Finds the symbol for one contribution by exact comparison with the element's stamped quantities;
// the first match wins. Quantities of the other side are passed over, since an equal value there
// would lend the wrong name. The sign is kept apart from the text: a value of -0.001 matching a
// quantity of 0.001 gives {true, symbol}, and without a match {true, "0.001"}.
Term termOf(const CircuitTables& circuit, const SystemRecording& recording,
            const RecordedSystem& system, const Contribution& c, bool rightHandSide) {
  for (const StampedQuantity& q : stampedQuantities(circuit, recording, system, c.element)) {
    if (q.inRightHandSide != rightHandSide) continue;
    if (c.value == q.value) return {false, q.symbol};
    if (c.value == -q.value) return {true, q.symbol};
  }
  return {c.value < 0, number(c.value < 0 ? -c.value : c.value)};
}

Term numberTerm(double value) {
  if (value == 1) return {false, ""};
  if (value == -1) return {true, ""};
  return {value < 0, number(value < 0 ? -value : value)};
}

}  // namespace

bool readSystemRequest(const char* text, SystemRequest& request) {
  // Filled apart and copied at the end, so a refused text leaves the caller's request untouched.
  SystemRequest r;
  const std::string whole = text;
  const size_t colon = whole.find(':');
  // Without a colon, substr takes the whole text as the point and the iteration stays 0, meaning
  // the last one. "7:2" splits into point 7 and iteration 2.
  const std::string point = whole.substr(0, colon);
  if (colon != std::string::npos) {
    // A typed 0 is refused, as is an empty text after the colon; the last iteration is asked for
    // by leaving the colon out.
    if (!readCount(whole.substr(colon + 1), r.iteration) || r.iteration < 1) return false;
  }
  if (point.rfind("t=", 0) == 0) {
    const std::string time = point.substr(2);
    double value = 0;
    // "t=" alone, trailing characters and negative times are all refused.
    if (time.empty() || readDecimal(time.c_str(), time.size(), &value) != time.size() || value < 0)
      return false;
    r.point.byTime = true;
    r.point.time = value;
  } else if (!readCount(point, r.point.index)) {
    return false;
  }
  request = r;
  return true;
}

// The order of the tests matters: the end of the run is consulted only once the run has started
// and the point was not recorded, and an iteration is looked up only in a recorded point.
RecordingProblem recordingProblem(const SystemRecording& recording, const SystemRequest& request) {
  if (!recording.runStarted) return RecordingProblem::notStarted;
  if (!recording.recorded)
    return pastEnd(recording, request) ? RecordingProblem::pastEnd : RecordingProblem::notReached;
  if (!recording.iteration(request.iteration)) return RecordingProblem::noSuchIteration;
  return RecordingProblem::none;
}

std::string problemMessage(const SystemRecording& recording, const SystemRequest& request,
                           RecordingProblem problem) {
  const double lastTime = recording.lastPoint * recording.internalStep;
  switch (problem) {
    case RecordingProblem::none:
      return "";
    case RecordingProblem::notStarted:
      return "a análise terminou antes de calcular o primeiro ponto: não há sistema para mostrar";
    case RecordingProblem::pastEnd:
      if (request.point.byTime)
        return formatText("t=%g está além do fim da análise (o último ponto é o %d, em t=%g)",
                          request.point.time, recording.lastPoint, lastTime);
      return formatText("o ponto %d está além do fim da análise (o último é o %d, em t=%g)",
                        request.point.index, recording.lastPoint, lastTime);
    case RecordingProblem::notReached:
      return "a análise parou antes do ponto pedido: não há sistema para mostrar";
    case RecordingProblem::noSuchIteration:
      return formatText(
          "o ponto %d (t=%g) teve %d iterações depois do último reinício: não há iteração %d",
          recording.point, recording.time, static_cast<int>(recording.systems.size()),
          request.iteration);
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// Numbers up to nodeCount are node voltages and the rest are currents: with two nodes, variable 2
// is written as v(name) and variable 3 as its bare name.
std::string variableLabel(const CircuitTables& circuit, int variable) {
  const std::string name = variableName(circuit, variable);
  return variable <= circuit.nodeCount ? "v(" + name + ")" : name;
}

std::string rowLabel(const CircuitTables& circuit, int row) {
  const std::string name = variableName(circuit, row);
  return (row <= circuit.nodeCount ? "nó " : "ramo ") + name;
}

std::vector<std::string> headingLines(const SystemRecording& recording,
                                      const RecordedSystem& system) {
  std::vector<std::string> lines;
  // The operating point has no step or method to show, so its heading states instead how the
  // elements are treated. The remark about point 0 is added only when the run went on past that
  // point.
  if (recording.operatingPoint)
    lines.push_back(formatText(
        "Sistema de equações do ponto de operação%s, iteração %d de %d: capacitores abertos, "
        "indutores em curto, fontes em t=0",
        recording.lastPoint > 0 ? " (o ponto 0 da análise no tempo)" : "", system.iteration,
        static_cast<int>(recording.systems.size())));
  else
    lines.push_back(
        formatText("Sistema de equações do ponto %d (t=%g s), iteração %d de %d; método %s, h=%g s",
                   recording.point, recording.time, system.iteration,
                   static_cast<int>(recording.systems.size()), methodCode(recording.method),
                   recording.stepSize));
  if (recording.restarts > 0)
    lines.push_back(formatText(
        "O ponto teve %d reinício(s) aleatório(s) (semente %u): as iterações contam a partir do "
        "último, e a iteração 1 parte dos valores sorteados",
        recording.restarts, recording.restartSeed));
  if (system.firstAssembly)
    lines.push_back(
        "Primeira montagem do ponto 0: sem iterado resolvido, diodos e transistores partem das "
        "suas estimativas iniciais");
  // A singular system is reported as such whatever the state of the point. The test for an
  // unaccepted point compares addresses, so the caller must pass the element of recording.systems
  // itself: a copy would never get that line.
  if (!system.solved) {
    lines.push_back(formatText("Sistema singular: pivô %g na coluna %d", system.singular.pivot,
                               system.singular.column));
  } else if (&system == &recording.systems.back() && !recording.accepted) {
    lines.push_back("O ponto não foi aceito: a análise parou nele");
  }
  return lines;
}

// Scans all the system's contributions and returns copies in the order they were written; an entry
// nothing was added to gives an empty list.
std::vector<Contribution> contributionsTo(const RecordedSystem& system, int row, int column) {
  std::vector<Contribution> found;
  for (const Contribution& c : system.contributions)
    if (c.row == row && c.column == column) found.push_back(c);
  return found;
}

std::string contributionLine(const CircuitTables& circuit, const RecordedSystem& system, int row,
                             int column) {
  const int n = system.variableCount();
  std::string line =
      column == n + 1 ? formatText("I[%d] = ", row) : formatText("G[%d,%d] = ", row, column);
  // The total is read from the entry, not summed from the contributions, so with each number
  // rounded to six digits the printed parts may not add up exactly to it.
  line += number(system.entry(row, column));
  const std::vector<Contribution> contributions = contributionsTo(system, row, column);
  for (size_t i = 0; i < contributions.size(); ++i) {
    // Negative parts keep their own sign after the plus, as in "G[1,2] = -0.001 = R1 -0.001". An
    // entry without contributions ends after its total.
    line += i == 0 ? " = " : " + ";
    line += elementLabel(circuit, contributions[i].element) + " " + number(contributions[i].value);
  }
  return line;
}

std::vector<std::string> contributionTerms(const CircuitTables& circuit,
                                           const SystemRecording& recording,
                                           const RecordedSystem& system, int row, int column) {
  const bool rightHandSide = column == system.variableCount() + 1;
  std::vector<std::string> lines;
  for (const Contribution& c : contributionsTo(system, row, column)) {
    std::string line = elementLabel(circuit, c.element) + ": " + number(c.value);
    // The text of a term carries no sign, so it is compared below with the number of the absolute
    // value; an unmatched -0.001 gives "0.001" on both sides and nothing is appended.
    const Term term = termOf(circuit, recording, system, c, rightHandSide);
    // A term that is only the number again says nothing more.
    if (term.text != number(c.value < 0 ? -c.value : c.value))
      line += " = " + std::string(term.negative ? "−" : "") + term.text;
    lines.push_back(line);
  }
  return lines;
}

RowEquation rowEquation(const CircuitTables& circuit, const SystemRecording& recording,
                        const RecordedSystem& system, int row) {
  const int n = system.variableCount();
  // The row's contributions by column, in the order written.
  std::vector<std::vector<Term>> terms(static_cast<size_t>(n) + 2);
  // Indexing by column leaves slot 0 unused and puts the right-hand side in slot n+1. Columns
  // below 1 have no place in the equation and are skipped.
  for (const Contribution& c : system.contributions) {
    if (c.row != row || c.column < 1) continue;
    terms[static_cast<size_t>(c.column)].push_back(
        termOf(circuit, recording, system, c, c.column == n + 1));
  }

  std::string symbols, numbers;
  for (int c : equationColumns(row, n)) {
    const double value = system.entry(row, c);
    // Contributions that cancel exactly, such as 0.001 and -0.001, leave a zero entry; the column
    // is then dropped from both forms, which keeps them matching term by term.
    if (value == 0) continue;
    const std::string variable = variableLabel(circuit, c);
    // All the symbols of a column are grouped into one coefficient, while the numeric form uses
    // the entry's total.
    appendTerm(symbols, groupOf(terms[static_cast<size_t>(c)], true), variable);
    appendTerm(numbers, numberTerm(value), variable);
  }
  // Both strings gain their terms in the same passes, so testing one is enough.
  if (symbols.empty()) symbols = numbers = "0";

  std::string rightSymbols;
  // These terms are listed even when they cancel, so the symbolic side can show several while the
  // numeric side shows 0. They have no variable to multiply, which is why termOf, unlike
  // numberTerm, writes out a 1.
  for (const Term& t : terms[static_cast<size_t>(n) + 1]) appendTerm(rightSymbols, t, "");
  if (rightSymbols.empty()) rightSymbols = "0";
  const double right = system.entry(row, n + 1);

  const std::string label = rowLabel(circuit, row) + ": ";
  return {label + symbols + " = " + rightSymbols, label + numbers + " = " + number(right)};
}

std::vector<std::string> systemReport(const CircuitTables& circuit,
                                      const SystemRecording& recording,
                                      const RecordedSystem& system) {
  const int n = system.variableCount();
  std::vector<std::string> lines = headingLines(recording, system);

  lines.push_back("Variáveis:");
  for (int v = 1; v <= n; ++v)
    lines.push_back(formatText("  %d %s: %s", v, variableName(circuit, v).c_str(),
                               v <= circuit.nodeCount ? "tensão do nó" : "corrente"));

  lines.push_back("Matriz G e lado direito I (linhas: equações; colunas: variáveis):");
  // The row names share one width, found before any row is written; the header starts with that
  // many blanks so that its columns stand over those of the rows.
  size_t nameWidth = 1;
  for (int v = 1; v <= n; ++v)
    nameWidth = std::max(nameWidth, displayWidth(variableName(circuit, v)));
  std::string header(nameWidth, ' ');
  for (int c = 1; c <= n; ++c) header += " " + padLeft(variableName(circuit, c), numberWidth);
  lines.push_back(header + " | " + padLeft("I", numberWidth));
  for (int r = 1; r <= n; ++r) {
    std::string line = padRight(variableName(circuit, r), nameWidth);
    for (int c = 1; c <= n; ++c) line += " " + padLeft(number(system.entry(r, c)), numberWidth);
    lines.push_back(line + " | " + padLeft(number(system.entry(r, n + 1)), numberWidth));
  }

  // The solution is read only after a successful solve; its values are indexed by variable, from
  // 1.
  if (system.solved) {
    lines.push_back("Solução:");
    for (int v = 1; v <= n; ++v)
      lines.push_back(formatText("  %s = %s", variableLabel(circuit, v).c_str(),
                                 number(system.solution[static_cast<size_t>(v)]).c_str()));
  } else {
    lines.push_back("Solução: nenhuma, o sistema é singular");
  }

  // Goes through the columns up to n+1 to include the right-hand side. Zero entries are left out,
  // even those whose contributions cancelled.
  lines.push_back("Contribuições:");
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n + 1; ++c)
      if (system.entry(r, c) != 0) lines.push_back("  " + contributionLine(circuit, system, r, c));

  lines.push_back("Equações:");
  for (int r = 1; r <= n; ++r) {
    const RowEquation equation = rowEquation(circuit, recording, system, r);
    lines.push_back("  " + equation.symbols);
    lines.push_back("  " + equation.numbers);
  }

  lines.push_back("Modelos dos elementos:");
  for (const std::string& line : companionLines(circuit, recording, system))
    lines.push_back("  " + line);
  return lines;
}
