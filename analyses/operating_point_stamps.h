// The operating point's stamps of the letters whose transient stamps integrate over time or follow
// it: capacitors C and B open, inductors L and X shorts, the coupling K nothing, and the
// independent sources I and V at their value at t = 0, scaled by the run's sourceFactor. Every
// other letter stamps at the operating point as in the transient (analyses/letter_stamps.h).
#pragma once

struct StampContext;

template <bool recorded = false>
void stampOpenCapacitor(const StampContext& stamp, int element);
template <bool recorded = false>
void stampOpenControlledCapacitor(const StampContext& stamp, int element);
// L: its current x carries whatever the circuit needs, with v_a − v_b = 0.
template <bool recorded = false>
void stampShortedInductor(const StampContext& stamp, int element);
// X: the same on the current variable its field x names in the operating point's system.
template <bool recorded = false>
void stampShortedNodalInductor(const StampContext& stamp, int element);
template <bool recorded = false>
void stampIgnoredCoupling(const StampContext& stamp, int element);
template <bool recorded = false>
void stampSteppedCurrentSource(const StampContext& stamp, int element);
template <bool recorded = false>
void stampSteppedVoltageSource(const StampContext& stamp, int element);
