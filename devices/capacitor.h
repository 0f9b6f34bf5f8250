// Capacitors: the linear C and the voltage-controlled B, each replaced at every assembly by the
// companion model of the run's integration method (backward Euler, trapezoidal, Gear), and the
// rules that every reactive element shares (point 0 from the initial conditions, the Gear start,
// refreshing carried state on the first assembly of a point only).
#pragma once

struct StampContext;

template <bool recorded = false>
void stampCapacitor(const StampContext& stamp, int element);
template <bool recorded = false>
void stampControlledCapacitor(const StampContext& stamp, int element);
