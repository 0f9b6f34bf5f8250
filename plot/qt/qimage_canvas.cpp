// The graph's canvas over a Qt painter, on an image or an SVG file.
#include "plot/qt/qimage_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <string>

namespace {

// The image's pixels for writing: bits() detaches a shared image, so that drawing into it never
// changes a copy that shares its data.
uchar* bitsOf(QImage& image) {
  return image.bits();
}

QColor colorOf(unsigned rgb) {
  return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb));
}

}  // namespace

PainterCanvas::PainterCanvas() : font(graphFont()) {}

QFont PainterCanvas::graphFont() {
  QFont font;
  // Faces of the widths the windows' places were made for come first; any sans face will do.
  font.setFamilies({"Arial", "Liberation Sans", "Nimbus Sans", "Helvetica", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

void PainterCanvas::fillRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  paintWith([&](QPainter& painter) {
    painter.fillRect(left, top, right - left, bottom - top, colorOf(fillColor));
  });
}

void PainterCanvas::beginLines(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(colorOf(penColor));
  pen.setWidth(0);  // cosmetic: one pixel wide whatever the transform
  pen.setStyle(penStyle == PenStyle::dotted ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Gaps of a dotted line stay untouched.
  painter.setBackgroundMode(Qt::TransparentMode);
  if (penMode == PenMode::exclusiveOr)
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

void PainterCanvas::moveTo(int x, int y) {
  penX = x;
  penY = y;
}

void PainterCanvas::lineTo(int x, int y) {
  paintWith([&](QPainter& painter) {
    beginLines(painter);
    painter.drawLine(penX, penY, x, y);
  });
  penX = x;
  penY = y;
}

void PainterCanvas::polyline(const PixelPoint* points, int count) {
  if (count < 2) return;
  // The buffer only grows, so that a repaint of the same curves allocates nothing.
  if (polygon.size() < count) polygon.resize(count);
  QPoint* out = polygon.data();
  for (int i = 0; i < count; ++i) out[i] = QPoint(points[i].x, points[i].y);
  paintWith([&](QPainter& painter) {
    beginLines(painter);
    painter.drawPolyline(out, count);
  });
}

void PainterCanvas::textOut(int x, int y, const char* text) {
  paintWith([&](QPainter& painter) {
    painter.setFont(font);
    painter.setPen(colorOf(fontColor));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(colorOf(fillColor));
    QFontMetrics metrics(font);
    painter.drawText(x, y + metrics.ascent(), QString::fromUtf8(text));
  });
}

int PainterCanvas::textWidth(const char* text) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text));
}

int PainterCanvas::textHeight() {
  return QFontMetrics(font).height();
}

void PainterCanvas::setFontPixelSize(int pixels) {
  font.setPixelSize(pixels);
}

void QImageCanvas::polyline(const PixelPoint* points, int count) {
  const QImage::Format format = image.format();
  const bool directPixels = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                            format == QImage::Format_ARGB32_Premultiplied;
  if (penStyle != PenStyle::solid || penMode != PenMode::copy || !directPixels) {
    PainterCanvas::polyline(points, count);
    return;
  }
  if (count < 2 || image.isNull()) return;
  const QRgb color = 0xFF000000u | penColor;
  const Pixels pixels{bitsOf(image), image.bytesPerLine(), image.width(), image.height()};
  for (int i = 0; i + 1 < count; ++i) drawSegment(pixels, points[i], points[i + 1], color);
}

void QImageCanvas::drawSegment(const Pixels& pixels, PixelPoint from, PixelPoint to, QRgb color) {
  const int w = pixels.width, h = pixels.height;
  // The segment steps one pixel at a time along its major axis; the minor coordinate at step i
  // is the start's plus floor((2·i·minor + major) / (2·major)), the nearest pixel to the line.
  const long long dx = static_cast<long long>(to.x) - from.x;
  const long long dy = static_cast<long long>(to.y) - from.y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const long long major = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  const long long minor = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long majorStart = xMajor ? from.x : from.y, minorStart = xMajor ? from.y : from.x;
  const long long majorSize = xMajor ? w : h, minorSize = xMajor ? h : w;

  // The steps whose major coordinate lies inside the image.
  long long first = 0, last = major;
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorSize - 1 - majorStart);
  } else {
    first = std::max(first, majorStart - (majorSize - 1));
    last = std::min(last, majorStart);
  }
  if (first > last) return;

  // The minor offset at the first step, and the remainder that carries it on.
  const long long twiceMajor = 2 * major;
  long long offset = 0, remainder = major;
  if (major > 0 && first > 0) {
    const long long numerator = 2 * first * minor + major;
    offset = numerator / twiceMajor;
    remainder = numerator % twiceMajor;
  }
  uchar* const bits = pixels.bits;
  const qsizetype stride = pixels.stride;
  bool entered = false;
  for (long long i = first; i <= last; ++i) {
    const long long m = majorStart + majorStep * i;
    const long long n = minorStart + minorStep * offset;
    if (n >= 0 && n < minorSize) {
      entered = true;
      const long long x = xMajor ? m : n, y = xMajor ? n : m;
      reinterpret_cast<QRgb*>(bits + y * stride)[x] = color;
    } else if (entered) {
      break;  // the minor coordinate only moves one way: the line has left the image for good
    }
    remainder += 2 * minor;
    if (remainder >= twiceMajor) {
      remainder -= twiceMajor;
      ++offset;
    }
  }
}

void QImageCanvas::paintWith(const std::function<void(QPainter&)>& draw) {
  QPainter painter(&image);
  draw(painter);
}

namespace {

// The UTF-8 text with what XML 1.0 forbids in character data replaced by U+FFFD.
std::string xmlCharacters(const char* text) {
  const char* const replacement = "\xEF\xBF\xBD";
  std::string kept;
  for (const char* c = text; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      kept += replacement;
    } else if (byte == 0xEF && static_cast<unsigned char>(c[1]) == 0xBF &&
               (static_cast<unsigned char>(c[2]) == 0xBE ||
                static_cast<unsigned char>(c[2]) == 0xBF)) {
      kept += replacement;
      c += 2;
    } else {
      kept += *c;
    }
  }
  return kept;
}

}  // namespace

void SvgCanvas::textOut(int x, int y, const char* text) {
  PainterCanvas::textOut(x, y, xmlCharacters(text).c_str());
}

int SvgCanvas::textWidth(const char* text) {
  return PainterCanvas::textWidth(xmlCharacters(text).c_str());
}

void SvgCanvas::paintWith(const std::function<void(QPainter&)>& draw) {
  painter.save();
  draw(painter);
  painter.restore();
}
