// The text of a new netlist.
#include "editor/netlist_template.h"

// Joins its literals into one string constant of six lines, each ended by its own \n.
const char netlistTemplate[] =
    "Circuito RC: o capacitor carrega pelo resistor (constante de tempo de 1 ms)\n"
    "* Um elemento por linha; o menu Inserir tem a forma de cada uma.\n"
    "V1 entrada 0 DC 1\n"
    "R1 entrada saida 1k\n"
    "C1 saida 0 1u\n"
    ".TRAN 5m 10u BE 1\n";
