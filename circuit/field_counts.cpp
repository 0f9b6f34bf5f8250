// The table of required fields, by element letter.
#include "circuit/field_counts.h"

#include <array>

#include "circuit/circuit_tables.h"
#include "circuit/line_reader.h"

namespace {

constexpr std::array<int, 128> makeRequiredFields() {
  std::array<int, 128> t{};
  t['R'] = 3;
  t['G'] = t['E'] = t['F'] = t['H'] = 5;
  t['O'] = 4;
  t['I'] = t['V'] = 3;  // the nodes and the waveform's word
  t['C'] = t['L'] = t['X'] = 3;
  t['K'] = 3;
  t['B'] = 5;
  t['N'] = 2;  // the nodes; the eight values have their own message
  t['D'] = 2;
  t['Q'] = 4;
  t['M'] = 5;
  t['S'] = 4;
  t['.'] = 3;  // the two times and the method
  return t;
}

constexpr std::array<int, 128> requiredFields = makeRequiredFields();

}  // namespace

bool requireFields(const NetlistLine& line, int count) {
  const Element& element = line.circuit.elements[line.element];
  const auto letter = static_cast<unsigned char>(element.name[0]);
  const int required = letter < requiredFields.size() ? requiredFields[letter] : 0;
  if (count >= required) return true;
  return refuse(line, "Número errado de parâmetros no elemento %s. Lidos %d e deviam ser %d",
                element.name, count, required);
}
