// printf-style formatting into a std::string, for the texts that are built in pieces before
// they reach the log, standard output or a window.
#pragma once

#include <string>

// The text of format and its arguments, cut at logLineSize − 1 characters like a log line.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
