// Graph navigation: the eight keys that halve, double or shift the plot window, the zoom
// rectangle dragged with the mouse, the wheel, the history of views with Backspace (or Ctrl+Z)
// and Home, the two cursors, the legend clicks that hide and show curves, and the status-bar
// read-out of the values under the mouse. Every change of the plot window goes through
// changeView, which pushes the view it leaves on the history and repaints at once, before the
// handler returns.
#pragma once

#include <array>
#include <string>

#include "plot/graph_state.h"

class Canvas;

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
  // Key m: shows the Medidas window (a window without one ignores it).
  virtual void openMeasurements() {}
  // Keys x and y changed an axis between linear and logarithmic (the table selection's Log X and
  // Log Y follow).
  virtual void axisMappingChanged() {}
};

// The view changes to window: the view it leaves goes on the history, and the graph repaints.
// A window that would leave a range empty or not finite is refused: nothing changes, nothing is
// repainted, and false is returned.
bool changeView(PlotState& plot, GraphState& graph, GraphView& view, const PlotWindow& window);

// After a Plotar that loaded curves: its window becomes the one Home returns to, the history is
// emptied and every curve is shown. The cursors stay where they were.
void startPlotarView(const PlotState& plot, GraphState& graph);

// Whether any curve (hidden ones included) has a point inside window or a segment that crosses
// it, ends included.
bool curvesMeetWindow(const PlotState& plot, const PlotWindow& window);

// What a replot that keeps the view compares: the window shown before Plotar ran again, whether
// it showed curves, whether the user chose that window (a zoom, a pan, a key, the wheel: any
// window but the one Plotar chose), and each curve's request and whether it was hidden.
struct ViewBeforeReplot {
  PlotWindow window;
  bool shown;
  bool chosen;
  int curveCount;
  std::array<std::string, maxCurves + 1> fileNames;
  std::array<int, maxCurves + 1> xColumns, yColumns;
  std::array<bool, maxCurves + 1> hidden;
};
ViewBeforeReplot viewBeforeReplot(const PlotState& plot, const GraphState& graph);

// After Plotar ran again (and loaded curves) for a replot that keeps the view. When the graph
// showed curves in a window the user chose and the new curves meet it, that window stays, and
// with it the history; otherwise (the window Plotar chose, which follows the new data, or one the
// new curves miss) the new Plotar's view stands and the history is emptied, as after
// startPlotarView. Either way Home now returns to the window this Plotar chose, and a curve whose
// request (file name and columns) is the one it had before stays hidden if it was. Returns whether
// the window was kept.
bool replotView(PlotState& plot, GraphState& graph, const ViewBeforeReplot& before);

// A typed character: a r + - < > u d change the view (the graph's keys); 1 and 2 place cursor
// A or B at the mouse's x (the middle of the window when the mouse is not over the graph), 0
// removes both; m opens the Medidas window. Every other character is ignored.
void FormKeyPress(PlotState& plot, GraphState& graph, GraphView& view, char key);

// Makes an axis linear or logarithmic and repaints: the view keeps the range it showed where the
// other mapping can show it (a linear range from zero or below becomes the range of the curves'
// positive values), and so does the view Home returns to; the history, of views of the other
// mapping, is emptied, and a cursor at zero or below goes. The status bar says what became of the
// axis, with the points it leaves out. False, with nothing changed but the status bar, for a
// logarithmic axis the curves have no positive value for.
bool setAxisMapping(PlotState& plot, GraphState& graph, GraphView& view, bool xAxis,
                    AxisMapping mapping);

// The keys read by their key code.
enum class GraphKey {
  home,  // Home: the view Plotar chose
  back,  // Backspace, Ctrl+Z: the view before the last change
};
// Neither key pushes on the history; with nothing to return to, nothing happens.
void FormKeyDown(PlotState& plot, GraphState& graph, GraphView& view, GraphKey key);

enum class MouseButton { left, other };

// Mouse positions are paint-area pixels. A left-button press within 3 pixels of a cursor line
// drags that cursor; any other press drags a zoom rectangle, which changes the plot window through
// the transforms of the last paint. A press and release within 3 pixels on a legend line hides or
// shows its curve instead of zooming.
void PaintBox1MouseDown(GraphState& graph, GraphView& view, int x, int y,
                        MouseButton button = MouseButton::left);
void PaintBox1MouseMove(GraphState& graph, GraphView& view, int x, int y);
void PaintBox1MouseUp(PlotState& plot, GraphState& graph, GraphView& view, int x, int y);
// The mouse left the paint area: keys 1 and 2 then place cursors in the middle of the window.
void PaintBox1MouseLeave(GraphState& graph);

// Which ranges the wheel zooms: both, or (Shift) X only, or (Ctrl) Y only.
enum class WheelAxes { both, xOnly, yOnly };
// notches: the wheel's turn, positive away from the user, which zooms in by 0.8 per notch
// around the value under the pointer (x, y). A run of steps with the pointer left where it is
// is one change of view on the history.
void PaintBox1MouseWheel(PlotState& plot, GraphState& graph, GraphView& view, int x, int y,
                         double notches, WheelAxes axes);
