// The graph's canvas over a QImage: one short-lived painter per operation, so the image may be
// shown, resized or replaced between any two calls while the pen keeps its state here.
#include "plot/qt/qimage_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

namespace {

QColor colorOf(unsigned rgb) {
  return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb));
}

}  // namespace

QImageCanvas::QImageCanvas(QImage& image) : image(image), font(graphFont()) {}

QFont QImageCanvas::graphFont() {
  QFont font;
  // Faces of the widths the windows' places were made for come first; any sans face will do.
  font.setFamilies({"Arial", "Liberation Sans", "Nimbus Sans", "Helvetica", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

void QImageCanvas::fillRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  QPainter painter(&image);
  painter.fillRect(left, top, right - left, bottom - top, colorOf(fillColor));
}

void QImageCanvas::beginLines(QPainter& painter) {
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

void QImageCanvas::moveTo(int x, int y) {
  penX = x;
  penY = y;
}

void QImageCanvas::lineTo(int x, int y) {
  {
    QPainter painter(&image);
    beginLines(painter);
    painter.drawLine(penX, penY, x, y);
  }
  penX = x;
  penY = y;
}

void QImageCanvas::polyline(const PixelPoint* points, int count) {
  if (count < 2) return;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  QPainter painter(&image);
  beginLines(painter);
  painter.drawPolyline(polygon);
}

void QImageCanvas::textOut(int x, int y, const char* text) {
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(colorOf(fontColor));
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(colorOf(fillColor));
  QFontMetrics metrics(font);
  painter.drawText(x, y + metrics.ascent(), QString::fromUtf8(text));
}

int QImageCanvas::textWidth(const char* text) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text));
}
