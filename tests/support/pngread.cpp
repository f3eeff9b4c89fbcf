/*
 * Decodes a PNG file with libpng's simplified reader into packed 8-bit RGBA rows.
 */
#include "tests/support/pngread.h"

#include <png.h>

namespace kaltotest {

bool readpngpixels(const std::string &path, PngPixels *out) {
  *out = PngPixels{};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Requested before PNG_IMAGE_SIZE, so the buffer is sized at four bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The size is set only after a full decode, so a failure leaves out at 0 by 0.
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgba = std::move(rgba);
  return true;
}

}  // namespace kaltotest
