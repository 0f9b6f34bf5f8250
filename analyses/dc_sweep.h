// The analysis .DC: the DC value of one independent source (V or I) swept from its start to its
// end by its step, or of two, the second the outer (for every value of the second, the first
// from its start to its end); every point an operating point (analyses/operating_point.h), each
// starting from the one before. The table <nome>_dc.tab has the swept value in column 1, named by
// the source, then every variable, then for two sources the outer value; with two sources every
// outer value also gets a table of its own, <nome>_dc_1.tab, <nome>_dc_2.tab ..., the same
// columns over the one inner sweep, so that each draws one curve.
#pragma once

#include <string>
#include <vector>

struct AnalysisRun;

// Returns true when it ended with "Terminado com sucesso. Resultados salvos em %s.". plotted gets
// the tables that draw the sweep's curves: <nome>_dc.tab, or the tables of the outer values. A
// point where no operating point is found stops the sweep, with the rows before it kept.
bool runDcSweep(const AnalysisRun& run, std::vector<std::string>& plotted);
