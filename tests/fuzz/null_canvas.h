// A drawing surface that draws nothing: the painter and the zoom outline run through it with
// every coordinate and text they would draw, for the sanitizers to watch.
#pragma once

#include <cstring>

#include "plot/canvas.h"

class NullCanvas : public Canvas {
 public:
  NullCanvas(int width, int height) : w(width), h(height) {}
  int width() const override { return w; }
  int height() const override { return h; }
  void setPenColor(unsigned) override {}
  void setPenStyle(PenStyle) override {}
  void setPenMode(PenMode) override {}
  void setFillColor(unsigned) override {}
  void setFontColor(unsigned) override {}
  void fillRect(int, int, int, int) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  // Reads every point, as a real canvas would.
  void polyline(const PixelPoint* points, int count) override {
    for (int i = 0; i < count; ++i) sum += points[i].x ^ points[i].y;
  }
  void textOut(int, int, const char* text) override { sum += static_cast<int>(strlen(text)); }
  int textWidth(const char* text) override { return 6 * static_cast<int>(strlen(text)); }

  unsigned sum = 0;

 private:
  int w, h;
};
