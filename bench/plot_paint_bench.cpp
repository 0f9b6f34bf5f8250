// The graph with every row a run can write: first the loading of 20 curves of one run's table of
// 100 001 rows and 97 columns by Plotar (and of one curve alone), then the repaint of 20 curves of
// 100 001 points each, painted by the graph painter into the image the window shows, as a zoom or
// a pan repaints it. Prints the median and the slowest of the loadings and of the repaints of each
// view, in milliseconds, against their targets (a loading of 20 curves 500 ms and of one 150 ms,
// its peak memory twice the points it holds; a repaint 100 ms); exit status 1 when a median misses
// one.
//
//   plot_paint_bench [--repeat N] [--size WxH] [--linhas N] [--sem-meta]
//
// --linhas sets the rows of the loaded table (100 001 by default); --sem-meta prints the times but
// always exits 0 (the test suite runs it so, with a small table, under sanitizers too, to keep it
// working).
//
// The table is written by the run's own table writer, as a run of a 96-node RC ladder writes it:
// one time column and 96 node voltages charging one after another, every value in "%g". The
// curves painted are what runs give: smooth waves, waves with fast edges and noise, all of 100 001
// points over one time axis, every segment drawn (no decimation).
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/log.h"
#include "engine/result_table.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/qt/qimage_canvas.h"

namespace {

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

constexpr double targetMs = 100;
constexpr double loadTargetMs = 500, oneCurveTargetMs = 150;

// Writes the table of a 96-node ladder charging after a step, one node after another, through the
// result table writer. False when it could not be written.
bool writeLadderTable(const std::string& path, int rows) {
  auto circuit = std::make_unique<CircuitTables>();
  circuit->variableCount = 96;
  snprintf(circuit->variableNames[1].data(), variableNameSize, "in");
  for (int r = 2; r <= 96; ++r)
    snprintf(circuit->variableNames[r].data(), variableNameSize, "n%d", r - 1);
  auto table = std::make_unique<ResultTable>();
  if (createResultTable(*table, path.c_str(), *circuit, nullptr) != TableCreation::created)
    return false;
  std::array<double, maxVariables + 1> values{};
  for (int row = 0; row < rows; ++row) {
    const double t = row * 1e-7;
    values[1] = t > 0 ? 5 : 0;
    for (int r = 2; r <= 96; ++r) {
      // Slow enough that every node is still charging at the end: values of six digits, as the
      // nodes of a long ladder have over most of a run.
      const double delay = (r - 1) * 5e-5;
      values[r] = t > delay ? 5 * (1 - std::exp(-(t - delay) / 4e-3)) : 0;
    }
    writeResultRow(*table, t, values, 96);
  }
  return closeResultTable(*table, path.c_str()) == TableEnd::written;
}

// The peak of the resident memory since the last reset, in bytes; -1 where it cannot be read.
long long peakMemory() {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long long kilobytes = -1;
  while (fgets(line, sizeof line, status))
    if (sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
  fclose(status);
  return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// Makes the peak the present resident memory, so that the next peak is that of what follows.
void resetPeakMemory() {
  if (FILE* file = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", file);
    fclose(file);
  }
}

// Times Plotar of the list lines, repeat times; the median and the slowest in milliseconds, and
// the peak memory above what was resident before, against the points the store then holds.
struct LoadTimes {
  double median, slowest;
  long long peakAbove, pointBytes;
};
LoadTimes timeLoading(const std::vector<std::string>& list, const std::string& folder, int repeat) {
  std::vector<double> times;
  LoadTimes result{0, 0, -1, 0};
  for (int r = 0; r < repeat; ++r) {
    auto program = makeProgram();
    Log quiet;
    ScaleTexts edits;
    const long long before = (resetPeakMemory(), peakMemory());
    const auto start = std::chrono::steady_clock::now();
    plotTables(program->plot, quiet, list, false, edits, folder);
    times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    const long long peak = peakMemory();
    if (before >= 0 && peak >= 0) result.peakAbove = std::max(result.peakAbove, peak - before);
    result.pointBytes = 0;
    for (int k = 1; k <= program->plot.curveCount; ++k)
      result.pointBytes += 2LL * 8 * program->plot.curves[k].pointCount;
  }
  std::sort(times.begin(), times.end());
  result.median = times[times.size() / 2];
  result.slowest = times.back();
  return result;
}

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

}  // namespace

int main(int argc, char** argv) {
  int repeat = 15, width = 688, height = 427, rows = maxPoints;
  bool anyTime = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--sem-meta") == 0) {
      anyTime = true;
    } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, atoi(argv[++i]));
    } else if (strcmp(argv[i], "--linhas") == 0 && i + 1 < argc) {
      rows = std::clamp(atoi(argv[++i]), 2, maxPoints);
    } else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
        fprintf(stderr, "plot_paint_bench: tamanho inválido: %s\n", argv[i]);
        return 2;
      }
    } else {
      fprintf(stderr,
              "Uso: plot_paint_bench [--repeat N] [--size LxA] [--linhas N] [--sem-meta]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  setlocale(LC_NUMERIC, "C");

  bool met = true;
  {
    std::string folder =
        (std::filesystem::temp_directory_path() / "tranzel-plot-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      fprintf(stderr, "plot_paint_bench: não foi possível criar a pasta temporária\n");
      return 2;
    }
    const std::string table = std::string(folder) + "/ladder.tab";
    if (!writeLadderTable(table, rows)) {
      fprintf(stderr, "plot_paint_bench: não foi possível gravar %s\n", table.c_str());
      return 2;
    }
    std::vector<std::string> twenty;
    for (int k = 2; k <= 21; ++k) twenty.push_back("ladder.tab 1 " + std::to_string(k));
    struct stat status;
    const double megabytes = stat(table.c_str(), &status) == 0 ? status.st_size / 1e6 : 0;
    printf("Plotar of a table of %d rows and 97 columns (%.0f MB), %d loadings each (ms, MB):\n",
           rows, megabytes, repeat);
    printf("%-24s %8s %8s %8s %10s %10s %8s\n", "curves", "median", "slowest", "target", "peak MB",
           "points MB", "memory");
    struct Row {
      const char* name;
      std::vector<std::string> list;
      double target;
      // One curve first: the memory the larger loading frees stays with the process, and a later
      // loading that reuses it would seem to take none.
    } loadings[] = {{"1 curve", {twenty[0]}, oneCurveTargetMs},
                    {"20 curves", twenty, loadTargetMs}};
    for (const Row& row : loadings) {
      const LoadTimes t = timeLoading(row.list, folder, repeat);
      const bool fast = t.median <= row.target;
      const bool small = t.peakAbove >= 0 && t.peakAbove <= 2 * t.pointBytes;
      met = met && fast && small;
      printf("%-24s %8.1f %8.1f %8s %10.1f %10.1f %8s\n", row.name, t.median, t.slowest,
             fast ? "met" : "MISSED", t.peakAbove / 1e6, t.pointBytes / 1e6,
             small ? "met" : "MISSED");
    }
    unlink(table.c_str());
    rmdir(folder.c_str());
  }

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
