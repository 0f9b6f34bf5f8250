// The graph's canvas over a Qt painter, on an image or an SVG file.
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

void QImageCanvas::paintWith(const std::function<void(QPainter&)>& draw) {
  QPainter painter(&image);
  draw(painter);
}

void SvgCanvas::paintWith(const std::function<void(QPainter&)>& draw) {
  painter.save();
  draw(painter);
  painter.restore();
}
