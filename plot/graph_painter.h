// The paint of the graph area: black field, bound labels, decimal grid, axes, legend and one
// polyline per curve, all redrawn from the curve store; and the pixel transforms it leaves behind
// for the mouse read-out and the zoom.
#pragma once

#include "plot/graph_state.h"

class Canvas;
struct PlotState;

// Colour of curve k, 1..20 (entry 0 unused).
extern const unsigned curveColors[21];
constexpr unsigned black = 0x000000, white = 0xFFFFFF, gridGrey = 0x808080;

struct PlotArea {
  int left, top, right, bottom;
};

// The plot area of a paint area of width × height pixels.
PlotArea plotAreaOf(int width, int height);

// Paints the whole canvas from the curve store. cbAuto gives each curve its own scales (and leaves
// out the labels and the grid). Writes the graph's transforms 1..curveCount and graphDrawn once
// past the graphReady test; a zoom drag in progress keeps its outline on the picture.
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
