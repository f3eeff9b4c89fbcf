#include "drivers/canvas/canvas.h"

#include <algorithm>
#include <utility>

#include "core/devstate.h"
#include "polygons/polygon.h"
#include "raster/font.h"

namespace kalto {
namespace {

constexpr uint32_t OUTLINE = raster::pixelof(0, 0, 0);

// The polygon output hands over at most MAXDEVVERTS points.
raster::Point points[MAXDEVVERTS];

}  // namespace

uint32_t canvascolor(const ColorMap &map) {
  const Rgb c = colormapcurrent(map);
  return raster::pixelof(c.r, c.g, c.b);
}

// Rows are ints: flipping a 16-bit y can leave the 16-bit range.
int canvasrow(int y) { return devstate.sizesy - y; }

raster::Rect canvasline(raster::Surface &s, uint32_t color, int x, int y) {
  int left = devstate.cpvx, top = canvasrow(devstate.cpvy), right = x, bottom = canvasrow(y);
  raster::line(raster::whole(s), left, top, right, bottom, color);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return raster::Rect{left, top, right + 1, bottom + 1};
}

raster::Rect canvasfill(raster::Surface &s, uint32_t color, int n, const int16_t *xs, const int16_t *ys) {
  n = std::min(n, MAXDEVVERTS);
  if (n < 1) return raster::Rect{0, 0, 0, 0};
  raster::Rect touched{xs[0], canvasrow(ys[0]), xs[0], canvasrow(ys[0])};
  for (int i = 0; i < n; i++) {
    points[i] = raster::Point{xs[i], canvasrow(ys[i])};
    touched.left = std::min(touched.left, points[i].x);
    touched.right = std::max(touched.right, points[i].x);
    touched.top = std::min(touched.top, points[i].y);
    touched.bottom = std::max(touched.bottom, points[i].y);
  }
  touched.right++;
  touched.bottom++;
  // A single point is not a polygon: nothing is drawn.
  if (n < 2) return touched;
  const raster::Target t = raster::whole(s);
  // Without memory for the crossings nothing is drawn, outline included.
  if (!raster::polygon(t, points, n, raster::FillRule::winding, color)) return touched;
  raster::outline(t, points, n, OUTLINE);
  return touched;
}

void canvasfillrect(raster::Surface &s, uint32_t color, const raster::Rect &pixels) {
  raster::fill(raster::whole(s), pixels, color);
}

raster::Rect canvastext(raster::Surface &s, uint32_t color, const char *text, int count) {
  return raster::text(raster::whole(s), devstate.cpvx, canvasrow(devstate.cpvy), text, count, color);
}

}  // namespace kalto
