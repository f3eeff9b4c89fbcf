// Reads a PNG picture, written by us or rendered by another program, and
// answers where it has ink: every pixel that differs from the background.
#ifndef KALTO_TESTS_SUPPORT_PNGINK_H
#define KALTO_TESTS_SUPPORT_PNGINK_H

#include <string>

#include "tests/support/hpglrender.h"

namespace kaltotest {

struct Background {
  unsigned char r, g, b;
};
constexpr Background WHITEPAPER = {255, 255, 255};
constexpr Background BLACKSCREEN = {0, 0, 0};

// A pixel is ink when a component differs from the background's by more than
// `tolerance` (renderers smooth edges) and it is not fully transparent. A file
// libpng cannot decode reads as an empty picture (rendered() is false).
InkPicture readpngink(const std::string &path, Background background, int tolerance = 64);

}  // namespace kaltotest

#endif
