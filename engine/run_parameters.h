// The first phase of a transient run: the analysis parameters, taken from the netlist's command
// line or else from the analysis dialog, and the time grid formed from them and checked.
#pragma once

class ParameterSource;
struct CircuitTables;
struct AnalysisParameters;
struct Log;
struct RunState;

// Point 0 is one short step from the initial conditions: this fraction of internalStep.
constexpr double firstStepFactor = 0.001;

// Fills the analysis parameters from the dialog when the netlist had no command line, waiting for
// Aplicar, and logs them. Returns false (after logging why) when the wait was cancelled or there
// is no dialog to ask (source null).
bool obtainParameters(CircuitTables& circuit, RunState& run, Log& log, ParameterSource* source);

// Forms totalSteps and internalStep, logs the counts and validates the parameters. Returns false
// after "Parâmetros inválidos" when the run cannot go on.
bool formTimeGrid(const AnalysisParameters& parameters, RunState& run, Log& log);
