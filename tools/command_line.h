// What the command-line tools share: the log printed on standard output, a line per message, and
// the usage error.
#pragma once

#include <cstdio>

#include "base/log.h"

class StandardOutputSink : public LogSink {
 public:
  void appendLine(const char* line) override {
    fputs(line, stdout);
    fputc('\n', stdout);
  }
};

// The exit status once everything is printed: status, or 1 when standard output could not take
// all of it (a full disk, a closed pipe), said on standard error. A log that went nowhere is no
// success.
inline int finishStandardOutput(const char* tool, int status) {
  if (fflush(stdout) == 0 && !ferror(stdout)) return status;
  fprintf(stderr, "%s: não foi possível escrever a saída padrão; o relatório se perdeu\n", tool);
  return 1;
}

// Prints "tool: message argument" and the usage on standard error; returns the exit status of a
// usage error, 2.
inline int usageError(const char* tool, const char* usage, const char* message,
                      const char* argument) {
  fprintf(stderr, "%s: %s%s\n%s", tool, message, argument, usage);
  return 2;
}
