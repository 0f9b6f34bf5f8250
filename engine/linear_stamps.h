// The stamps of the linear elements without memory: resistor R, voltage-controlled current
// source G, independent sources I and V, voltage-controlled voltage source E, current-controlled
// current source F, current-controlled voltage source H and the ideal operational amplifier O.
// Each adds the same entries at every assembly (the sources
// re-evaluate their waveform at currentTime) and keeps no state. Currents count from node a to
// node b; an extra current j (field x, and y for H) leaves node a and enters node b.
#pragma once

struct StampContext;

void stampResistor(const StampContext& stamp, int element);
void stampVoltageControlledCurrent(const StampContext& stamp, int element);
void stampCurrentSource(const StampContext& stamp, int element);
void stampVoltageSource(const StampContext& stamp, int element);
void stampVoltageControlledVoltage(const StampContext& stamp, int element);
void stampCurrentControlledCurrent(const StampContext& stamp, int element);
void stampCurrentControlledVoltage(const StampContext& stamp, int element);
void stampOperationalAmplifier(const StampContext& stamp, int element);
