// The graph written to a file, by the graph window's Salvar imagem... and Exportar dados... and by
// tranzel-plot: a PNG or SVG picture painted by the graph painter, at any size and in either
// theme, or the CSV table of the visible curves.
#pragma once

#include <QImage>
#include <QString>

#include "plot/export.h"
#include "plot/graph_theme.h"

struct GraphState;
struct PlotState;

enum class GraphFileFormat { png, svg, csv };

// The format a file name's extension names (".png", ".svg", ".csv", in any case); false for any
// other name.
bool graphFileFormatOf(const QString& fileName, GraphFileFormat* format);

// How a picture of the graph is painted: the scales (cbAuto: each curve on its own), the theme
// and the size in pixels.
struct PictureOptions {
  bool cbAuto = false;
  GraphTheme theme = GraphTheme::dark;
  int width = 688, height = 427;
};

// The window's paint area at start, the size the graph's texts are made for.
constexpr int windowPictureWidth = 688, windowPictureHeight = 427;

// The pixel height of the texts in a picture of width × height: the window's 11 pixels, and in
// proportion to the smaller of the two ratios to the window's size above it, so that a picture
// twice the window's size looks like the window's, twice as sharp.
int pictureFontPixels(int width, int height);

// The graph painted as the window paints it. The graph state is the window's own, copied: its
// transforms and legend boxes are left as they are.
QImage graphPicture(const PlotState& plot, const GraphState& graph, const PictureOptions& options);

// Writes the file in its format: PNG and SVG painted with the options, CSV in the dialect given.
// The file is written whole or not at all (base/file_replace.h). False when it could not be
// written, with the reason in reason when one is given.
bool writeGraphFile(const QString& fileName, GraphFileFormat format, const PlotState& plot,
                    const GraphState& graph, const PictureOptions& options,
                    CsvDialect dialect = CsvDialect::decimalPoint, QString* reason = nullptr);

// Writes a picture already painted (the window's own) as a PNG file, whole or not at all.
bool writePngFile(const QString& fileName, const QImage& picture, QString* reason = nullptr);
