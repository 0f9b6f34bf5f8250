// The colours of the two themes.
#include "plot/graph_theme.h"

namespace {

constexpr GraphPalette darkPalette = {
    0x000000,
    0xFFFFFF,
    0x808080,
    {
        0x000000,                                                              // unused
        0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x0000FF, 0x008000, 0x808080,  // 1..7
        0xFF00FF, 0x00FFFF, 0xC0C0C0, 0x800000, 0x000080, 0x808000, 0x800080,  // 8..14
        0xC0C0C0, 0x008080, 0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000,            // 15..20
    },
    {0xFF8000, 0x80C0FF},
};

// The dark theme's colours where they read on white, darker shades where they do not (white,
// yellow, lime, aqua, silver); every one of them at a contrast of at least 3:1 against the white
// field, as lines and texts of a printed graph need. Curves 17 to 20 repeat 1 to 4, as in the
// dark theme.
constexpr GraphPalette lightPalette = {
    0xFFFFFF,
    0x000000,
    0x808080,
    {
        0xFFFFFF,                                                              // unused
        0x000000, 0xA06000, 0x008000, 0xD00000, 0x0000FF, 0x005000, 0x505050,  // 1..7
        0xC000C0, 0x007878, 0x6E6E6E, 0x800000, 0x000080, 0x706800, 0x800080,  // 8..14
        0x4060A0, 0x006060, 0x000000, 0xA06000, 0x008000, 0xD00000,            // 15..20
    },
    {0xC04800, 0x0060C0},
};

}  // namespace

const GraphPalette& graphPalette(GraphTheme theme) {
  return theme == GraphTheme::light ? lightPalette : darkPalette;
}
