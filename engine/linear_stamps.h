// The stamps of the linear elements without memory: resistor R, voltage-controlled current
// source G, independent sources I and V, voltage-controlled voltage source E, current-controlled
// current source F, current-controlled voltage source H and the ideal operational amplifier O.
// Each takes the element's number, adds the same entries at every assembly (the sources
// re-evaluate their waveform at currentTime) and keeps no state. Currents count from node a to
// node b; an extra current j (field x, and y for H) leaves node a and enters node b.
#pragma once

struct Program;

void stampResistor(Program& program, int element);
void stampVoltageControlledCurrent(Program& program, int element);
void stampCurrentSource(Program& program, int element);
void stampVoltageSource(Program& program, int element);
void stampVoltageControlledVoltage(Program& program, int element);
void stampCurrentControlledCurrent(Program& program, int element);
void stampCurrentControlledVoltage(Program& program, int element);
void stampOperationalAmplifier(Program& program, int element);
