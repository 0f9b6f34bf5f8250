// Inductors: L with a current variable and a branch equation, X of pure nodal analysis as a
// conductance and a carried current source, and K, the mutual inductance between two L.
#pragma once

struct Element;
struct StampContext;

// The values that change only with the step h (engine/stamp_constants.h): for L, L/h, 2·L/h and
// 1.5·L/h; for X, h/L and (h/L)·0.5; for K, M/h, 2·M/h and 1.5·M/h, in those orders.
void inductorConstants(const Element& e, double h, double* values);
void nodalInductorConstants(const Element& e, double h, double* values);
void couplingConstants(const Element& e, double h, double* values);

template <bool recorded = false, bool compressed = false>
void stampInductor(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampNodalInductor(const StampContext& stamp, int element);
template <bool recorded = false, bool compressed = false>
void stampCoupling(const StampContext& stamp, int element);
