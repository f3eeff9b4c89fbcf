// One picture type for everything the suites look at: a window's or a
// bitmap's pixels, a PNG file (ours, or an independent renderer's), and
// hp2xx's rendering of a plotter stream (tests/support/render.h). A picture
// has colours, and, once marked, ink: the pixels that differ from its
// background, with their bounding box, for comparisons that must not depend
// on resolution or margins (tests/support/inkcompare.h).
#ifndef KALTO_TESTS_SUPPORT_PICTURE_H
#define KALTO_TESTS_SUPPORT_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace kaltotest {

// Colours as the platform layer writes them (COLORREF, 0x00bbggrr), so that
// a picture compares directly with the layer's pixel queries.
constexpr uint32_t colourof(int r, int g, int b) {
  return uint32_t(r & 0xff) | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff) << 16;
}
constexpr uint32_t NOPIXEL = 0xFFFFFFFF;  // outside the picture

struct Background {
  unsigned char r, g, b;
};
constexpr Background WHITEPAPER = {255, 255, 255};
constexpr Background BLACKSCREEN = {0, 0, 0};

struct Picture {
  int width = 0, height = 0;
  // Rows from the top. A pixel that is not opaque carries 255 - alpha in its
  // top byte, so it equals no colour.
  std::vector<uint32_t> pixels;
  // One per pixel, 1 for ink, and the ink's bounding box (empty: max < min).
  std::vector<unsigned char> ink;
  int minx = 0, maxx = -1, miny = 0, maxy = -1;

  uint32_t at(int x, int y) const;  // NOPIXEL outside
  // Bounding box of the pixels of one colour, right and bottom inside; empty
  // (right < left) if none.
  kalto::raster::Rect boundsof(uint32_t c) const;
  int count(uint32_t c) const;
  int count(uint32_t c, const kalto::raster::Rect &r) const;  // right and bottom outside

  // A picture of this size, black, with no ink yet, and a pixel given ink.
  void blank(int w, int h);
  void mark(int x, int y);
  // Every pixel with a component further than `tolerance` from the
  // background's (renderers smooth edges) that is not fully transparent
  // becomes ink.
  void markink(Background background, int tolerance = 64);

  bool rendered() const { return width > 0 && maxx >= minx; }  // has ink
  bool inkpixel(int x, int y) const;
  // Ink within `radius` pixels of the point at fractions (fx, fy) of the ink's
  // bounding box, with fy growing upwards as device y does.
  bool inknear(double fx, double fy, int radius = 2) const;
  long inkcount() const;  // pixels with ink in all
};

// The pixels of a PNG file; false, leaving the picture as it was, when
// libpng cannot decode it.
bool readpng(const std::string &path, Picture *p);
// The same with its ink on `background` marked; an empty picture (rendered()
// is false) for a file that cannot be decoded.
Picture readpngink(const std::string &path, Background background, int tolerance = 64);
// A binary PBM (P4), as hp2xx writes: set bits are black ink on white.
Picture readpbm(const std::string &path);

}  // namespace kaltotest

#endif
