// Square-law stamp of M.
#include "devices/mosfet.h"

#include "app/program.h"

void stampMosfet(Program&, int) {}
