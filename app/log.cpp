// Formatting of log lines into the bounded line buffer.
#include "app/log.h"

#include <cstdarg>
#include <cstdio>

#include "app/program.h"

void logLine(Program& program, const char* format, ...) {
  char line[logLineSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (program.logSink) program.logSink->appendLine(line);
}
