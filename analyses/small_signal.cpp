// The small-signal terms, element by element in table order: first what the element's stamp added
// to the operating point's matrix, then its jω terms.
#include "analyses/small_signal.h"

#include <cmath>
#include <map>

#include "circuit/circuit_tables.h"

namespace {

constexpr double pi = 3.14159265358979323846;

class TermWriter {
 public:
  TermWriter(ComplexSystem& system, int element) : system(system), element(element) {}

  void real(int row, int column, double value) { add(row, column, value, 0); }
  void reactive(int row, int column, double value) { add(row, column, 0, value); }
  // A capacitance c from a to b controlled by c, d: jω·c·(v_c − v_d) from a to b, written as
  // stampTransconductance writes its four entries.
  void transcapacitance(int a, int b, int c, int d, double value) {
    reactive(a, c, value);
    reactive(b, d, value);
    reactive(a, d, -value);
    reactive(b, c, -value);
  }
  void source(int row, std::complex<double> value) {
    if (row >= 1 && row <= system.variableCount) system.sources.push_back({row, element, value});
  }

 private:
  void add(int row, int column, double realPart, double perOmega) {
    const int n = system.variableCount;
    if (row < 1 || row > n || column < 1 || column > n) return;  // ground's, or the right-hand side
    system.terms.push_back({row, column, element, realPart, perOmega});
  }

  ComplexSystem& system;
  int element;
};

// The current variable of an inductor a coupling names: its own, for L and for X (which has one
// in the operating point's system); 0 for an element of any other letter.
int inductorCurrent(const CircuitTables& circuit, int element) {
  if (element < 1 || element > circuit.elementCount) return 0;
  const Element& e = circuit.elements[element];
  return e.name[0] == 'L' || e.name[0] == 'X' ? e.x : 0;
}

void addReactiveTerms(const CircuitTables& circuit, const std::vector<double>& v, int element,
                      TermWriter& terms) {
  const Element& e = circuit.elements[element];
  auto voltage = [&](int node) {
    return node >= 0 && node < static_cast<int>(v.size()) ? v[static_cast<size_t>(node)] : 0.0;
  };
  switch (e.name[0]) {
    case 'C':
      terms.transcapacitance(e.a, e.b, e.a, e.b, e.p1);
      break;
    case 'B': {
      // q = k·v_ab·v_cd: dq = k·v_cd·dv_ab + k·v_ab·dv_cd at the operating point.
      const double vab = voltage(e.a) - voltage(e.b), vcd = voltage(e.c) - voltage(e.d);
      terms.transcapacitance(e.a, e.b, e.a, e.b, e.p1 * vcd);
      terms.transcapacitance(e.a, e.b, e.c, e.d, e.p1 * vab);
      break;
    }
    case 'L':
    case 'X':
      // The short's row, −v_a + v_b = 0, becomes −v_a + v_b + jωL·j = 0.
      terms.reactive(e.x, e.x, e.p1);
      break;
    case 'K': {
      const int x = inductorCurrent(circuit, e.a), y = inductorCurrent(circuit, e.b);
      if (x == 0 || y == 0) break;
      terms.reactive(x, y, e.p2);
      terms.reactive(y, x, e.p2);
      break;
    }
    case 'V':
    case 'I': {
      const SmallSignalValue& s = circuit.smallSignal[static_cast<size_t>(element)];
      if (!s.given) break;
      const double angle = s.phase * pi / 180;
      const std::complex<double> phasor(s.magnitude * std::cos(angle),
                                        s.magnitude * std::sin(angle));
      if (e.name[0] == 'V') {
        terms.source(e.x, phasor);
      } else {
        // As a current source drives its current: out of a, into b.
        terms.source(e.a, -phasor);
        terms.source(e.b, phasor);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

ComplexSystem smallSignalSystem(const CircuitTables& circuit, const RecordedSystem& atPoint) {
  ComplexSystem system;
  const int n = atPoint.variableCount();
  system.variableCount = n;
  std::vector<std::vector<const Contribution*>> byElement(
      static_cast<size_t>(circuit.elementCount) + 1);
  for (const Contribution& c : atPoint.contributions)
    if (c.element >= 1 && c.element <= circuit.elementCount)
      byElement[static_cast<size_t>(c.element)].push_back(&c);
  for (int i = 1; i <= circuit.elementCount; ++i) {
    TermWriter terms(system, i);
    for (const Contribution* c : byElement[static_cast<size_t>(i)])
      terms.real(c->row, c->column, c->value);
    addReactiveTerms(circuit, atPoint.iterate, i, terms);
  }
  return system;
}

GatheredSystem gatherSystem(const ComplexSystem& system) {
  GatheredSystem gathered;
  const int n = system.variableCount;
  gathered.variableCount = n;
  std::map<std::pair<int, int>, size_t> index;
  for (const ComplexTerm& t : system.terms) {
    auto [place, added] = index.try_emplace({t.row, t.column}, gathered.places.size());
    if (added) {
      gathered.places.push_back({t.row, t.column});
      gathered.real.push_back(0);
      gathered.perOmega.push_back(0);
    }
    gathered.real[place->second] += t.real;
    gathered.perOmega[place->second] += t.perOmega;
  }
  gathered.rightHandSide.assign(static_cast<size_t>(n), 0.0);
  for (const ComplexSourceTerm& s : system.sources)
    gathered.rightHandSide[static_cast<size_t>(s.row) - 1] += s.value;
  return gathered;
}

void entriesAt(const GatheredSystem& gathered, double omega, std::complex<double>* values) {
  for (size_t k = 0; k < gathered.places.size(); ++k)
    values[k] = {gathered.real[k], omega * gathered.perOmega[k]};
}

double angularFrequency(double frequency) {
  return 2 * pi * frequency;
}
