// The graph's canvas over a Qt painter: PainterCanvas draws every operation with a painter that
// its subclass provides, QImageCanvas on a QImage backing store (shared by the graph window and
// the headless renderer), SvgCanvas on one painter that writes an SVG file. Lines are drawn
// without antialiasing, so each of their pixels has exactly the pen colour, and the exclusive-or
// mode is a true raster exclusive-or on the image.
#pragma once

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <functional>

#include "plot/canvas.h"

class QPainter;

class PainterCanvas : public Canvas {
 public:
  PainterCanvas();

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
  int textHeight() override;

  // The font of the graph's texts and of the plotter's windows, 11 pixels high.
  static QFont graphFont();
  // The texts' font at another height: a picture larger than the window's keeps its texts in
  // proportion.
  void setFontPixelSize(int pixels);

 protected:
  // Runs draw with a painter on the surface, in its initial state.
  virtual void paintWith(const std::function<void(QPainter&)>& draw) = 0;

  unsigned penColor = 0xFFFFFF, fillColor = 0x000000, fontColor = 0x000000;
  PenStyle penStyle = PenStyle::solid;
  PenMode penMode = PenMode::copy;

 private:
  // Prepares a painter for lines with the current pen.
  void beginLines(QPainter& painter);

  QFont font;
  QPolygon polygon;
  int penX = 0, penY = 0;
};

class QImageCanvas : public PainterCanvas {
 public:
  // Draws into image, which the caller keeps (and may replace) for the canvas's lifetime; it
  // should be of Format_RGB32. One short-lived painter per operation, so the image may be shown,
  // resized or replaced between any two calls while the pen keeps its state here.
  explicit QImageCanvas(QImage& image) : image(image) {}
  int width() const override { return image.width(); }
  int height() const override { return image.height(); }
  // The curves' polylines, solid and in copy mode, are drawn straight into the image's pixels:
  // every segment, both its ends included, each pixel the nearest to the line along its longer
  // axis (halves rounded up), the parts outside the image left out. Any other polyline is drawn by
  // Qt's painter.
  void polyline(const PixelPoint* points, int count) override;

 protected:
  void paintWith(const std::function<void(QPainter&)>& draw) override;

 private:
  // The image's pixels, as a polyline writes them.
  struct Pixels {
    uchar* bits;
    qsizetype stride;
    int width, height;
  };
  // One segment of a solid polyline into the pixels, in colour.
  static void drawSegment(const Pixels& pixels, PixelPoint from, PixelPoint to, QRgb color);

  QImage& image;
};

class SvgCanvas : public PainterCanvas {
 public:
  // Draws through painter, active on an SVG generator of width × height pixels for the canvas's
  // lifetime. The exclusive-or mode is not available there: lines draw in copy mode.
  SvgCanvas(QPainter& painter, int width, int height) : painter(painter), w(width), h(height) {}
  int width() const override { return w; }
  int height() const override { return h; }
  // Texts are written as XML 1.0 allows: a control character (tab and line ends aside) or a
  // noncharacter U+FFFE or U+FFFF, which a column name may hold, is drawn as U+FFFD.
  void textOut(int x, int y, const char* text) override;
  int textWidth(const char* text) override;

 protected:
  void paintWith(const std::function<void(QPainter&)>& draw) override;

 private:
  QPainter& painter;
  int w, h;
};
