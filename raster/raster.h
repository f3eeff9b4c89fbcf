// The raster: pixels in memory and the drawing on them. Rectangles, lines,
// filled polygons and copies are here; the window font is in raster/font.h
// and PNG writing in raster/png.h. It knows nothing of windows, device
// contexts or messages: the platform layer's drawing operations, the window
// device and the png device all draw through it, so a picture is the same
// pixel for pixel wherever it is drawn.
//
// Every routine clips to its target before it loops, so coordinates far
// outside the surface cost nothing, and none ever writes outside it.
#ifndef KALTO_RASTER_RASTER_H
#define KALTO_RASTER_RASTER_H

#include <cstdint>
#include <vector>

namespace kalto::raster {

// A rectangle of pixels: left and top inside, right and bottom outside.
struct Rect {
  int left, top, right, bottom;
};
struct Point {
  int x, y;
};

Rect intersect(const Rect &a, const Rect &b);  // empty: all zero
Rect unite(const Rect &a, const Rect &b);      // an empty rectangle adds nothing
inline bool isempty(const Rect &r) { return r.left >= r.right || r.top >= r.bottom; }

// Largest side of a surface; larger requests fail.
constexpr int MAXSIDE = 16384;

// Pixels are 0x00rrggbb, rows top to bottom: the order an X server with a
// 24-bit true-colour visual takes them in, and PNG's channel order.
struct Surface {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
constexpr uint32_t pixelof(int r, int g, int b) {
  return uint32_t(r & 0xff) << 16 | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff);
}

// Sizes the surface and makes it black. false (surface untouched) when a side
// is out of 1..MAXSIDE or there is no memory.
bool makesurface(Surface &s, int width, int height);

// Where drawing lands: logical (x, y) is surface pixel (x + ox, y + oy), and
// only pixels inside clip (surface coordinates) change.
struct Target {
  Surface *surface = nullptr;
  int ox = 0, oy = 0;
  Rect clip{0, 0, 0, 0};
};
// The whole surface, logical coordinates as its own.
inline Target whole(Surface &s) { return Target{&s, 0, 0, Rect{0, 0, s.width, s.height}}; }

void fill(const Target &t, const Rect &r, uint32_t px);
// One-pixel line from (x0, y0) towards (x1, y1), leaving out the end pixel,
// so that joined lines draw each pixel once.
void line(const Target &t, int x0, int y0, int x1, int y1, uint32_t px);
// The closed outline of n points: each point joined to the next and the
// last to the first, every edge leaving out its end, which the next starts on.
void outline(const Target &t, const Point *p, int n, uint32_t px);
// The inside of a polygon of n points, found by sampling pixel corners: left
// and top edges inside, right and bottom outside. false when there is no
// memory for the crossings (nothing is drawn then).
enum class FillRule { alternate, winding };
bool polygon(const Target &t, const Point *p, int n, FillRule rule, uint32_t px);
// The w by h pixels of src at (sx, sy) to logical (x, y), cut to what src
// holds; src may be the target's own surface.
void copy(const Target &dest, int x, int y, int w, int h, const Surface &src, int sx, int sy);

}  // namespace kalto::raster

#endif
