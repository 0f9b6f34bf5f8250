// Inductors: L with a current variable and a branch equation, X of pure nodal analysis as a
// conductance and a carried current source, and K, the mutual inductance between two L.
#pragma once

struct StampContext;

void stampInductor(const StampContext& stamp, int element);
void stampNodalInductor(const StampContext& stamp, int element);
void stampCoupling(const StampContext& stamp, int element);
