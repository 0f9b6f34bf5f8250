// The complex system in words. Numbers are printed as "%g" prints them; the real parts of the
// entries are the operating point's own conductances, named by the symbols its companion models
// give them (inspection/companion_text.h), the jω parts named by the reactive element's value.
#include "inspection/frequency_system_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/text_format.h"
#include "base/typed_number.h"
#include "circuit/circuit_tables.h"
#include "inspection/companion_text.h"
#include "inspection/equation_terms.h"
#include "inspection/system_report.h"

namespace {

constexpr double pi = 3.14159265358979323846;
const char* const minus = "\u2212";  // −

// "%g" keeps six significant digits, so the printed parts of an entry may not add up exactly to
// its printed total. Sums and comparisons here use the unrounded doubles.
std::string number(double value) {
  return formatText("%g", value);
}

double omegaOf(const FrequencyInspection& inspection) {
  return 2 * pi * inspection.frequency;
}

std::complex<double> termValue(const ComplexTerm& t, double omega) {
  return {t.real, omega * t.perOmega};
}

// The operating point's assembly as a recording of its own, for the companion models' texts.
SystemRecording operatingPointRecording(const CircuitTables& circuit,
                                        const FrequencyInspection& inspection) {
  SystemRecording recording;
  recording.runStarted = recording.recorded = recording.accepted = true;
  recording.operatingPoint = true;
  recording.internalStep = 1;
  recording.method = circuit.analysisParameters.method;
  // The recording holds a copy of the operating point as its one system, which is why realSymbol
  // and smallSignalLines can read it with systems.front().
  recording.systems.push_back(inspection.operatingPoint);
  return recording;
}

char letterOf(const CircuitTables& circuit, int element) {
  return circuit.elements[static_cast<size_t>(element)].name[0];
}

double voltageAt(const FrequencyInspection& inspection, int node) {
  const std::vector<double>& v = inspection.operatingPoint.iterate;
  // An index outside the iterate reads as 0 V, so an empty or short iterate gives zero voltages
  // instead of a read past its end.
  return node >= 0 && node < static_cast<int>(v.size()) ? v[static_cast<size_t>(node)] : 0.0;
}

// A signed symbol of a sum; "jω·C1" reads as one factor, no parentheses needed.
using Term = EquationTerm;

// The symbol of a jω part: the reactive element's own value, as it wrote it.
Term reactiveSymbol(const CircuitTables& circuit, const FrequencyInspection& inspection,
                    const ComplexTerm& t) {
  const Element& e = circuit.elements[static_cast<size_t>(t.element)];
  const std::string name = elementLabel(circuit, t.element);
  const double value = t.perOmega;
  // The comparison is exact: a symbol is used only when the stamp equals the element's value or
  // its negative to the last bit. With p1 = 1e-6, a perOmega of -1e-6 on C1 gives {true, "jω·C1"}.
  // An own value of 0 cannot match, since frequencyRowEquation calls this only for a nonzero
  // perOmega.
  auto named = [&](double own, const std::string& symbol) -> std::optional<Term> {
    if (value == own) return Term{false, "jω·" + symbol};
    if (value == -own) return Term{true, "jω·" + symbol};
    return std::nullopt;
  };
  std::optional<Term> found;
  switch (e.name[0]) {
    case 'C':
    case 'L':
    case 'X':
      found = named(e.p1, name);
      break;
    case 'K':
      found = named(e.p2, "M(" + name + ")");
      break;
    // This element has no fixed capacitance: its two values are p1 times a controlling voltage,
    // recomputed here from the operating point. Since named compares exactly, a product rounded
    // differently from the stamped one would lose its symbol and be printed as a number. C is
    // tried before Cm, so it wins when v_ab and v_cd have the same magnitude.
    case 'B': {
      const double vab = voltageAt(inspection, e.a) - voltageAt(inspection, e.b);
      const double vcd = voltageAt(inspection, e.c) - voltageAt(inspection, e.d);
      found = named(e.p1 * vcd, "C(" + name + ")");
      if (!found) found = named(e.p1 * vab, "Cm(" + name + ")");
      break;
    }
    default:
      break;
  }
  if (found) return *found;
  // A value no symbol explains is still shown, as its magnitude with the sign kept apart, so that
  // groupOf and appendTerm can place the minus.
  return {value < 0, "jω·" + number(std::fabs(value))};
}

// The symbol of a real part: the quantity the element's stamp wrote at the operating point.
Term realSymbol(const CircuitTables& circuit, const SystemRecording& recording,
                const ComplexTerm& t) {
  // The first quantity that matches exactly wins, so the order stampedQuantities returns decides
  // between symbols of equal value. Right-hand side quantities are passed over because the term is
  // a matrix entry, and an equal number there would give it a wrong name.
  for (const StampedQuantity& q :
       stampedQuantities(circuit, recording, recording.systems.front(), t.element)) {
    if (q.inRightHandSide) continue;
    if (t.real == q.value) return {false, q.symbol};
    if (t.real == -q.value) return {true, q.symbol};
  }
  return {t.real < 0, number(std::fabs(t.real))};
}

// A complex coefficient as a term of a sum: real ones with their sign apart, the others whole.
Term numberTerm(std::complex<double> value, ComplexForm form) {
  // Only a real value in rectangular form can hand its sign to appendTerm; 1 and −1 become an
  // empty text, so the variable stands alone. Everything else stays whole in parentheses with a
  // plus before it: in polar form −5 becomes "(5∠180°)", where the angle already carries the sign.
  if (value.imag() == 0 && form == ComplexForm::rectangular) {
    const double r = value.real();
    if (r == 1) return {false, ""};
    if (r == -1) return {true, ""};
    return {r < 0, number(std::fabs(r))};
  }
  return {false, "(" + complexText(value, form) + ")"};
}

std::string variableName(const CircuitTables& circuit, int v) {
  return circuit.variableNames[static_cast<size_t>(v)].data();
}

std::string phasorText(std::complex<double> value, const char* unit) {
  return complexText(value) + " " + unit + " (" + complexText(value, ComplexForm::polar) + ")";
}

}  // namespace

// Writes 3 − 4j as "3 − j4" and, in polar form, as "5∠-53.1301°". A part that is exactly zero is
// left out, and a value with no imaginary part, zero included, is printed as a plain real number.
std::string complexText(std::complex<double> value, ComplexForm form) {
  const double re = value.real(), im = value.imag();
  if (form == ComplexForm::polar) {
    // Zero has no meaningful angle, so it is written without one.
    if (re == 0 && im == 0) return "0";
    return formatText("%g∠%g°", std::abs(value), std::atan2(im, re) * 180 / pi);
  }
  if (im == 0) return number(re);
  const std::string imaginary = "j" + number(std::fabs(im));
  // A purely imaginary negative value takes a plain hyphen, "-j2", as "%g" writes negative
  // numbers; the longer minus with blanks is kept for joining two parts.
  if (re == 0) return (im < 0 ? "-" : "") + imaginary;
  return number(re) + (im < 0 ? std::string(" ") + minus + " " : " + ") + imaginary;
}

// Accepts "f=" followed by a number that takes up the whole rest of the text. The frequency is
// written only on success, so the caller's value survives a refused request.
bool readFrequencyRequest(const char* text, double& frequency) {
  if (strncmp(text, "f=", 2) != 0) return false;
  const std::string_view value(text + 2);
  const TypedNumber read = readTypedText(value);
  // Writing the test as !(value > 0) also refuses NaN, which value <= 0 would let through. Zero,
  // negative and infinite frequencies are refused too.
  if (read.status != TypedNumberStatus::number || read.length != value.size() ||
      !(read.value > 0) || !std::isfinite(read.value))
    return false;
  frequency = read.value;
  return true;
}

// Column variableCount + 1 stands for the right-hand side, a convention the other functions here
// share. The entry is summed afresh from the stamped terms on each call, and a position without
// terms gives 0.
std::complex<double> frequencyEntry(const FrequencyInspection& inspection, int row, int column) {
  const ComplexSystem& system = inspection.system;
  if (column == system.variableCount + 1) {
    std::complex<double> sum = 0;
    for (const ComplexSourceTerm& s : system.sources)
      if (s.row == row) sum += s.value;
    return sum;
  }
  // The real and per-ω parts are summed apart and ω is applied once at the end: terms of 0.01 and
  // 1e-6 per ω at ω = 1000 rad/s give 0.01 + j0.001.
  double real = 0, perOmega = 0;
  for (const ComplexTerm& t : system.terms) {
    if (t.row != row || t.column != column) continue;
    real += t.real;
    perOmega += t.perOmega;
  }
  return {real, omegaOf(inspection) * perOmega};
}

std::vector<std::string> frequencyHeadingLines(const FrequencyInspection& inspection) {
  std::vector<std::string> lines{
      formatText("Sistema de equações da resposta em frequência em f = %g Hz (ω = %g rad/s): o "
                 "circuito linearizado no ponto de operação, capacitores como jωC e indutores "
                 "como jωL",
                 inspection.frequency, omegaOf(inspection))};
  if (!inspection.solved)
    lines.push_back(formatText("Sistema singular: pivô %g na coluna %d", inspection.singular.pivot,
                               inspection.singular.column));
  return lines;
}

// Writes the total first and then each stamp behind it, for example "Y[1,1] = 0.01 + j0.001 = R1
// 0.01 + C1 j0.001". An element that stamped the position twice is listed twice here, while
// frequencyContributors names it once. Without stamps the line ends after the total.
std::string frequencyContributionLine(const CircuitTables& circuit,
                                      const FrequencyInspection& inspection, int row, int column,
                                      ComplexForm form) {
  const int n = inspection.system.variableCount;
  const bool rightHandSide = column == n + 1;
  std::string line =
      rightHandSide ? formatText("I[%d] = ", row) : formatText("Y[%d,%d] = ", row, column);
  line += complexText(frequencyEntry(inspection, row, column), form);
  bool first = true;
  auto add = [&](int element, std::complex<double> value) {
    line += first ? " = " : " + ";
    first = false;
    line += elementLabel(circuit, element) + " " + complexText(value, form);
  };
  if (rightHandSide) {
    for (const ComplexSourceTerm& s : inspection.system.sources)
      if (s.row == row) add(s.element, s.value);
  } else {
    for (const ComplexTerm& t : inspection.system.terms)
      if (t.row == row && t.column == column) add(t.element, termValue(t, omegaOf(inspection)));
  }
  return line;
}

// Elements come in the order of their first stamp at the position; the search before each
// insertion drops repeats without disturbing that order.
std::vector<int> frequencyContributors(const FrequencyInspection& inspection, int row, int column) {
  std::vector<int> elements;
  auto add = [&](int element) {
    if (std::find(elements.begin(), elements.end(), element) == elements.end())
      elements.push_back(element);
  };
  if (column == inspection.system.variableCount + 1) {
    for (const ComplexSourceTerm& s : inspection.system.sources)
      if (s.row == row) add(s.element);
  } else {
    for (const ComplexTerm& t : inspection.system.terms)
      if (t.row == row && t.column == column) add(t.element);
  }
  return elements;
}

// Writes the row twice, in symbols and in numbers. The terms are first sorted by column, then both
// left sides grow in one pass over equationColumns, so they show the same variables in the same
// order.
FrequencyRowEquation frequencyRowEquation(const CircuitTables& circuit,
                                          const FrequencyInspection& inspection, int row,
                                          ComplexForm form) {
  const int n = inspection.system.variableCount;
  const SystemRecording recording = operatingPointRecording(circuit, inspection);
  // Columns count from 1, so slot 0 stays empty; the right-hand side has no slot, as its terms
  // come from the sources.
  std::vector<std::vector<Term>> terms(static_cast<size_t>(n) + 1);
  for (const ComplexTerm& t : inspection.system.terms) {
    if (t.row != row) continue;
    std::vector<Term>& column = terms[static_cast<size_t>(t.column)];
    // A term with both parts gives two symbols. One that is zero in both still gets a real symbol,
    // so a quantity that happens to be 0 at this operating point remains visible in the
    // coefficient.
    if (t.real != 0 || t.perOmega == 0) column.push_back(realSymbol(circuit, recording, t));
    if (t.perOmega != 0) column.push_back(reactiveSymbol(circuit, inspection, t));
  }
  std::string symbols, numbers;
  for (int c : equationColumns(row, n)) {
    const std::complex<double> value = frequencyEntry(inspection, row, c);
    // Skips columns without terms, for which groupOf would have nothing to group, and also those
    // whose contributions cancel exactly.
    if (value == 0.0) continue;
    const std::string variable = variableLabel(circuit, c);
    // Passing false for productsToo lets a lone "jω·C1" stand without parentheses, while "1/R1"
    // still gets them.
    appendTerm(symbols, groupOf(terms[static_cast<size_t>(c)], false), variable);
    appendTerm(numbers, numberTerm(value, form), variable);
  }
  // Both sums are extended together, so testing one of them is enough.
  if (symbols.empty()) symbols = numbers = "0";
  std::string rightSymbols;
  for (const ComplexSourceTerm& s : inspection.system.sources) {
    if (s.row != row) continue;
    // A current source's phasor leaves its first node: the right-hand side there is its negative.
    const Element& e = circuit.elements[static_cast<size_t>(s.element)];
    // The sign comes from the source's nodes and not from its value: for I1 from node 1 to node 2,
    // row 1 reads "− I1" and row 2 "I1", whatever the phasor.
    const bool negative = e.name[0] == 'I' && e.a == row && e.a != e.b;
    appendTerm(rightSymbols, {negative, elementLabel(circuit, s.element)}, "");
  }
  if (rightSymbols.empty()) rightSymbols = "0";
  const std::string label = rowLabel(circuit, row) + ": ";
  return {label + symbols + " = " + rightSymbols,
          label + numbers + " = " + complexText(frequencyEntry(inspection, row, n + 1), form)};
}

// Gives one line per element in table order. Reactive elements and sources are described at the
// inspected frequency; other elements keep the companion line of the operating point, for which
// the recording is built.
std::vector<std::string> smallSignalLines(const CircuitTables& circuit,
                                          const FrequencyInspection& inspection) {
  const SystemRecording recording = operatingPointRecording(circuit, inspection);
  const RecordedSystem& atPoint = recording.systems.front();
  const double omega = omegaOf(inspection);
  const std::complex<double> j(0, 1);
  std::vector<std::string> lines;
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const Element& e = circuit.elements[static_cast<size_t>(i)];
    const std::string name = elementLabel(circuit, i);
    const char* a = circuit.variableNames[static_cast<size_t>(e.a)].data();
    const char* b = circuit.variableNames[static_cast<size_t>(e.b)].data();
    switch (letterOf(circuit, i)) {
      case 'C':
        // The strings behind c_str() are temporaries that live until the end of this full
        // expression, so they outlast the formatText call. Storing such a pointer in a variable
        // first would leave it dangling.
        lines.push_back(formatText("%s: capacitor, Y = jωC = %s S entre %s e %s (C = %g F)",
                                   name.c_str(), complexText(j * omega * e.p1).c_str(), a, b,
                                   e.p1));
        break;
      case 'B': {
        // With k = 1e-6, v_cd = 2 V and v_ab = 5 V, C is 2e-6 F and Cm is 5e-6 F; at ω = 1000
        // rad/s they print as j0.002 S and j0.005 S.
        const double vab = voltageAt(inspection, e.a) - voltageAt(inspection, e.b);
        const double vcd = voltageAt(inspection, e.c) - voltageAt(inspection, e.d);
        lines.push_back(formatText(
            "%s: capacitor controlado por tensão, no ponto de operação (v_ab = %g V, v_cd = %g V): "
            "jω·C = jω·k·v_cd = %s S entre %s e %s e jω·Cm = jω·k·v_ab = %s S de %s para %s, "
            "controlada por v(%s) − v(%s)",
            name.c_str(), vab, vcd, complexText(j * omega * (e.p1 * vcd)).c_str(), a, b,
            complexText(j * omega * (e.p1 * vab)).c_str(), a, b,
            circuit.variableNames[static_cast<size_t>(e.c)].data(),
            circuit.variableNames[static_cast<size_t>(e.d)].data()));
        break;
      }
      case 'L':
      case 'X':
        // An inductor is described by the equation of its own current, the variable e.x, and
        // therefore by an impedance, where the capacitors above give an admittance between nodes.
        lines.push_back(formatText(
            "%s: indutor, Z = jωL = %s ohms na equação da corrente %s: v(%s) − v(%s) = jωL·%s "
            "(L = %g H)",
            name.c_str(), complexText(j * omega * e.p1).c_str(), variableName(circuit, e.x).c_str(),
            a, b, variableName(circuit, e.x).c_str(), e.p1));
        break;
      case 'K':
        // For a coupling, e.a and e.b are indices of elements, not nodes, hence elementLabel in
        // place of a and b.
        lines.push_back(formatText(
            "%s: acoplamento, jωM = %s ohms entre as correntes de %s e %s "
            "(M = %g H)",
            name.c_str(), complexText(j * omega * e.p2).c_str(), elementLabel(circuit, e.a).c_str(),
            elementLabel(circuit, e.b).c_str(), e.p2));
        break;
      case 'V':
      case 'I': {
        const SmallSignalValue& s = circuit.smallSignal[static_cast<size_t>(i)];
        const bool voltage = e.name[0] == 'V';
        if (!s.given) {
          lines.push_back(formatText(voltage ? "%s: fonte de tensão sem campo AC: 0 V, um curto "
                                               "no circuito de pequenos sinais"
                                             : "%s: fonte de corrente sem campo AC: 0 A, aberta "
                                               "no circuito de pequenos sinais",
                                     name.c_str()));
          break;
        }
        // The phase is held in degrees while std::polar takes radians: magnitude 1 at 60° becomes
        // 0.5 + j0.866025.
        const std::complex<double> phasor =
            std::polar(s.magnitude, s.phase * pi / 180);  // as the system has it
        // Both formats take the same sequence of argument types but order the last three strings
        // differently: a, b, phasor for a voltage source and phasor, a, b for a current source. A
        // change to either text must keep the conditionals below in step.
        lines.push_back(formatText(voltage ? "%s: fonte de tensão, AC %g %g°: v(%s) − v(%s) = %s"
                                           : "%s: fonte de corrente, AC %g %g°: %s de %s para %s",
                                   name.c_str(), s.magnitude, s.phase,
                                   voltage ? a : phasorText(phasor, "A").c_str(), voltage ? b : a,
                                   voltage ? phasorText(phasor, "V").c_str() : b));
        break;
      }
      default:
        lines.push_back(companionLine(circuit, recording, atPoint, i));
        break;
    }
  }
  return lines;
}

std::vector<std::string> frequencySystemReport(const CircuitTables& circuit,
                                               const FrequencyInspection& inspection) {
  const int n = inspection.system.variableCount;
  std::vector<std::string> lines = frequencyHeadingLines(inspection);

  lines.push_back("Variáveis:");
  // Variables are numbered with the node voltages first, up to nodeCount, and the currents after
  // them.
  for (int v = 1; v <= n; ++v)
    lines.push_back(formatText("  %d %s: %s", v, variableName(circuit, v).c_str(),
                               v <= circuit.nodeCount ? "tensão do nó" : "corrente"));

  lines.push_back("Matriz Y e lado direito I (linhas: equações; colunas: variáveis):");
  // Rows are indexed from 1 but the cells inside a row from 0, so column c is at c − 1 and the
  // right-hand side at n. The widths are indexed by column directly, up to n + 1.
  std::vector<std::vector<std::string>> cells(static_cast<size_t>(n) + 1);
  std::vector<size_t> widths(static_cast<size_t>(n) + 2, 1);
  size_t nameWidth = 1;
  for (int v = 1; v <= n; ++v) {
    nameWidth = std::max(nameWidth, displayWidth(variableName(circuit, v)));
    widths[static_cast<size_t>(v)] = displayWidth(variableName(circuit, v));
  }
  // All cells are formatted before any line is built, because a column's width is known only after
  // its last row. displayWidth is used because "−" takes several bytes in UTF-8 but one place on
  // the screen.
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) {
      cells[static_cast<size_t>(r)].push_back(complexText(frequencyEntry(inspection, r, c)));
      widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)],
                                                displayWidth(cells[static_cast<size_t>(r)].back()));
    }
  }
  std::string header(nameWidth, ' ');
  for (int c = 1; c <= n; ++c)
    header += "  " + padLeft(variableName(circuit, c), widths[static_cast<size_t>(c)]);
  lines.push_back(header + " | " + padLeft("I", widths[static_cast<size_t>(n) + 1]));
  for (int r = 1; r <= n; ++r) {
    std::string line = padRight(variableName(circuit, r), nameWidth);
    for (int c = 1; c <= n; ++c)
      line += "  " + padLeft(cells[static_cast<size_t>(r)][static_cast<size_t>(c) - 1],
                             widths[static_cast<size_t>(c)]);
    lines.push_back(line + " | " +
                    padLeft(cells[static_cast<size_t>(r)][static_cast<size_t>(n)],
                            widths[static_cast<size_t>(n) + 1]));
  }

  // The solution is read only when the system was solved; otherwise the section says that there is
  // none.
  if (inspection.solved) {
    lines.push_back("Solução:");
    for (int v = 1; v <= n; ++v) {
      const std::complex<double> x = inspection.solution[static_cast<size_t>(v)];
      // The level is 20·log10 of the magnitude, so 0.1 gives -20 dB; a magnitude of exactly 0
      // gives minus infinity, which "%g" prints as "-inf".
      lines.push_back(formatText("  %s = %s = %s (%g dB)", variableLabel(circuit, v).c_str(),
                                 complexText(x).c_str(), complexText(x, ComplexForm::polar).c_str(),
                                 20 * std::log10(std::abs(x))));
    }
  } else {
    lines.push_back("Solução: nenhuma, o sistema é singular");
  }

  lines.push_back("Contribuições:");
  // Positions whose total is exactly 0 are left out, including those where nonzero contributions
  // cancel.
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n + 1; ++c)
      if (frequencyEntry(inspection, r, c) != 0.0)
        lines.push_back("  " + frequencyContributionLine(circuit, inspection, r, c));

  lines.push_back("Equações:");
  for (int r = 1; r <= n; ++r) {
    // Each call builds its own recording, copying the operating point's system once per row.
    const FrequencyRowEquation equation = frequencyRowEquation(circuit, inspection, r);
    lines.push_back("  " + equation.symbols);
    lines.push_back("  " + equation.numbers);
  }

  lines.push_back("Modelos dos elementos:");
  for (const std::string& line : smallSignalLines(circuit, inspection))
    lines.push_back("  " + line);
  return lines;
}
