// Inductors: L with a current variable and a branch equation, X of pure nodal analysis as a
// conductance and a carried current source, and K, the mutual inductance between two L.
#pragma once

struct Program;

void stampInductor(Program& program, int element);
void stampNodalInductor(Program& program, int element);
void stampCoupling(Program& program, int element);
