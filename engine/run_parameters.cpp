// Analysis parameters and the time grid of a run.
#include "engine/run_parameters.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/log.h"
#include "base/numbers.h"
#include "base/typed_number.h"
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

// A time typed into the dialog: typed numbers, anything else read as 0, which validation then
// refuses.
double dialogTime(Log& log, const std::string& text) {
  const TypedNumber read = readTypedText(text);
  if (read.status == TypedNumberStatus::number) {
    const size_t start = text.find_first_not_of(" \t\n\r\v\f");
    logNumberWarning(log, std::string_view(text).substr(start, read.length), read);
  }
  return read.value;
}

// What the explanation line quotes of a parameter: the text given in the dialog, or the value
// the command line gave.
std::string given(const std::optional<AnalysisDialogTexts>& dialog,
                  const std::string AnalysisDialogTexts::*field, double value) {
  if (dialog) return (*dialog).*field;
  char text[32];
  snprintf(text, sizeof text, "%g", value);
  return text;
}

// Logs why the parameters cannot be used: the first rule they break.
void explainInvalid(const AnalysisParameters& parameters, const RunState& run, double steps,
                    const std::optional<AnalysisDialogTexts>& dialog, Log& log) {
  if (!(parameters.finalTime > 0)) {
    logLine(log, "Tempo final inválido: %s (deve ser um número positivo)",
            given(dialog, &AnalysisDialogTexts::tempo, parameters.finalTime).c_str());
  } else if (!(parameters.tableStep > 0)) {
    logLine(log, "Passo da tabela inválido: %s (deve ser um número positivo)",
            given(dialog, &AnalysisDialogTexts::passo, parameters.tableStep).c_str());
  } else if (!(parameters.internalSteps > 0)) {
    logLine(log, "Passos internos inválidos: %s (deve ser um inteiro positivo)",
            given(dialog, &AnalysisDialogTexts::interno, parameters.internalSteps).c_str());
  } else if (!(steps < maxTotalSteps + 1.0)) {
    logLine(log,
            "Total de passos %g acima do limite de 100000: aumente o passo ou diminua o tempo ou "
            "os passos internos",
            steps);
  } else {
    logLine(log, "Passo interno inválido: %g", run.internalStep);
  }
}

}  // namespace

bool obtainParameters(CircuitTables& circuit, RunState& run, Log& log, ParameterSource* source,
                      std::optional<AnalysisDialogTexts>& dialog) {
  AnalysisParameters& parameters = circuit.analysisParameters;
  dialog.reset();
  if (circuit.commandLineMissing) {
    logLine(log, "Linha de comando não encontrada");
    if (!waitForDialog(run, source)) {
      logLine(log, "Análise cancelada: os parâmetros não foram dados");
      return false;
    }
    logLine(log, "Parâmetros de análise dados");
    dialog = source->readAnalysisDialog();
    parameters.finalTime = dialogTime(log, dialog->tempo);
    parameters.tableStep = dialogTime(log, dialog->passo);
    parameters.internalSteps = integerPrefix(dialog->interno.c_str());
    parameters.method = dialog->metodo + 1;
    parameters.fromOperatingPoint = dialog->pontoDeOperacao;
  }
  logLine(log, "Tempo=%g s, passo=%g s, passos internos=%ld, método=%d", parameters.finalTime,
          parameters.tableStep, static_cast<long>(parameters.internalSteps), parameters.method);
  return true;
}

void warnAboutParameters(const AnalysisParameters& parameters, Log& log) {
  if (parameters.finalTime > 0 && parameters.tableStep > parameters.finalTime)
    logLine(log,
            "Aviso: o passo da tabela (%g) é maior que o tempo final (%g); a ordem é .TRAN "
            "<tempo> <passo> ...",
            parameters.tableStep, parameters.finalTime);
}

bool formTimeGrid(const AnalysisParameters& parameters, RunState& run, Log& log,
                  const std::optional<AnalysisDialogTexts>& dialog) {
  // The division first, then the product, all in double: the quotient is judged before it is
  // ever made an integer, so one too large for 32 bits, or not finite, is simply too large.
  const double quotient =
      parameters.finalTime / parameters.tableStep * parameters.internalSteps + 0.5;
  if (parameters.tableStep == 0 || parameters.internalSteps == 0) {
    logLine(log, "Parâmetros inválidos");  // the counts cannot even be formed
    explainInvalid(parameters, run, std::trunc(quotient), dialog, log);
    return false;
  }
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
    explainInvalid(parameters, run, std::trunc(quotient), dialog, log);
    return false;
  }
  return true;
}
