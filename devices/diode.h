// The junction diode D, whose linearisation the bipolar transistor's junctions also use.
#pragma once

struct StampContext;

// The tangent of a junction at the iterate, as stamped.
struct DiodeResults {
  double diodeConductance;  // siemens
  double diodeCurrent;      // amperes, the equivalent current source from anode to cathode
};

// The voltage at which the junction from a to b is linearised: 0.6 V while there is no solved
// iterate, else the iterate's v_a − v_b held to at most 36·Vt.
double junctionVoltage(const StampContext& stamp, int a, int b, double Vt);
// Adds the junction from anode a to cathode b, linearised at the present iterate.
template <bool recorded = false, bool compressed = false>
DiodeResults stampDiode(const StampContext& stamp, int a, int b, double Is, double Vt);
// The D element's entry in the letter table: stampDiode with its nodes, p1 and p2.
template <bool recorded = false, bool compressed = false>
void stampDiodeElement(const StampContext& stamp, int element);
