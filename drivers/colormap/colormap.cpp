/*
 * Keeps the colour map of the colour devices: a reset reloads the eight standard entries, and both
 * select and set check the index against the map, so an index out of range changes nothing.
 */
#include "drivers/colormap/colormap.h"

namespace kalto {
namespace {

constexpr Rgb standardcolors[] = {
    {0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};
static_assert(sizeof standardcolors / sizeof standardcolors[0] <= MAPCOLORS, "the map holds them");

bool inmap(int index) { return index >= 0 && index < MAPCOLORS; }

}  // namespace

void colormapreset(ColorMap &map) {
  for (int i = 0; i < int(sizeof standardcolors / sizeof standardcolors[0]); i++)
    map.entries[i] = standardcolors[i];
}

void colormapselect(ColorMap &map, int index) {
  if (inmap(index)) map.current = int16_t(index);
}

bool colormapset(ColorMap &map, int index, int r, int g, int b) {
  if (!inmap(index)) return false;
  // Only the low byte of each component is kept, so 256 becomes 0 and -1 becomes 255.
  map.entries[index] = {uint8_t(r & 0xff), uint8_t(g & 0xff), uint8_t(b & 0xff)};
  return true;
}

}  // namespace kalto
