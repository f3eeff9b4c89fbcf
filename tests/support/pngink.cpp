#include "tests/support/pngink.h"

#include <png.h>

#include <cstdlib>
#include <vector>

namespace kaltotest {

InkPicture readpngink(const std::string &path, Background background, int tolerance) {
  InkPicture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return pic;
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  pic.blank(w, h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const unsigned char *p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool differs = std::abs(p[0] - background.r) > tolerance ||
                           std::abs(p[1] - background.g) > tolerance ||
                           std::abs(p[2] - background.b) > tolerance;
      if (p[3] != 0 && differs) pic.mark(x, y);
    }
  }
  return pic;
}

}  // namespace kaltotest
