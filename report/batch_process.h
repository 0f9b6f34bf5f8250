// One run of tranzel-batch in a process of its own, as a user would run it, with its standard
// output (the run's log) and its standard error kept in memory. The process has a process group
// of its own, so that Ctrl+C at the terminal reaches only the report, which passes one SIGINT on
// to each run in progress: the run stops at its next time point as tranzel-batch does.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether the report has been asked to stop (a signal, or a failure that ends the report).
using StopRequest = std::function<bool()>;

struct BatchProcess {
  std::string program;                 // the tranzel-batch to run
  std::vector<std::string> arguments;  // after the program's name
  std::string folder;                  // where it runs; "" for the current folder
};

struct BatchResult {
  bool started = false;       // the process could be created; else why says why
  bool exited = false;        // it ended with an exit status; else a signal ended it
  int status = 0;             // the exit status, or the signal
  bool stopPassedOn = false;  // a stop was asked while it ran, and passed on to it
  std::string output;         // standard output, at most the limit below
  bool outputCut = false;     // it gave more, which was read and left out
  std::string errors;         // standard error, likewise
  std::string why;
  double seconds = 0;  // from the start to the end of the process
};

// No run's log comes near it (2000 elements echoed take a few hundred kB).
constexpr size_t maxBatchOutput = 16u << 20;
constexpr size_t maxBatchErrors = 64u << 10;

// Runs the process to its end, reading its outputs as they come; stop is asked every tenth of a
// second and at every signal.
BatchResult runBatchProcess(const BatchProcess& process, const StopRequest& stop);
