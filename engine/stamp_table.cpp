// The letter table of element stamps: one entry per element letter, so a new kind of element
// adds a line here rather than a branch to the driver.
#include "engine/stamp_table.h"

#include "devices/bipolar.h"
#include "devices/capacitor.h"
#include "devices/diode.h"
#include "devices/inductor.h"
#include "devices/mosfet.h"
#include "devices/piecewise_resistor.h"
#include "devices/switch.h"
#include "engine/linear_stamps.h"

namespace {

constexpr StampTable makeStampTable() {
  StampTable t{};  // any other letter: nullptr, stamps nothing
  t['R'] = stampResistor;
  t['G'] = stampVoltageControlledCurrent;
  t['I'] = stampCurrentSource;
  t['V'] = stampVoltageSource;
  t['E'] = stampVoltageControlledVoltage;
  t['F'] = stampCurrentControlledCurrent;
  t['H'] = stampCurrentControlledVoltage;
  t['O'] = stampOperationalAmplifier;
  t['C'] = stampCapacitor;
  t['B'] = stampControlledCapacitor;
  t['L'] = stampInductor;
  t['X'] = stampNodalInductor;
  t['K'] = stampCoupling;
  t['D'] = stampDiodeElement;  // stampDiode with the element's nodes, p1 and p2
  t['S'] = stampSwitch;
  t['N'] = stampPiecewiseResistor;
  t['Q'] = stampBipolar;
  t['M'] = stampMosfet;
  return t;
}

constexpr StampTable builtInStamps = makeStampTable();

}  // namespace

StampFunction stampForLetter(unsigned char letter) {
  return letter < builtInStamps.size() ? builtInStamps[letter] : nullptr;
}
