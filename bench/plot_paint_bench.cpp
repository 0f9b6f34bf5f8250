// The graph's repaint with every row a run can write: 20 curves of 100 001 points each, painted by
// the graph painter into the image the window shows, as a zoom or a pan repaints it. Prints the
// median and the slowest of the repaints of each view, in milliseconds, against the target of
// 100 ms; exit status 1 when a median misses it.
//
//   plot_paint_bench [--repeat N] [--size WxH] [--sem-meta]
//
// --sem-meta prints the times but always exits 0 (the test suite runs it so, under sanitizers
// too, to keep it working).
//
// The curves are what runs give: smooth waves, waves with fast edges and noise, all of 100 001
// points over one time axis, every segment drawn (no decimation).
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "app/program.h"
#include "plot/graph_painter.h"
#include "plot/qt/qimage_canvas.h"

namespace {

constexpr double targetMs = 100;

void fillCurves(PlotState& plot) {
  std::mt19937 random(12345);
  std::normal_distribution<double> noise(0, 0.05);
  const double pi = std::numbers::pi;
  for (int k = 1; k <= maxCurves; ++k) {
    Curve& c = plot.curves[k];
    snprintf(c.xName, sizeof c.xName, "t");
    snprintf(c.yName, sizeof c.yName, "v%d", k);
    resizePoints(c, maxPoints);
    const double frequency = 50.0 * k;
    for (int i = 1; i <= maxPoints; ++i) {
      const double t = (i - 1) * 1e-6;  // 100 ms
      double y;
      switch (k % 4) {
        case 0:  // a sine
          y = std::sin(2 * pi * frequency * t);
          break;
        case 1:  // a square wave with edges of one step
          y = std::fmod(t * frequency, 1.0) < 0.5 ? 1 : -1;
          break;
        case 2:  // a noisy sine
          y = 0.8 * std::sin(2 * pi * frequency * t) + noise(random);
          break;
        default:  // a decaying ringing
          y = std::exp(-t * 30) * std::cos(2 * pi * frequency * 20 * t);
      }
      c.x[i] = t;
      c.y[i] = y + 0.1 * k;
    }
    c.xMin = 0, c.xMax = 0.1, c.yMin = -1, c.yMax = 3;
  }
  plot.curveCount = maxCurves;
  plot.graphReady = true;
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 15, width = 688, height = 427;
  bool anyTime = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--sem-meta") == 0) {
      anyTime = true;
    } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, atoi(argv[++i]));
    } else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
        fprintf(stderr, "plot_paint_bench: tamanho inválido: %s\n", argv[i]);
        return 2;
      }
    } else {
      fprintf(stderr, "Uso: plot_paint_bench [--repeat N] [--size LxA] [--sem-meta]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  setlocale(LC_NUMERIC, "C");

  auto program = makeProgram();
  fillCurves(program->plot);
  QImage image(width, height, QImage::Format_RGB32);
  QImageCanvas canvas(image);

  struct View {
    const char* name;
    PlotWindow window;
  } views[] = {
      {"whole run", {0, 0.1, -1.2, 3.2}},
      {"zoomed 10x (X)", {0.04, 0.05, -1.2, 3.2}},
      {"zoomed 1000x (X and Y)", {0.05, 0.0501, 0.5, 1.5}},
      {"panned far away", {1, 1.1, 10, 11}},
  };
  printf("Repaint of %d curves of %d points into %dx%d, %d repaints per view (ms):\n", maxCurves,
         maxPoints, width, height, repeat);
  printf("%-24s %8s %8s %8s\n", "view", "median", "slowest", "target");
  bool met = true;
  for (const View& view : views) {
    program->plot.plotWindow = view.window;
    PaintBox1Paint(program->plot, program->graph, canvas, false);  // warms the buffers
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r) {
      const auto start = std::chrono::steady_clock::now();
      PaintBox1Paint(program->plot, program->graph, canvas, false);
      times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    met = met && median < targetMs;
    printf("%-24s %8.1f %8.1f %8s\n", view.name, median, times.back(),
           median < targetMs ? "met" : "MISSED");
  }
  return met || anyTime ? 0 : 1;
}
