// Companion models of C and B.
#include "devices/capacitor.h"

#include "app/program.h"

void stampCapacitor(Program&, int) {}
void stampControlledCapacitor(Program&, int) {}
