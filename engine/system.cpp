// Stamp primitives and the solver.
#include "engine/system.h"

#include "app/program.h"

void stampTransconductance(Program&, int, int, int, int, double) {}
void stampCurrent(Program&, int, int, double) {}
int solveSystem(Program&) { return 0; }
