// Ebers-Moll stamp of Q.
#include "devices/bipolar.h"

#include "app/program.h"

void stampBipolar(Program&, int) {}
