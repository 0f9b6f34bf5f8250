// The paint of the graph area: black field, bound labels, decimal grid, axes, legend and one
// polyline per curve, all redrawn from the curve store; and the pixel transforms it leaves behind
// for the mouse read-out and the zoom.
#pragma once

#include <string>

#include "plot/graph_state.h"

class Canvas;
struct PlotState;

// Colour of curve k, 1..20 (entry 0 unused).
extern const unsigned curveColors[21];
constexpr unsigned black = 0x000000, white = 0xFFFFFF, gridGrey = 0x808080;
// The cursor lines and their labels: A orange, B light blue.
constexpr unsigned cursorColors[2] = {0xFF8000, 0x80C0FF};

// The colour a hidden curve's legend line is drawn in: its own at half the intensity.
constexpr unsigned dimmed(unsigned color) {
  return (color >> 1) & 0x7F7F7F;
}

// The legend text of curve k: "k: xName x yName", followed by " (file)" when another curve
// of the store has the same two names from another table; file is the table's file name without
// its folder, or with it when that does not tell the tables apart.
std::string legendText(const PlotState& plot, int k);

struct PlotArea {
  int left, top, right, bottom;
};

// The plot area of a paint area of width × height pixels.
PlotArea plotAreaOf(int width, int height);

// Paints the whole canvas from the curve store. cbAuto gives each curve its own scales (and leaves
// out the labels, the grid and the cursors). Hidden curves keep a dimmed legend line and are not
// drawn; the cursors inside the plot area are drawn over the curves, each a vertical line with
// its X value at the top. Writes the graph's transforms 1..curveCount, the legend boxes and
// graphDrawn once past the graphReady test; a zoom drag in progress keeps its outline on the
// picture.
void PaintBox1Paint(const PlotState& plot, GraphState& graph, Canvas& canvas, bool cbAuto);

// Pixel column and row of value v through a transform, held within -32000..32000; a value that
// is not finite lands on the limit in its direction (+32000 when it has none).
int toPixelX(const PixelTransform& transform, double v);
int toPixelY(const PixelTransform& transform, double v);

// Distance between grid lines over a span: the largest power of ten not above it; 0 when there
// is none (a span that is not positive, not finite, or too small for a power of ten).
double gridStep(double span);

// Draws zoomOutline with the white, dotted, exclusive-or pen: once shows it, twice erases it.
void drawZoomOutline(const GraphState& graph, Canvas& canvas);
