// Formatting into a bounded buffer, then into a string.
#include "base/text_format.h"

#include <cstdarg>
#include <cstdio>

#include "base/log.h"

std::string formatText(const char* format, ...) {
  char text[logLineSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}
