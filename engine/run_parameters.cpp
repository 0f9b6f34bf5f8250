// Analysis parameters and the time grid of a run.
#include "engine/run_parameters.h"

#include <cmath>
#include <cstdint>

#include "app/log.h"
#include "app/program.h"
#include "app/text_scanner.h"

namespace {

constexpr int maxTotalSteps = 100000;

// The dialog's answer, or false when the wait ended without Aplicar.
bool waitForDialog(Program& program) {
  ParameterSource* source = program.parameterSource;
  RunState& run = program.run;
  run.parametersApplied = 0;
  if (!source) return false;
  source->showAnalysisDialog();
  while (!run.parametersApplied) {
    if (!source->processPendingEvents()) return false;
  }
  return true;
}

// totalSteps as a 32-bit integer for the log; a quotient beyond that range (or not a number)
// saturates, and validation has already judged it in double.
int32_t saturatedSteps(double quotient) {
  if (!(quotient < 2147483648.0)) return INT32_MAX;
  if (quotient <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(quotient);  // truncation toward zero
}

}  // namespace

bool obtainParameters(Program& program) {
  AnalysisParameters& parameters = program.circuit.analysisParameters;
  if (program.circuit.commandLineMissing) {
    logLine(program, "Linha de comando não encontrada");
    if (!waitForDialog(program)) {
      logLine(program, "Análise cancelada: os parâmetros não foram dados");
      return false;
    }
    logLine(program, "Parâmetros de análise dados");
    AnalysisDialogTexts texts = program.parameterSource->readAnalysisDialog();
    parameters.finalTime = decimalPrefix(texts.tempo.c_str());
    parameters.tableStep = decimalPrefix(texts.passo.c_str());
    parameters.internalSteps = static_cast<int>(integerPrefix(texts.interno.c_str()));
    parameters.method = texts.metodo + 1;
  }
  logLine(program, "Tempo=%g s, passo=%g s, passos internos=%ld, método=%d", parameters.finalTime,
          parameters.tableStep, static_cast<long>(parameters.internalSteps), parameters.method);
  return true;
}

bool formTimeGrid(Program& program) {
  const AnalysisParameters& parameters = program.circuit.analysisParameters;
  RunState& run = program.run;
  if (parameters.tableStep == 0 || parameters.internalSteps == 0) {
    logLine(program, "Parâmetros inválidos");  // the counts cannot even be formed
    return false;
  }
  // The division first, then the product, all in double: the quotient is judged before it is
  // ever made an integer, so one too large for 32 bits, or not finite, is simply too large.
  const double quotient =
      parameters.finalTime / parameters.tableStep * parameters.internalSteps + 0.5;
  run.totalSteps = saturatedSteps(quotient);
  run.internalStep = parameters.tableStep / parameters.internalSteps;
  // In 64 bits: INT32_MIN / -1 does not fit 32.
  const long long tableSteps = static_cast<long long>(run.totalSteps) / parameters.internalSteps;
  logLine(program, "Total de passos: %ld. Passos na tabela: %ld ",
          static_cast<long>(run.totalSteps), static_cast<long>(tableSteps));
  const double firstStep = firstStepFactor * run.internalStep;
  const bool valid = parameters.finalTime > 0 && parameters.tableStep > 0 &&
                     parameters.internalSteps > 0 && quotient < maxTotalSteps + 1.0 &&
                     parameters.method >= BE && parameters.method <= GEAR &&
                     // Steps the models divide by: an underflow to 0 or an infinite step would
                     // only turn into NaN inside the run.
                     firstStep > 0 && std::isfinite(run.internalStep);
  if (!valid) {
    logLine(program, "Parâmetros inválidos");
    return false;
  }
  return true;
}
