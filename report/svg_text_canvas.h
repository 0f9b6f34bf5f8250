// The graph painter's canvas as SVG text, for the pictures the class report puts inside its page
// (the page is no Qt program: the report runs in tranzel-batch). Rectangles, lines and polylines
// become SVG elements at pixel centres; texts a monospace font stretched to a fixed width per
// character, on their fill colour, so that the painter's layout holds whatever font the browser
// picks. A polyline keeps, of each run of its points in one pixel column, the first, the lowest,
// the highest and the last: the same pixels, in a fraction of the text for a long curve.
#pragma once

#include <string>

#include "plot/canvas.h"

class SvgTextCanvas : public Canvas {
 public:
  // Width in pixels of each character of a text.
  static constexpr int characterWidth = 7;

  // title names the picture for readers that cannot see it.
  SvgTextCanvas(int width, int height, const std::string& title);

  int width() const override { return pictureWidth; }
  int height() const override { return pictureHeight; }
  void setPenColor(unsigned color) override;
  void setPenStyle(PenStyle style) override;
  // Exclusive-or has no SVG form: the pen paints as in copy mode (the painter uses it only for a
  // zoom drag, which a picture never has).
  void setPenMode(PenMode) override {}
  void setFillColor(unsigned color) override { fillColor = color; }
  void setFontColor(unsigned color) override { fontColor = color; }
  void fillRect(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void polyline(const PixelPoint* points, int count) override;
  void textOut(int x, int y, const char* text) override;
  int textWidth(const char* text) override;

  // The whole <svg> element, once the painting is over.
  std::string finish();

 private:
  void endPath();
  std::string strokeAttributes() const;

  int pictureWidth, pictureHeight;
  unsigned penColor = 0xFFFFFF, fillColor = 0x000000, fontColor = 0x000000;
  PenStyle penStyle = PenStyle::solid;
  int penX = 0, penY = 0;
  std::string svg;
  std::string path;  // the lines drawn since the pen last changed, as one path's data
};
