// Formatting of log lines into the bounded line buffer.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

void logLine(Log& log, const char* format, ...) {
  if (!log.sink) return;
  char line[logLineSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  log.sink->appendLine(line);
}
