// The graph to PNG, SVG or CSV.
#include "plot/qt/graph_export.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "base/file_replace.h"
#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/qt/qimage_canvas.h"

// The test is on the end of the lowercased name, so "a.SVG" gives svg while "a.svg.bak" is
// refused. On a refusal *format keeps its old value, so check the result before reading it.
bool graphFileFormatOf(const QString& fileName, GraphFileFormat* format) {
  const QString lower = fileName.toLower();
  if (lower.endsWith(".png"))
    *format = GraphFileFormat::png;
  else if (lower.endsWith(".svg"))
    *format = GraphFileFormat::svg;
  else if (lower.endsWith(".csv"))
    *format = GraphFileFormat::csv;
  else
    return false;
  return true;
}

int pictureFontPixels(int width, int height) {
  // The casts keep the fraction that integer division would drop. The smaller ratio wins: 1376 ×
  // 427 gives min(2, 1) = 1 and the font stays as it is, while 1032 × 854 gives 1.5 and 11 pixels
  // become 16.5, rounded to 17.
  const double scale = std::min(static_cast<double>(width) / windowPictureWidth,
                                static_cast<double>(height) / windowPictureHeight);
  const int font = QImageCanvas::graphFont().pixelSize();
  return scale > 1 ? static_cast<int>(std::lround(font * scale)) : font;
}

QImage graphPicture(const PlotState& plot, const GraphState& graph, const PictureOptions& options) {
  GraphState scratch = graph;
  // Cleared in the copy only, so a drag under way in the window goes on there but plays no part in
  // the picture.
  scratch.dragActive = false;
  // QImage leaves new pixels uninitialised, so the painter has to cover the whole area.
  QImage image(options.width, options.height, QImage::Format_RGB32);
  QImageCanvas canvas(image);
  canvas.setFontPixelSize(pictureFontPixels(options.width, options.height));
  PaintBox1Paint(plot, scratch, canvas, options.cbAuto, options.theme);
  return image;
}

namespace {

bool writeBytes(const QString& fileName, const QByteArray& bytes, QString* reason) {
  std::string why;
  if (replaceFile(QFile::encodeName(fileName).toStdString(),
                  std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), why))
    return true;
  if (reason) *reason = QString::fromStdString(why);
  return false;
}

// Always returns false, so a caller can set the reason and leave in one statement; a null reason
// is accepted.
bool failed(QString* reason, const char* why) {
  if (reason) *reason = QString::fromUtf8(why);
  return false;
}

}  // namespace

bool writePngFile(const QString& fileName, const QImage& picture, QString* reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to memory first, so a failure here returns before the target file is touched.
  if (!picture.save(&buffer, "PNG")) return failed(reason, "a imagem não pôde ser codificada");
  return writeBytes(fileName, bytes, reason);
}

bool writeGraphFile(const QString& fileName, GraphFileFormat format, const PlotState& plot,
                    const GraphState& graph, const PictureOptions& options, CsvDialect dialect,
                    QString* reason) {
  const int width = options.width, height = options.height;
  switch (format) {
    case GraphFileFormat::png:
      return writePngFile(fileName, graphPicture(plot, graph, options), reason);
    case GraphFileFormat::svg: {
      // Painted into memory first: the file is written only once the whole picture is there.
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QSvgGenerator generator;
      generator.setOutputDevice(&buffer);
      generator.setSize(QSize(width, height));
      generator.setResolution(96);  // a pixel of the graph is a CSS pixel
      // The view box matches the size, so one drawing unit is one pixel.
      generator.setViewBox(QRect(0, 0, width, height));
      generator.setTitle(QString::fromUtf8("Gráfico"));
      generator.setDescription("Tranzel");
      QPainter painter;
      if (!painter.begin(&generator)) return failed(reason, "a imagem não pôde ser desenhada");
      GraphState scratch = graph;
      scratch.dragActive = false;
      SvgCanvas canvas(painter, width, height);
      canvas.setFontPixelSize(pictureFontPixels(width, height));
      PaintBox1Paint(plot, scratch, canvas, options.cbAuto, options.theme);
      // QSvgGenerator writes the document to its device when painting ends, so bytes must not be
      // read before this call.
      if (!painter.end()) return failed(reason, "a imagem não pôde ser desenhada");
      return writeBytes(fileName, bytes, reason);
    }
    case GraphFileFormat::csv: {
      const std::string text = curvesCsv(plot, graph, dialect);
      // fromRawData does not copy: text has to outlive the write, as it does here.
      return writeBytes(fileName,
                        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                        reason);
    }
  }
  // Reached only by a value outside the enum; reason is then left unset.
  return false;
}
