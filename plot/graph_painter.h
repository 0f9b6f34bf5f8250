// The paint of the graph area: the field, the grid at 1-2-5 steps with a label at each line in
// engineering notation, the axes and their titles, the legend beside the plot area and one
// polyline per curve clipped to it, all redrawn from the curve store in the theme asked for; and
// the pixel transforms and plot area it leaves behind for the mouse read-out and the zoom.
#pragma once

#include <string>

#include "plot/graph_state.h"
#include "plot/graph_theme.h"

class Canvas;
struct PlotState;

// The legend text of curve k: "k: xName x yName", followed by " (file)" when another curve
// of the store has the same two names from another table; file is the table's file name without
// its folder, or with it when that does not tell the tables apart.
std::string legendText(const PlotState& plot, int k);

// Paints the whole canvas from the curve store, in the theme's colours. cbAuto gives each curve
// its own scales: the legend then gives each curve's range, the Y axis has no labels and the X
// axis only when the visible curves share their X range; the cursors are left out. Hidden curves
// keep a dimmed legend line and are not drawn; the curves, the cursors and a zoom drag's outline
// stay inside the plot area. Writes the graph's transforms 1..curveCount, its plot box, the
// legend boxes and graphDrawn once past the graphReady test.
void PaintBox1Paint(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto,
                    GraphTheme theme = GraphTheme::dark);

// Pixel column and row of value v through a transform, held within -32000..32000; a value that
// is not finite lands on the limit in its direction (+32000 when it has none).
int toPixelX(const PixelTransform& transform, double v);
int toPixelY(const PixelTransform& transform, double v);

// Draws zoomOutline with the white, dotted, exclusive-or pen: once shows it, twice erases it. On
// either theme's field the inverted pixels show.
void drawZoomOutline(const GraphState& graph, Canvas& canvas);
