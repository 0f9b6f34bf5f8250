// Analysis parameters and the time grid of a run.
#include "engine/run_parameters.h"

#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "circuit/circuit_tables.h"
#include "engine/parameter_source.h"
#include "engine/run_state.h"

namespace {

constexpr int maxTotalSteps = 100000;

// The dialog's answer, or false when the wait ended without Aplicar.
bool waitForDialog(RunState& run, ParameterSource* source) {
  run.parametersApplied = 0;
  if (!source) return false;
  source->showAnalysisDialog();
  for (;;) {
    switch (source->processPendingEvents()) {
      case DialogOutcome::applied:
        run.parametersApplied = 1;
        return true;
      case DialogOutcome::cancelled:
        return false;
      case DialogOutcome::waiting:
        break;
    }
  }
}

}  // namespace

bool obtainParameters(CircuitTables& circuit, RunState& run, Log& log, ParameterSource* source) {
  AnalysisParameters& parameters = circuit.analysisParameters;
  if (circuit.commandLineMissing) {
    logLine(log, "Linha de comando não encontrada");
    if (!waitForDialog(run, source)) {
      logLine(log, "Análise cancelada: os parâmetros não foram dados");
      return false;
    }
    logLine(log, "Parâmetros de análise dados");
    AnalysisDialogTexts texts = source->readAnalysisDialog();
    parameters.finalTime = decimalPrefix(texts.tempo.c_str());
    parameters.tableStep = decimalPrefix(texts.passo.c_str());
    parameters.internalSteps = integerPrefix(texts.interno.c_str());
    parameters.method = texts.metodo + 1;
  }
  logLine(log, "Tempo=%g s, passo=%g s, passos internos=%ld, método=%d", parameters.finalTime,
          parameters.tableStep, static_cast<long>(parameters.internalSteps), parameters.method);
  return true;
}

bool formTimeGrid(const AnalysisParameters& parameters, RunState& run, Log& log) {
  if (parameters.tableStep == 0 || parameters.internalSteps == 0) {
    logLine(log, "Parâmetros inválidos");  // the counts cannot even be formed
    return false;
  }
  // The division first, then the product, all in double: the quotient is judged before it is
  // ever made an integer, so one too large for 32 bits, or not finite, is simply too large.
  const double quotient =
      parameters.finalTime / parameters.tableStep * parameters.internalSteps + 0.5;
  // For the log in 32 bits: a quotient beyond that range (or not a number) saturates, and
  // validation judges it in double.
  run.totalSteps = saturatedInt(quotient);
  run.internalStep = parameters.tableStep / parameters.internalSteps;
  // In 64 bits: INT32_MIN / -1 does not fit 32.
  const long long tableSteps = static_cast<long long>(run.totalSteps) / parameters.internalSteps;
  logLine(log, "Total de passos: %ld. Passos na tabela: %ld ", static_cast<long>(run.totalSteps),
          static_cast<long>(tableSteps));
  const double firstStep = firstStepFactor * run.internalStep;
  const bool valid = parameters.finalTime > 0 && parameters.tableStep > 0 &&
                     parameters.internalSteps > 0 && quotient < maxTotalSteps + 1.0 &&
                     parameters.method >= BE && parameters.method <= GEAR &&
                     // Steps the models divide by: an underflow to 0 or an infinite step would
                     // only turn into NaN inside the run.
                     firstStep > 0 && std::isfinite(run.internalStep);
  if (!valid) {
    logLine(log, "Parâmetros inválidos");
    return false;
  }
  return true;
}
