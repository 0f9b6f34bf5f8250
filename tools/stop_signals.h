// SIGINT and SIGTERM as tranzel-batch takes them: the run stops at its next time point, as the
// desktop program's Interromper stops it, with the rows written so far kept in the table.
#pragma once

#include <csignal>

#include "engine/run_observer.h"

class SignalStop : public RunObserver {
 public:
  // Installs the handlers; a second signal while the first is being served ends the program as
  // the signal's default would.
  SignalStop();
  RunCourse pointDone(const RunProgress& progress) override;
  // Whether a signal asked the run to stop.
  static bool requested();
};
