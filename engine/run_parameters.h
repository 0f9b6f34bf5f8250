// The first phase of a transient run: the analysis parameters, taken from the netlist's command
// line or else from the analysis dialog, and the time grid formed from them and checked.
#pragma once

#include <optional>

#include "engine/parameter_source.h"

class ParameterSource;
struct CircuitTables;
struct AnalysisParameters;
struct Log;
struct RunState;

// Point 0 is one short step from the initial conditions: this fraction of internalStep.
constexpr double firstStepFactor = 0.001;

// Fills the analysis parameters from the dialog when the netlist had no command line, waiting for
// Aplicar, and logs them; dialog gets the dialog's texts then, and nothing when the command line
// gave them. Returns false (after logging why) when the wait was cancelled or there is no dialog
// to ask (source null).
bool obtainParameters(CircuitTables& circuit, RunState& run, Log& log, ParameterSource* source,
                      std::optional<AnalysisDialogTexts>& dialog);

// Warns when the table step exceeds the final time: the order of .TRAN's numbers mistaken.
void warnAboutParameters(const AnalysisParameters& parameters, Log& log);

// Forms totalSteps and internalStep, logs the counts and validates the parameters. Returns false
// after "Parâmetros inválidos" and the line that says which rule failed (quoting the dialog's
// text when the parameters came from it) when the run cannot go on.
bool formTimeGrid(const AnalysisParameters& parameters, RunState& run, Log& log,
                  const std::optional<AnalysisDialogTexts>& dialog);
