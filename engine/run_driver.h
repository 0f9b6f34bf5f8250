// The transient run driver: obtains and checks the analysis parameters, steps the circuit through
// time with Newton-Raphson iteration and randomised restarts, writes the result table and
// reports the run's statistics.
#pragma once

struct Program;

// Runs the transient analysis of the circuit in the tables. Returns true when it ended with
// "Terminado com sucesso. Resultados salvos em %s.".
bool runTransient(Program& program);

// Clears the system and lets every element stamp itself, in table order: the assembly of one
// Newton iteration. The stamps are those looked up when the run last started.
void assembleSystem(Program& program);
