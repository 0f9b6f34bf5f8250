// Companion models of L, X and K.
#include "devices/inductor.h"

#include "app/program.h"

void stampInductor(Program&, int) {}
void stampNodalInductor(Program&, int) {}
void stampCoupling(Program&, int) {}
