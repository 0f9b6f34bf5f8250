// The analysis .OP: the operating point found (analyses/operating_point.h), logged with the state
// of every nonlinear element, and written as the table <nome>_op.tab: the header and one row, at
// time 0.
#pragma once

class SystemRecorder;
struct AnalysisRun;

// Returns true when it ended with "Terminado com sucesso. Resultados salvos em %s.". recorder,
// when given, keeps the search's systems as those of point 0 (and ends the analysis there when
// it was made to).
bool runOperatingPointAnalysis(const AnalysisRun& run, SystemRecorder* recorder);
