// The window font: DejaVu Sans at 13 pixels per em, drawn by FreeType
// without anti-aliasing, so text has the exact colour asked for and the same
// pixels everywhere. Bytes are Latin-1 characters; control characters draw
// nothing. Without the font file text draws nothing and the metrics are a
// fixed stand-in of the same size.
#ifndef KALTO_RASTER_FONT_H
#define KALTO_RASTER_FONT_H

#include <cstdint>

#include "raster/raster.h"

namespace kalto::raster {

struct FontMetrics {
  int height;  // ascent + descent: the character cell
  int ascent, descent, internalleading, externalleading;
  int avewidth, maxwidth;  // the advance of 'x', and the widest advance
};
const FontMetrics &fontmetrics();

// How far the pen moves past one character, and past n of s.
int charwidth(unsigned char c);
int textwidth(const char *s, int n);

// n characters of s with their cell's top left corner at logical (x, y);
// only glyph pixels change. Returns the logical rectangle around every glyph
// (empty when nothing has pixels): bearings can take it beyond the cells.
Rect text(const Target &t, int x, int y, const char *s, int n, uint32_t px);

}  // namespace kalto::raster

#endif
