// The junction diode D, whose linearisation the bipolar transistor's junctions also use.
#pragma once

struct StampContext;

// The tangent of a junction at the iterate, as stamped.
struct DiodeResults {
  double diodeConductance;  // siemens
  double diodeCurrent;      // amperes, the equivalent current source from anode to cathode
};

// Adds the junction from anode a to cathode b, linearised at the present iterate.
DiodeResults stampDiode(const StampContext& stamp, int a, int b, double Is, double Vt);
// The D element's entry in the letter table: stampDiode with its nodes, p1 and p2.
void stampDiodeElement(const StampContext& stamp, int element);
