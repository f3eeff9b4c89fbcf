// Device primitives drawn with the platform layer's raster into the bitmap
// selected in a memory context. Two devices draw this way: the window, which
// then copies what changed to the screen, and the PNG picture. Device y
// grows upwards from the bottom of the surface: device (x, y) is pixel
// (x, sizesy - y).
#ifndef KALTO_DRIVERS_CANVAS_CANVAS_H
#define KALTO_DRIVERS_CANVAS_CANVAS_H

#include <cstdint>

#include "drivers/colormap/colormap.h"
#include "platform/platform.h"

namespace kalto {

// The map's current colour as the platform's colour value.
COLORREF canvascolor(const ColorMap &map);
// The pixel row of device y.
int canvasrow(int y);

// Each drawing routine returns the pixels it may have changed (right and
// bottom outside), so the window knows what to copy; a pen or brush that
// cannot be made draws nothing.

// A one-pixel line from the device pen position (cpvx, cpvy) to (x, y),
// leaving out its end pixel as every line of the raster does.
RECT canvasline(HDC dc, COLORREF color, int x, int y);
// The polygon filled with the winding rule and outlined with the context's
// own pen (black, one pixel: no primitive leaves another pen selected). Takes
// up to MAXDEVVERTS points.
RECT canvasfill(HDC dc, COLORREF color, int n, const int16_t *xs, const int16_t *ys);
// A rectangle of pixels filled with one colour.
void canvasfillrect(HDC dc, COLORREF color, const RECT &pixels);
// Text with the top left corner of its first character cell at the device
// pen position, so that it hangs below the point; only glyph pixels change.
void canvastext(HDC dc, COLORREF color, const char *s, int count);

}  // namespace kalto

#endif
