// Inductors: L with a current variable and a branch equation, X of pure nodal analysis as a
// conductance and a carried current source, and K, the mutual inductance between two L.
#pragma once

struct StampContext;

template <bool recorded = false>
void stampInductor(const StampContext& stamp, int element);
template <bool recorded = false>
void stampNodalInductor(const StampContext& stamp, int element);
template <bool recorded = false>
void stampCoupling(const StampContext& stamp, int element);
