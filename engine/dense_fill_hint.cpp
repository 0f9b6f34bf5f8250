// The dense fill's hint.
#include "engine/dense_fill_hint.h"

#include "base/log.h"

// Turns the run's update counts into a share and logs one line of advice when that reaches the
// threshold.
void logDenseFillHint(const FastSolver::Statistics& solved, Log& log) {
  // Without this return, zero full updates would make the division below 0/0 or infinite.
  if (solved.fullUpdates == 0) return;
  const double share = static_cast<double>(solved.denseUpdates) / solved.fullUpdates;
  // The threshold itself counts as dense: 30 of 120 updates give 0.25 and log 25%.
  if (share < denseFillShare) return;
  logLine(log,
          "Dica: a eliminação ficou densa nesta ordem das variáveis (%.0f%% das contas de uma "
          "matriz cheia); o solver esparso costuma ser bem mais rápido neste circuito: Opções → "
          "Solver esparso (KLU)",
          100 * share);
}
