// The netlist that Novo netlist starts from: a title, a source, a resistor, a capacitor and the
// command, a circuit that runs as it stands and whose graph shows something (the capacitor
// charging through the resistor), with a comment pointing at the Inserir menu.
#pragma once

extern const char netlistTemplate[];
