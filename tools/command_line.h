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

// Prints "tool: message argument" and the usage on standard error; returns the exit status of a
// usage error, 2.
inline int usageError(const char* tool, const char* usage, const char* message,
                      const char* argument) {
  fprintf(stderr, "%s: %s%s\n%s", tool, message, argument, usage);
  return 2;
}
