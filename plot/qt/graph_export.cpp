// The graph to PNG, SVG or CSV.
#include "plot/qt/graph_export.h"

#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/qt/qimage_canvas.h"

// Turns the curves and the graph state into a file. The name's extension picks the format; PNG and
// SVG run the same graph painter on a canvas of the size asked for, and CSV writes the text built
// by curvesCsv. Both pictures are painted from a scratch copy of the graph state, because the
// window's mouse handling still depends on the transforms of its own last paint.
bool graphFileFormatOf(const QString& fileName, GraphFileFormat* format) {
  // Lowercased first, so Curva.SVG matches too; a name with another ending leaves *format
  // untouched.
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

QImage graphPicture(const PlotState& plot, const GraphState& graph, bool cbAuto, int width,
                    int height) {
  GraphState scratch = graph;
  // The copy counts as having no zoom drag under way, so the picture does not depend on the mouse.
  scratch.dragActive = false;
  QImage image(width, height, QImage::Format_RGB32);
  QImageCanvas canvas(image);
  PaintBox1Paint(plot, scratch, canvas, cbAuto);
  return image;
}

bool writeGraphFile(const QString& fileName, GraphFileFormat format, const PlotState& plot,
                    const GraphState& graph, bool cbAuto, int width, int height,
                    CsvDialect dialect) {
  switch (format) {
    case GraphFileFormat::png:
      return graphPicture(plot, graph, cbAuto, width, height).save(fileName, "PNG");
    case GraphFileFormat::svg: {
      QSvgGenerator generator;
      generator.setFileName(fileName);
      generator.setSize(QSize(width, height));
      generator.setResolution(96);  // a pixel of the graph is a CSS pixel
      generator.setViewBox(QRect(0, 0, width, height));
      generator.setTitle(QString::fromUtf8("Gráfico"));
      generator.setDescription("Tranzel");
      QPainter painter;
      if (!painter.begin(&generator)) return false;
      GraphState scratch = graph;
      scratch.dragActive = false;
      SvgCanvas canvas(painter, width, height);
      PaintBox1Paint(plot, scratch, canvas, cbAuto);
      // The SVG document is completed only when painting ends, so the result waits for end().
      return painter.end();
    }
    case GraphFileFormat::csv: {
      QFile file(fileName);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
      const std::string text = curvesCsv(plot, graph, dialect);
      const qint64 size = static_cast<qint64>(text.size());
      // A short write counts as failure, and the flush brings out errors that buffering would hold
      // back until the file closes.
      return file.write(text.data(), size) == size && file.flush();
    }
  }
  return false;
}
