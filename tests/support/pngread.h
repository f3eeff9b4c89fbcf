// Decoding a PNG file for tests: one place that talks to libpng's reader.
// It needs nothing of the library, so the platform layer's own suites use it
// as well.
#ifndef KALTO_TESTS_SUPPORT_PNGREAD_H
#define KALTO_TESTS_SUPPORT_PNGREAD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaltotest {

// 8 bits per component, red, green, blue and alpha, rows from the top.
struct PngPixels {
  int width = 0, height = 0;  // 0 by 0 when the file could not be decoded
  std::vector<unsigned char> rgba;
  const unsigned char *at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  // The pixel as 0xRRGGBB.
  uint32_t rgb(int x, int y) const {
    const unsigned char *p = at(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// False, leaving `out` empty, for a file libpng cannot decode.
bool readpngpixels(const std::string &path, PngPixels *out);

}  // namespace kaltotest

#endif
