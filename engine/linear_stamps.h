// The stamps of the linear elements without memory: resistor R, voltage-controlled current
// source G, independent sources I and V, voltage-controlled voltage source E, current-controlled
// current source F, current-controlled voltage source H and the ideal operational amplifier O.
// Each adds the same entries at every assembly (the sources
// re-evaluate their waveform at currentTime) and keeps no state. Currents count from node a to
// node b; an extra current j (field x, and y for H) leaves node a and enters node b.
#pragma once

struct Element;
struct StampContext;

// A resistor's conductance 1/p1, computed once per run (engine/stamp_constants.h).
void resistorConstants(const Element& e, double* values);

template <bool recorded = false, bool compressed = false>
void stampResistor(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampVoltageControlledCurrent(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampCurrentSource(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampVoltageSource(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampVoltageControlledVoltage(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampCurrentControlledCurrent(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampCurrentControlledVoltage(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampOperationalAmplifier(const StampContext& stamp, int element);
