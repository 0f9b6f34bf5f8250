// Capacitors: the linear C and the voltage-controlled B, each replaced at every assembly by the
// companion model of the run's integration method (backward Euler, trapezoidal, Gear), and the
// rules that every reactive element shares (point 0 from the initial conditions, the Gear start,
// refreshing carried state on the first assembly of a point only).
#pragma once

struct Element;
struct StampContext;

// The values of a C element's companions that change only with the steps h and h′ (engine/
// stamp_constants.h): C/h, 1.5·C/h, 2·C/h and 2·C/h′, in that order.
void capacitorConstants(const Element& e, double h, double previousH, double* values);

template <bool recorded = false, bool compressed = false>
void stampCapacitor(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampControlledCapacitor(const StampContext& stamp, int element);
