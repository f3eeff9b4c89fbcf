// Renders an HPGL stream with hp2xx, an independent reader, and answers
// where the picture has ink.
#ifndef KALTO_TESTS_SUPPORT_HPGLRENDER_H
#define KALTO_TESTS_SUPPORT_HPGLRENDER_H

#include <string>
#include <vector>

namespace kaltotest {

struct InkPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> ink;  // one per pixel, row 0 at the top
  int minx = 0, maxx = -1, miny = 0, maxy = -1;  // bounding box of all ink

  bool rendered() const { return width > 0 && maxx >= minx; }
  bool inkpixel(int x, int y) const;
  // Ink within `radius` pixels of the point at fractions (fx, fy) of the ink's
  // bounding box, with fy growing upwards as device y does.
  bool inknear(double fx, double fy, int radius = 2) const;
  // Pixels with ink in all.
  long inkcount() const;
  // A picture of this size with no ink yet, and a pixel given ink: readers
  // build a picture with these, and the bounding box follows.
  void blank(int w, int h);
  void mark(int x, int y);
};

// hp2xx must accept the stream: a stream it rejects renders as nothing.
InkPicture renderhpgl(const std::string &hpglpath);

}  // namespace kaltotest

#endif
