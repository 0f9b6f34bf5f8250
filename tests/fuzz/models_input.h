// Fuzz case of the models and the graph: the waveforms, the element stamps and the solver with
// arbitrary parameters, voltages and run state, then the painter and the navigation keys and
// mouse with arbitrary curves and plot windows.
//
// The input is a netlist text up to its first NUL byte (title line first), read by the netlist
// reader so that the element table is one the reader can build (nodes in range, K naming two
// inductors), and then a program of operations, each an operation byte and its operands (see
// Operation); an input that runs out of bytes reads zeros. A netlist that the reader refuses
// leaves an empty circuit, and the plot operations still run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "analyses/letter_stamps.h"
#include "app/program.h"
#include "circuit/netlist_reader.h"
#include "engine/solve_system.h"
#include "engine/sources.h"
#include "engine/system.h"
#include "plot/graph_painter.h"
#include "plot/navigation.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/null_canvas.h"

namespace models_input {

enum Operation {
  setRunState,     // field selector, value
  setVoltage,      // vector (solution, previous, older), variable, value
  setParameter,    // element, parameter 1..8, value
  assembleSolve,   // clear, stamp every element, solve; the solved values become the iterate
  evaluateSource,  // source element, time
  acceptPoint,     // the iterate becomes the accepted point; the time advances one step
  addPoint,        // curve, x, y
  addRamp,         // curve, count, x0, dx, y0, dy
  setPlotWindow,   // xMin, xMax, yMin, yMax
  setCurveBounds,  // curve, xMin, xMax, yMin, yMax
  paint,           // width, height
  setFlags,        // bit 0 graphReady, bit 1 CBauto
  pressKey,        // character
  mouse,           // down, move or up, x, y
  nameCurve,       // curve, two texts
  operationCount
};

constexpr int maxPaints = 64;     // each paints up to 20 curves of maxPoints points
constexpr int rampPoints = 3000;  // the most points one addRamp appends

class FuzzView : public GraphView {
 public:
  explicit FuzzView(Program& program) : program(program), surface(688, 427) {}
  Canvas& canvas() override { return surface; }
  void repaintNow() override {
    if (paints < maxPaints) PaintBox1Paint(program.plot, program.graph, surface, autoScale);
    ++paints;
  }
  void setStatusText(const char* text) override { status = text; }
  bool cbAuto() const override { return autoScale; }

  Program& program;
  NullCanvas surface;
  bool autoScale = false;
  int paints = 0;
  std::string status;
};

// Reads the netlist as runAnalysis does, without files; a netlist that is refused leaves an empty
// circuit.
inline void readCircuitOrNone(Program& program, const std::string& text) {
  CircuitTables& circuit = program.circuit;
  if (!readCircuit(circuit, program.log, text)) {
    circuit.elementCount = 0;
    circuit.variableCount = circuit.nodeCount = 0;
  }
  AnalysisParameters& parameters = circuit.analysisParameters;
  if (parameters.method < BE || parameters.method > GEAR) parameters.method = BE;
  RunState& run = program.run;
  run.internalStep = 1e-7;
  run.stepSize = run.previousStepSize = 1e-10;
  run.firstIteration = 1;
}

inline void setRunField(Program& program, FuzzBytes& input) {
  RunState& run = program.run;
  switch (input.byte() % 9) {
    case 0:
      run.stepIndex = input.inRange(0, 100000);
      break;
    case 1:
      run.newtonIteration = input.inRange(0, 40);
      break;
    case 2:
      run.restartCount = input.inRange(0, 20);
      break;
    case 3:
      run.firstIteration = input.byte() & 1;
      break;
    case 4:
      run.currentTime = input.number();
      break;
    // The driver only ever runs with positive, finite steps.
    case 5:
      run.stepSize = input.positiveNumber();
      break;
    case 6:
      run.previousStepSize = input.positiveNumber();
      break;
    case 7:
      run.internalStep = input.positiveNumber();
      break;
    default:
      program.circuit.analysisParameters.method = input.inRange(BE, GEAR);
      break;
  }
}

inline void assembleAndSolve(Program& program) {
  CircuitTables& circuit = program.circuit;
  const int n = circuit.variableCount;
  SystemMatrix& m = program.system.systemMatrix;
  m.clear(n);
  const StampContext context{program.system, program.run, circuit.analysisParameters.method,
                             circuit.elements};
  for (int i = 1; i <= circuit.elementCount; ++i) {
    const auto letter = static_cast<unsigned char>(circuit.elements[i].name[0]);
    if (StampFunction stamp = stampForLetter(letter)) stamp(context, i);
  }
  SingularPivot singular;
  if (solveSystem(m, program.fastSolver, Solver::fast, singular) == 0)
    for (int r = 1; r <= n; ++r) program.system.solution[r] = m[r][n + 1];
  ++program.run.newtonIteration;
  program.run.firstIteration = 0;
}

inline void advancePoint(Program& program) {
  SystemState& system = program.system;
  RunState& run = program.run;
  system.olderSolution = system.previousSolution;
  system.previousSolution = system.solution;
  run.previousStepSize = run.stepSize;
  run.stepSize = run.internalStep;
  run.currentTime += run.stepSize;
  ++run.stepIndex;
  run.newtonIteration = run.restartCount = 0;
  run.firstIteration = 1;
}

inline void appendPoint(Program& program, int k, double x, double y) {
  PlotState& plot = program.plot;
  Curve& curve = plot.curves[k];
  if (curve.pointCount >= maxPoints) return;
  resizePoints(curve, curve.pointCount + 1);
  curve.x[curve.pointCount] = x;
  curve.y[curve.pointCount] = y;
  plot.curveCount = std::max(plot.curveCount, k);
}

inline void runOperation(Program& program, FuzzView& view, FuzzBytes& input) {
  CircuitTables& circuit = program.circuit;
  PlotState& plot = program.plot;
  switch (input.byte() % operationCount) {
    case setRunState:
      setRunField(program, input);
      break;
    case setVoltage: {
      const int which = input.byte() % 3;
      const int r = input.inRange(1, std::max(circuit.variableCount, 1));
      const double value = input.number();
      if (r > circuit.variableCount) break;  // ground stays 0
      auto& vector = which == 0   ? program.system.solution
                     : which == 1 ? program.system.previousSolution
                                  : program.system.olderSolution;
      vector[r] = value;
      break;
    }
    case setParameter: {
      const int i = input.inRange(1, std::max(circuit.elementCount, 1));
      const int k = input.byte() % 8;
      const double value = input.number();
      if (i > circuit.elementCount) break;
      Element& e = circuit.elements[i];
      double* parameters[8] = {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8};
      *parameters[k] = value;
      break;
    }
    case assembleSolve:
      assembleAndSolve(program);
      break;
    case evaluateSource: {
      const int i = input.inRange(1, std::max(circuit.elementCount, 1));
      const double t = input.number();
      if (i <= circuit.elementCount) sourceValue(circuit.elements[i], t, program.run.internalStep);
      break;
    }
    case acceptPoint:
      advancePoint(program);
      break;
    case addPoint: {
      const int k = input.inRange(1, maxCurves);
      const double x = input.number();
      appendPoint(program, k, x, input.number());
      break;
    }
    case addRamp: {
      const int k = input.inRange(1, maxCurves);
      // Ramps of up to 3000 points, as when that was the store's limit: the seeds keep reading
      // their bytes the same way.
      const int count = input.inRange(0, rampPoints);
      const double x0 = input.number(), dx = input.number();
      const double y0 = input.number(), dy = input.number();
      for (int i = 0; i < count; ++i) appendPoint(program, k, x0 + i * dx, y0 + i * dy);
      break;
    }
    case setPlotWindow: {
      PlotWindow& w = plot.plotWindow;
      w.xMin = input.number();
      w.xMax = input.number();
      w.yMin = input.number();
      w.yMax = input.number();
      break;
    }
    case setCurveBounds: {
      Curve& curve = plot.curves[input.inRange(1, maxCurves)];
      curve.xMin = input.number();
      curve.xMax = input.number();
      curve.yMin = input.number();
      curve.yMax = input.number();
      break;
    }
    case paint: {
      // A window may be shrunk to nothing; tranzel-plot allows up to 10000 pixels a side.
      const int width = input.inRange(0, 10000);
      NullCanvas canvas(width, input.inRange(0, 10000));
      if (view.paints++ < maxPaints)
        PaintBox1Paint(program.plot, program.graph, canvas, view.autoScale);
      break;
    }
    case setFlags: {
      const uint8_t flags = input.byte();
      plot.graphReady = flags & 1;
      view.autoScale = flags & 2;
      break;
    }
    case pressKey:
      FormKeyPress(plot, program.graph, view, static_cast<char>(input.byte()));
      break;
    case mouse: {
      const int kind = input.byte() % 3;
      // Positions a window can report: within the paint area, or beyond it while dragging.
      const int x = input.inRange(-100000, 100000);
      const int y = input.inRange(-100000, 100000);
      if (kind == 0) PaintBox1MouseDown(program.graph, view, x, y);
      if (kind == 1) PaintBox1MouseMove(program.graph, view, x, y);
      if (kind == 2) PaintBox1MouseUp(plot, program.graph, view, x, y);
      break;
    }
    case nameCurve: {
      Curve& curve = plot.curves[input.inRange(1, maxCurves)];
      snprintf(curve.xName, sizeof curve.xName, "%s", input.text(columnNameSize - 1).c_str());
      snprintf(curve.yName, sizeof curve.yName, "%s", input.text(columnNameSize - 1).c_str());
      break;
    }
  }
}

}  // namespace models_input

// Runs the input on program, into whatever log sink the caller has installed.
inline void runModelsInput(Program& program, const uint8_t* data, size_t size) {
  const uint8_t* end = size > 0 ? static_cast<const uint8_t*>(memchr(data, 0, size)) : nullptr;
  const size_t textSize = end ? static_cast<size_t>(end - data) : size;
  models_input::readCircuitOrNone(program,
                                  std::string(reinterpret_cast<const char*>(data), textSize));
  FuzzBytes input(data + textSize, size - textSize);
  input.byte();  // the NUL
  models_input::FuzzView view(program);
  while (!input.empty()) models_input::runOperation(program, view, input);
}

inline void runModelsInput(const uint8_t* data, size_t size) {
  onStartProgram([&](Program& program) { runModelsInput(program, data, size); });
}
