// The graph's two themes, as plain colours any painter's caller can choose: the dark one of the
// screen (white axes on black) and the light one for reports and print (dark axes and texts on
// white, curve colours dark enough to read on white). Colours are 0xRRGGBB.
#pragma once

enum class GraphTheme { dark, light };

struct GraphPalette {
  unsigned background;  // the field, and the fill behind texts
  unsigned foreground;  // axes, labels, titles, the pen at rest
  unsigned grid;        // the dotted grid
  unsigned curves[21];  // colour of curve k, 1..20 (entry 0 unused)
  unsigned cursors[2];  // cursor A, cursor B
};

const GraphPalette& graphPalette(GraphTheme theme);

// A colour halfway to the background: the legend line of a hidden curve.
constexpr unsigned dimmed(unsigned color, unsigned background) {
  return ((color >> 1) & 0x7F7F7F) + ((background >> 1) & 0x7F7F7F);
}
