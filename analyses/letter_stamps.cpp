// The letter table of element stamps: one entry per element letter, so a new kind of element
// adds a line here rather than a branch to the driver.
#include "analyses/letter_stamps.h"

#include "devices/bipolar.h"
#include "devices/capacitor.h"
#include "devices/diode.h"
#include "devices/inductor.h"
#include "devices/mosfet.h"
#include "devices/piecewise_resistor.h"
#include "devices/switch.h"
#include "engine/linear_stamps.h"

namespace {

template <bool recorded, bool compressed = false>
constexpr StampTable makeStampTable() {
  StampTable t{};  // any other letter: nullptr, stamps nothing
  t['R'] = stampResistor<recorded, compressed>;
  t['G'] = stampVoltageControlledCurrent<recorded, compressed>;
  t['I'] = stampCurrentSource<recorded, compressed>;
  t['V'] = stampVoltageSource<recorded, compressed>;
  t['E'] = stampVoltageControlledVoltage<recorded, compressed>;
  t['F'] = stampCurrentControlledCurrent<recorded, compressed>;
  t['H'] = stampCurrentControlledVoltage<recorded, compressed>;
  t['O'] = stampOperationalAmplifier<recorded, compressed>;
  t['C'] = stampCapacitor<recorded, compressed>;
  t['B'] = stampControlledCapacitor<recorded, compressed>;
  t['L'] = stampInductor<recorded, compressed>;
  t['X'] = stampNodalInductor<recorded, compressed>;
  t['K'] = stampCoupling<recorded, compressed>;
  t['D'] =
      stampDiodeElement<recorded, compressed>;  // stampDiode with the element's nodes, p1 and p2
  t['S'] = stampSwitch<recorded, compressed>;
  t['N'] = stampPiecewiseResistor<recorded, compressed>;
  t['Q'] = stampBipolar<recorded, compressed>;
  t['M'] = stampMosfet<recorded, compressed>;
  return t;
}

constexpr StampTable builtInStamps = makeStampTable<false>();
constexpr StampTable recordedStamps = makeStampTable<true>();
constexpr StampTable compressedStamps = makeStampTable<false, true>();

// The letters whose transient stamps read no iterate: the linear elements, and the reactive
// ones, whose companions follow the points before.
constexpr std::array<bool, 128> samePerPoint = [] {
  std::array<bool, 128> same{};
  for (unsigned char letter : {'R', 'G', 'I', 'V', 'E', 'F', 'H', 'O', 'C', 'L', 'X', 'K'})
    same[letter] = true;
  return same;
}();

}  // namespace

StampFunction stampForLetter(unsigned char letter) {
  return letter < builtInStamps.size() ? builtInStamps[letter] : nullptr;
}

StampFunction recordedStampForLetter(unsigned char letter) {
  return letter < recordedStamps.size() ? recordedStamps[letter] : nullptr;
}

const LetterStamps& transientStamps() {
  static constexpr LetterStamps stamps{builtInStamps, recordedStamps, compressedStamps,
                                       samePerPoint};
  return stamps;
}
