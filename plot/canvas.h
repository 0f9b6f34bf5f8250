// The drawing surface of the graph: just the operations the painter and the zoom outline use.
// Colours are 0xRRGGBB; coordinates are pixels from the top-left corner, x right, y down.
#pragma once

#include "plot/graph_state.h"

enum class PenStyle { solid, dotted };
// Copy paints the pen colour; exclusiveOr combines it with each pixel, so drawing the same
// lines twice restores the picture.
enum class PenMode { copy, exclusiveOr };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;

  // The pen draws lines and polylines.
  virtual void setPenColor(unsigned color) = 0;
  virtual void setPenStyle(PenStyle style) = 0;
  virtual void setPenMode(PenMode mode) = 0;
  // Fills rectangles and the background of text.
  virtual void setFillColor(unsigned color) = 0;
  virtual void setFontColor(unsigned color) = 0;

  // Fills the pixels from (left, top) up to, not including, (right, bottom).
  virtual void fillRect(int left, int top, int right, int bottom) = 0;
  virtual void moveTo(int x, int y) = 0;
  // A line from the pen position to (x, y), which becomes the pen position.
  virtual void lineTo(int x, int y) = 0;
  // Lines joining the points in order; the pen position is left alone.
  virtual void polyline(const PixelPoint* points, int count) = 0;
  // Text with its top-left corner at (x, y), opaque on the fill colour.
  virtual void textOut(int x, int y, const char* text) = 0;
  virtual int textWidth(const char* text) = 0;
  // The height of a line of text: the distance between two lines of the legend, less their gap.
  // The graph's 11-pixel font takes 13.
  virtual int textHeight() { return 13; }
};
