// Device primitives drawn with the raster module into a surface that is the
// device's picture. Two devices draw this way: the window, into its back
// buffer, which it then copies to the screen, and the PNG picture. Device y
// grows upwards from the bottom of the surface: device (x, y) is pixel
// (x, sizesy - y).
#ifndef KALTO_DRIVERS_CANVAS_CANVAS_H
#define KALTO_DRIVERS_CANVAS_CANVAS_H

#include <cstdint>

#include "drivers/colormap/colormap.h"
#include "raster/raster.h"

namespace kalto {

// The map's current colour as a raster pixel.
uint32_t canvascolor(const ColorMap &map);
// The pixel row of device y.
int canvasrow(int y);

// Each drawing routine returns the pixels it may have changed (right and
// bottom outside), so the window knows what to copy.

// A one-pixel line from the device pen position (cpvx, cpvy) to (x, y),
// leaving out its end pixel as every line of the raster does.
raster::Rect canvasline(raster::Surface &s, uint32_t color, int x, int y);
// The polygon filled with the winding rule, then outlined in black, one
// pixel wide: the outline a window's drawing context gives with the pen it
// starts with. Takes up to MAXDEVVERTS points.
raster::Rect canvasfill(raster::Surface &s, uint32_t color, int n, const int16_t *xs, const int16_t *ys);
// A rectangle of pixels filled with one colour.
void canvasfillrect(raster::Surface &s, uint32_t color, const raster::Rect &pixels);
// Text in the window font with the top left corner of its first character
// cell at the device pen position, so that it hangs below the point; only
// glyph pixels change, and the rectangle around them comes back.
raster::Rect canvastext(raster::Surface &s, uint32_t color, const char *text, int count);

}  // namespace kalto

#endif
