/*
 * Decodes a PNG through readpngpixels and marks as ink each pixel that is not fully transparent
 * and whose red, green or blue differs from the background by more than the tolerance.
 */
#include "tests/support/pngink.h"

#include <cstdlib>

#include "tests/support/pngread.h"

namespace kaltotest {

InkPicture readpngink(const std::string &path, Background background, int tolerance) {
  InkPicture pic;
  PngPixels png;
  // A failed decode returns the default picture, whose rendered() is false.
  if (!readpngpixels(path, &png)) return pic;
  pic.blank(png.width, png.height);
  for (int y = 0; y < png.height; y++) {
    for (int x = 0; x < png.width; x++) {
      const unsigned char *p = png.at(x, y);
      const bool differs = std::abs(p[0] - background.r) > tolerance ||
                           std::abs(p[1] - background.g) > tolerance ||
                           std::abs(p[2] - background.b) > tolerance;
      if (p[3] != 0 && differs) pic.mark(x, y);
    }
  }
  return pic;
}

}  // namespace kaltotest
