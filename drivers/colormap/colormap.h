// The colour map of the devices that draw in colour (the window and the
// picture-file devices): 256 entries, of which a start sets the first eight
// to black, red, green, yellow, blue, magenta, cyan and white.
#ifndef KALTO_DRIVERS_COLORMAP_COLORMAP_H
#define KALTO_DRIVERS_COLORMAP_COLORMAP_H

#include <cstdint>

namespace kalto {

struct Rgb {
  uint8_t r, g, b;
};

constexpr int MAPCOLORS = 256;  // entries of a colour map

struct ColorMap {
  Rgb entries[MAPCOLORS] = {};  // all black until the device starts
  int16_t current = 1;          // red before any colour is chosen
};

// Sets the eight standard entries; the others, and the current index, stay.
void colormapreset(ColorMap &map);
// An index the map does not have selects nothing: the current colour stays,
// so no drawing ever reads outside the map.
void colormapselect(ColorMap &map, int index);
// Returns false, changing nothing, for an index the map does not have; each
// component keeps its low eight bits.
bool colormapset(ColorMap &map, int index, int r, int g, int b);
inline Rgb colormapcurrent(const ColorMap &map) { return map.entries[map.current]; }
inline bool samecolor(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace kalto

#endif
