// The operating point in the log: "Ponto de operação:", every variable with its unit and an
// engineering prefix ("v(b) = 2.345 V", "j(V1) = -4.51 mA"), then the state of every nonlinear
// element: a diode on or off with its current and conductance, a bipolar transistor's region with
// Ic, Ib, Vbe, Vce, gm and rπ, a MOS transistor's region with Id, Vgs, Vds, gm and gds, a switch on
// or off, a piecewise-linear resistor's segment.
#pragma once

#include <string>
#include <vector>

#include "engine/system_recorder.h"

struct CircuitTables;
struct Log;

// "v(a)" for a node, "j(V1)" for the current of V1, "jx(H1)" and "jy(H1)" for those of H1; the
// currents of X elements at the operating point (after the circuit's variables) are "j(X1)".
std::string operatingPointLabel(const CircuitTables& circuit, int variable);

// Logs the values of the variables 1..variableCount of solution (variableCount: the operating
// point's system, the X currents included) and the lines of the elements' tangents there.
void logOperatingPoint(Log& log, const CircuitTables& circuit, const double* solution,
                       int variableCount, const std::vector<CompanionRecord>& tangents);
