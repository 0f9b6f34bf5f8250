// Linearised stamps of D, S and N.
#include "devices/diode.h"

#include "app/program.h"

void stampDiode(Program&, int, int, double, double) {}
void stampDiodeElement(Program&, int) {}
void stampSwitch(Program&, int) {}
void stampPiecewiseResistor(Program&, int) {}
