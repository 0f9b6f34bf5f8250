// The handlers only set a flag, the one thing a handler may do safely; the run reads it after
// each time point.
#include "tools/stop_signals.h"

namespace {

// Written by the handlers, read by the run: a signal handler can reach nothing else.
volatile std::sig_atomic_t stopSignal = 0;

void askToStop(int signal) {
  if (stopSignal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  stopSignal = signal;
}

}  // namespace

SignalStop::SignalStop() {
  struct sigaction action = {};
  action.sa_handler = askToStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the table's and the log's writes go on after the signal
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

RunCourse SignalStop::pointDone(const RunProgress&) {
  return stopSignal ? RunCourse::stop : RunCourse::goOn;
}

bool SignalStop::requested() {
  return stopSignal != 0;
}
