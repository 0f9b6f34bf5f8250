// The analysis .AC, the frequency response: the operating point first (found and logged as .OP
// logs it), then at every frequency of the sweep the small-signal system (analyses/small_signal.h)
// solved for the phasors of all variables, driven by the sources' AC fields. The table
// <nome>_ac.tab has the frequency f in column 1, then for each variable its magnitude in dB and
// its phase in degrees, unwrapped along the sweep (a_dB a_fase, jV1_dB jV1_fase ...), and with
// the run's complex option also its real and imaginary parts (a_re a_im) after them.
#pragma once

#include <string>
#include <vector>

class SystemRecorder;
struct AnalysisRun;
struct CircuitTables;

// Returns true when it ended with "Terminado com sucesso. Resultados salvos em %s.", with the
// table's path in table. A singular system or a value that is not finite at a frequency stops the
// sweep, the rows before kept. The sweep is the run's options' when they give one, else the
// netlist's .AC line's. recorder, when given, keeps the operating point's search as the systems of
// point 0, as the analysis .OP does.
bool runFrequencyResponse(const AnalysisRun& run, std::string& table, SystemRecorder* recorder);

// The table's header: f, then each variable's columns (names of variables 1..variableCount).
std::vector<std::string> frequencyTableColumns(const CircuitTables& circuit, bool complexParts);
