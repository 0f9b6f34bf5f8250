// The message log, the program's only reporting channel. Every message, error or progress, is
// one logLine call that appends one line to the sink installed in the log: the main window's
// text area, standard output in the tools, a vector in tests.
#pragma once

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Appends one line; a trailing line feed, when the message has one, is part of the text.
  virtual void appendLine(const char* line) = 0;
};

// Where the lines of a program go. Without a sink they are dropped.
struct Log {
  LogSink* sink = nullptr;
};

// Size of the line buffer: one formatted line holds at most 1999 characters.
constexpr int logLineSize = 2000;

// Formats printf-style into the line buffer and appends the result as one line.
void logLine(Log& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
