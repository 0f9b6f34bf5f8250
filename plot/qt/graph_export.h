// The graph written to a file, by the graph window's Salvar imagem... and Exportar dados... and by
// tranzel-plot: a PNG or SVG picture painted by the graph painter, or the CSV table of the
// visible curves.
#pragma once

#include <QImage>
#include <QString>

#include "plot/export.h"

struct GraphState;
struct PlotState;

enum class GraphFileFormat { png, svg, csv };

// The format a file name's extension names (".png", ".svg", ".csv", in any case); false for any
// other name.
bool graphFileFormatOf(const QString& fileName, GraphFileFormat* format);

// The graph painted as the window paints it, at width × height. The graph state is the window's
// own, copied: its transforms and legend boxes are left as they are.
QImage graphPicture(const PlotState& plot, const GraphState& graph, bool cbAuto, int width,
                    int height);

// Writes the file in its format: PNG and SVG painted at width × height, CSV in the dialect given.
// The file is written whole or not at all (base/file_replace.h). False when it could not be
// written, with the reason in reason when one is given.
bool writeGraphFile(const QString& fileName, GraphFileFormat format, const PlotState& plot,
                    const GraphState& graph, bool cbAuto, int width, int height,
                    CsvDialect dialect = CsvDialect::decimalPoint, QString* reason = nullptr);

// Writes a picture already painted (the window's own) as a PNG file, whole or not at all.
bool writePngFile(const QString& fileName, const QImage& picture, QString* reason = nullptr);
