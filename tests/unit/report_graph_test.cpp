// The class report's pictures: the curves thinned before the painter and in the SVG canvas draw
// the very pixels that every point would, and the SVG's texts are escaped.
#include "report/report_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plot/graph_painter.h"
#include "plot/graph_state.h"
#include "plot/plot_state.h"
#include "report/svg_text_canvas.h"
#include "tests/unit/plot_recording_canvas.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A polyline's pixels: each step along the longer axis the nearest pixel, both ends drawn.
void rasterize(const std::vector<std::pair<int, int>>& points, Pixels& pixels) {
  // The bound i + 1 keeps an empty list out of the loop, where size() - 1 would wrap round. From
  // (0,0) to (4,2) there are 4 steps, and s = 1 gives y = 0.5, which lround takes to 1.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const auto [x0, y0] = points[i];
    const auto [x1, y1] = points[i + 1];
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
      const double f = steps == 0 ? 0 : static_cast<double>(s) / steps;
      pixels.insert({static_cast<int>(std::lround(x0 + f * (x1 - x0))),
                     static_cast<int>(std::lround(y0 + f * (y1 - y0)))});
    }
  }
  // A lone point has no segment to walk, so without this it would leave no pixel.
  if (points.size() == 1) pixels.insert(points[0]);
}

// The pixels of each curve of an SVG picture, by colour: one or more polylines each.
std::map<unsigned, Pixels> svgCurves(const std::string& svg) {
  std::map<unsigned, Pixels> curves;
  for (size_t at = svg.find("<polyline points=\""); at != std::string::npos;
       at = svg.find("<polyline points=\"", at + 1)) {
    std::vector<std::pair<int, int>> points;
    // The 18 is the length of the search text, so p starts at the first coordinate.
    const char* p = svg.c_str() + at + 18;
    while (*p != '"') {
      char* end;
      const double x = strtod(p, &end);
      const double y = strtod(end + 1, &end);
      points.push_back({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))});
      p = *end == ' ' ? end + 1 : end;
    }
    // Searching on from the end of the points finds this polyline's own stroke. A curve broken by
    // gaps adds several polylines to the same set.
    const unsigned color = std::stoul(std::string(strstr(p, "stroke=\"#") + 9, 6), nullptr, 16);
    rasterize(points, curves[color]);
  }
  return curves;
}

TEST(ReportGraph, ThinnedCurvesDrawThePixelsOfEveryPoint) {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<double> time, shortTime, wave, noisy, broken, flat, late;
  for (int i = 0; i <= 100000; ++i) {
    const double t = i * 1e-7;
    time.push_back(t);
    wave.push_back(std::sin(t * 2e5));
    noisy.push_back(std::sin(t * 7e4) + noise(random));
    // The first 300 of every 20000 samples alternate infinity and NaN, so this curve starts in a
    // gap, breaks again at 20000, 40000 and so on, and ends on an infinity at 100000.
    broken.push_back(i % 20000 < 300 ? (i % 2 ? NAN : INFINITY) : std::cos(t * 3e5));
    flat.push_back(0.25);
    if (i % 3 == 0) {
      // Every third sample, squeezed into 0.0001 to about 0.0061, gives a curve with its own times
      // that covers only part of the others' 0 to 0.01.
      shortTime.push_back(t * 0.6 + 1e-4);
      late.push_back(std::sin(t * 1e6) * 1.5);
    }
  }
  const PreparedCurve prepared = prepareCurve(time, wave);
  const std::vector<GraphCurve> curves = {
      {"gabarito.tab", "a", &time, &wave, &prepared},
      {"aluno.tab", "a", &time, &noisy},
      {"aluno.tab", "b", &time, &broken},
      {"aluno.tab", "c", &time, &flat},
      {"outro.tab", "d", &shortTime, &late},
  };
  const std::string svg = reportGraphSvg(curves, "Curvas de <aluno>");
  const std::map<unsigned, Pixels> thinned = svgCurves(svg),
                                   full = svgCurves(reportGraphSvg(curves, "", false));
  // Two curves sharing a colour would merge their pixels and could hide a difference, so five
  // separate colours are required first; at() then throws if the thinned picture lacks one.
  ASSERT_EQ(full.size(), 5u);
  const GraphPalette& palette = graphPalette(GraphTheme::light);
  for (int k = 1; k <= 5; ++k)
    EXPECT_TRUE(thinned.at(palette.curves[k]) == full.at(palette.curves[k])) << "curve " << k;
  // Five curves of 100 001 points, in a few hundred kB at most.
  EXPECT_LT(svg.size(), 300000u);
  EXPECT_NE(svg.find("<title>Curvas de &lt;aluno&gt;</title>"), std::string::npos);
}

TEST(ReportGraph, TextsKeepTheirWidthAndAreEscaped) {
  SvgTextCanvas canvas(100, 50, "t");
  canvas.setFillColor(0x000000);
  canvas.setFontColor(0xFFFF00);
  EXPECT_EQ(canvas.textWidth("nó<"), 3 * SvgTextCanvas::characterWidth);
  canvas.textOut(4, 10, "1: t x nó<&");
  const std::string svg = canvas.finish();
  // The text has 11 characters at 7 each, hence 77: ó counts once despite its two bytes, and
  // escaping lengthens the markup but not the width.
  EXPECT_NE(svg.find("<rect x=\"4\" y=\"10\" width=\"77\" height=\"13\" fill=\"#000000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("textLength=\"77\" xml:space=\"preserve\">1: t x nó&lt;&amp;</text>"),
            std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
}

}  // namespace
