// The bipolar transistor Q, NPN or PNP, in the Ebers-Moll model built from two junctions.
#pragma once

struct Program;

void stampBipolar(Program& program, int element);
