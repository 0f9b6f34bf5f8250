// The graph's canvas over a QImage backing store, shared by the graph window and the headless
// renderer. Lines are drawn without antialiasing, so each of their pixels has exactly the pen
// colour, and the exclusive-or mode is a true raster exclusive-or on the image.
#pragma once

#include <QFont>
#include <QImage>

#include "plot/canvas.h"

class QPainter;

class QImageCanvas : public Canvas {
 public:
  // Draws into image, which the caller keeps (and may replace) for the canvas's lifetime; it
  // should be of Format_RGB32.
  explicit QImageCanvas(QImage& image);

  int width() const override { return image.width(); }
  int height() const override { return image.height(); }
  void setPenColor(unsigned color) override { penColor = color; }
  void setPenStyle(PenStyle style) override { penStyle = style; }
  void setPenMode(PenMode mode) override { penMode = mode; }
  void setFillColor(unsigned color) override { fillColor = color; }
  void setFontColor(unsigned color) override { fontColor = color; }
  void fillRect(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void polyline(const PixelPoint* points, int count) override;
  void textOut(int x, int y, const char* text) override;
  int textWidth(const char* text) override;

  // The font of the graph's texts and of the plotter's windows, 11 pixels high.
  static QFont graphFont();

 private:
  // Prepares a painter on the image with the current pen for lines.
  void beginLines(QPainter& painter);

  QImage& image;
  QFont font;
  unsigned penColor = 0xFFFFFF, fillColor = 0x000000, fontColor = 0x000000;
  PenStyle penStyle = PenStyle::solid;
  PenMode penMode = PenMode::copy;
  int penX = 0, penY = 0;
};
