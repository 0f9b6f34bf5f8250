// Graph navigation: the eight keys that halve, double or shift the plot window, the zoom
// rectangle dragged with the mouse, and the status-bar read-out of the values under the mouse.
// Every change of the plot window repaints at once, before the handler returns.
#pragma once

class Canvas;
struct GraphState;
struct PlotState;

// What the handlers need of the graph window.
class GraphView {
 public:
  virtual ~GraphView() = default;
  // The paint area's drawing surface, for the zoom outline.
  virtual Canvas& canvas() = 0;
  // Runs PaintBox1Paint over the whole area before returning.
  virtual void repaintNow() = 0;
  virtual void setStatusText(const char* text) = 0;
  // The live state of CBauto in the table-selection window.
  virtual bool cbAuto() const = 0;
};

// A typed character. A change that would leave a range empty or not finite is refused: nothing
// changes and nothing is repainted.
void FormKeyPress(PlotState& plot, GraphView& view, char key);

// Mouse positions are paint-area pixels; any button drags. The zoom changes the plot window
// through the transforms of the last paint.
void PaintBox1MouseDown(GraphState& graph, GraphView& view, int x, int y);
void PaintBox1MouseMove(GraphState& graph, GraphView& view, int x, int y);
void PaintBox1MouseUp(PlotState& plot, GraphState& graph, GraphView& view, int x, int y);
