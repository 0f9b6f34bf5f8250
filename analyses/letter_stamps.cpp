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

template <bool recorded>
constexpr StampTable makeStampTable() {
  StampTable t{};  // any other letter: nullptr, stamps nothing
  t['R'] = stampResistor<recorded>;
  t['G'] = stampVoltageControlledCurrent<recorded>;
  t['I'] = stampCurrentSource<recorded>;
  t['V'] = stampVoltageSource<recorded>;
  t['E'] = stampVoltageControlledVoltage<recorded>;
  t['F'] = stampCurrentControlledCurrent<recorded>;
  t['H'] = stampCurrentControlledVoltage<recorded>;
  t['O'] = stampOperationalAmplifier<recorded>;
  t['C'] = stampCapacitor<recorded>;
  t['B'] = stampControlledCapacitor<recorded>;
  t['L'] = stampInductor<recorded>;
  t['X'] = stampNodalInductor<recorded>;
  t['K'] = stampCoupling<recorded>;
  t['D'] = stampDiodeElement<recorded>;  // stampDiode with the element's nodes, p1 and p2
  t['S'] = stampSwitch<recorded>;
  t['N'] = stampPiecewiseResistor<recorded>;
  t['Q'] = stampBipolar<recorded>;
  t['M'] = stampMosfet<recorded>;
  return t;
}

constexpr StampTable builtInStamps = makeStampTable<false>();
constexpr StampTable recordedStamps = makeStampTable<true>();

}  // namespace

StampFunction stampForLetter(unsigned char letter) {
  return letter < builtInStamps.size() ? builtInStamps[letter] : nullptr;
}

StampFunction recordedStampForLetter(unsigned char letter) {
  return letter < recordedStamps.size() ? recordedStamps[letter] : nullptr;
}

const LetterStamps& transientStamps() {
  static constexpr LetterStamps stamps{builtInStamps, recordedStamps};
  return stamps;
}
