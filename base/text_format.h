// printf-style formatting into a std::string, for the texts that are built in pieces before
// they reach the log, standard output or a window, and the padding that lines them up in columns.
#pragma once

#include <string>

// The text of format and its arguments, cut at logLineSize − 1 characters like a log line.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The width of a UTF-8 text in characters, not bytes, so that names in UTF-8 line up in columns.
size_t displayWidth(const std::string& text);
// The text with blanks before it (padLeft) or after it (padRight) up to width characters.
std::string padLeft(const std::string& text, size_t width);
std::string padRight(const std::string& text, size_t width);
