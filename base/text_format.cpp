// Formatting into a bounded buffer, then into a string.
#include "base/text_format.h"

#include <cstdarg>
#include <cstdio>

#include "base/log.h"

// Formats through a bounded stack buffer, and pads text to columns by the character count that
// displayWidth gives.
std::string formatText(const char* format, ...) {
  char text[logLineSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

size_t displayWidth(const std::string& text) {
  size_t width = 0;
  // UTF-8 continuation bytes are 10xxxxxx and are not counted: "kΩ" is three bytes but width 2.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

std::string padLeft(const std::string& text, size_t width) {
  const size_t w = displayWidth(text);
  // Longer text is returned uncut, which also keeps width - w from wrapping.
  return w >= width ? text : std::string(width - w, ' ') + text;
}

std::string padRight(const std::string& text, size_t width) {
  const size_t w = displayWidth(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}
