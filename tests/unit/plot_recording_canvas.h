// A canvas that writes one text line per drawing call, with every character 6 pixels wide, so the
// painter's labels, grid, legend and curves can be checked without fonts or pixels.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "plot/canvas.h"

// Turns each drawing call into a line of text in calls, in drawing order, so tests can compare a
// whole paint as strings. The setters and moveTo record nothing themselves: they keep state that
// the next drawing call writes out, so a colour or mode set but never used stays invisible. The
// default size is the one the tests' pixel numbers are worked out for.
class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width = 688, int height = 427) : w(width), h(height) {}

  int width() const override { return w; }
  int height() const override { return h; }
  void setPenColor(unsigned color) override { pen = color; }
  void setPenStyle(PenStyle s) override { style = s; }
  void setPenMode(PenMode m) override { mode = m; }
  void setFillColor(unsigned color) override { fill = color; }
  void setFontColor(unsigned color) override { font = color; }
  void fillRect(int left, int top, int right, int bottom) override {
    add("fill %06X %d,%d,%d,%d", fill, left, top, right, bottom);
  }
  void moveTo(int x, int y) override { penX = x, penY = y; }
  void lineTo(int x, int y) override {
    add("line %s %d,%d %d,%d", penText().c_str(), penX, penY, x, y);
    // The pen moves on to the end, so a following lineTo continues from there.
    penX = x, penY = y;
  }
  void polyline(const PixelPoint* points, int count) override {
    // Built as a string rather than through add, whose fixed buffer would cut off a long curve.
    std::string text = "polyline " + penText();
    for (int i = 0; i < count; ++i)
      text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    calls.push_back(text);
  }
  void textOut(int x, int y, const char* text) override {
    add("text %06X %d,%d %s", font, x, y, text);
  }
  int textWidth(const char* text) override {
    return 6 * static_cast<int>(std::string(text).size());
  }

  // The recorded calls that start with prefix.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
  }

  // Public so that a test can clear it between steps.
  std::vector<std::string> calls;

 private:
  std::string penText() const {
    char text[32];
    snprintf(text, sizeof text, "%06X %s %s", pen, style == PenStyle::solid ? "solid" : "dotted",
             mode == PenMode::copy ? "copy" : "xor");
    return text;
  }
  // Lets the compiler check the arguments against the format; the positions are 2 and 3 because
  // the hidden this counts as 1.
  __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 characters is cut, not overrun.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    calls.push_back(text);
  }

  int w, h;
  unsigned pen = 0, fill = 0, font = 0;
  PenStyle style = PenStyle::solid;
  PenMode mode = PenMode::copy;
  int penX = 0, penY = 0;
};
