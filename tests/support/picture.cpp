/*
 * Holds a picture's colours and its ink mask and answers questions about both. readpng decodes a
 * PNG into colours with alpha folded into the top byte, and markink then derives ink from those
 * colours; readpbm turns a bitmap into black and white and marks ink as it reads. blank resets
 * size, pixels and ink together, and mark grows the ink box, so mask and box stay in step only
 * through these two.
 */
#include "tests/support/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace kaltotest {

uint32_t Picture::at(int x, int y) const {
  // Out-of-range reads return NOPIXEL, which no colourof value equals, since colourof leaves the
  // top byte zero.
  if (x < 0 || y < 0 || x >= width || y >= height) return NOPIXEL;
  return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

kalto::raster::Rect Picture::boundsof(uint32_t c) const {
  // Starts inverted so that the first match sets every edge, and no match leaves right below left.
  kalto::raster::Rect r{width, height, -1, -1};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (at(x, y) == c) {
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
      }
  return r;
}

int Picture::count(uint32_t c) const { return count(c, kalto::raster::Rect{0, 0, width, height}); }

int Picture::count(uint32_t c, const kalto::raster::Rect &r) const {
  int n = 0;
  // Clamps the rectangle to the picture; right and bottom are exclusive, so the one-argument
  // count's rectangle up to width and height covers every pixel.
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); y++)
    for (int x = std::max(r.left, 0); x < std::min(r.right, width); x++) n += at(x, y) == c;
  return n;
}

void Picture::blank(int w, int h) {
  width = w;
  height = h;
  // Zero is colourof(0, 0, 0) with a zero top byte: opaque black.
  pixels.assign(std::size_t(w) * h, 0);
  ink.assign(std::size_t(w) * h, 0);
  minx = w;
  miny = h;
  maxx = maxy = -1;
}

// No bounds check: the caller passes a point inside the picture.
void Picture::mark(int x, int y) {
  ink[std::size_t(y) * width + x] = 1;
  minx = std::min(minx, x);
  maxx = std::max(maxx, x);
  miny = std::min(miny, y);
  maxy = std::max(maxy, y);
}

void Picture::markink(Background background, int tolerance) {
  ink.assign(std::size_t(width) * height, 0);
  minx = width;
  miny = height;
  maxx = maxy = -1;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      const uint32_t p = at(x, y);
      // The top byte holds 255 - alpha, so a value below 255 means alpha above zero.
      const bool opaque = (p >> 24) < 255;
      const bool differs = std::abs(int(p & 0xff) - background.r) > tolerance ||
                           std::abs(int(p >> 8 & 0xff) - background.g) > tolerance ||
                           std::abs(int(p >> 16 & 0xff) - background.b) > tolerance;
      if (opaque && differs) mark(x, y);
    }
}

bool Picture::inkpixel(int x, int y) const {
  return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * width + x] != 0;
}

bool Picture::inknear(double fx, double fy, int radius) const {
  // Example: ink from x 20 to 120 and y 10 to 110, with fx 0.5 and fy 0.25, gives cx 70 and cy 110
  // - 25 = 85; y is counted down from maxy so that fy grows upwards.
  const int cx = minx + static_cast<int>(fx * (maxx - minx) + 0.5);
  const int cy = maxy - static_cast<int>(fy * (maxy - miny) + 0.5);
  for (int y = cy - radius; y <= cy + radius; y++)
    for (int x = cx - radius; x <= cx + radius; x++)
      if (inkpixel(x, y)) return true;
  return false;
}

long Picture::inkcount() const {
  long n = 0;
  for (unsigned char c : ink) n += c;
  return n;
}

bool readpng(const std::string &path, Picture *p) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, so the buffer is sized at four bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Decoding into a separate picture leaves *p untouched on every failure path.
  Picture decoded;
  decoded.blank(int(image.width), int(image.height));
  for (std::size_t i = 0; i < decoded.pixels.size(); i++) {
    const unsigned char *c = &rgba[i * 4];
    // Alpha 255 gives a top byte of 0, so opaque pixels compare equal to colourof values; alpha 0
    // gives 255.
    decoded.pixels[i] = colourof(c[0], c[1], c[2]) | uint32_t(255 - c[3]) << 24;
  }
  *p = std::move(decoded);
  return true;
}

Picture readpngink(const std::string &path, Background background, int tolerance) {
  Picture p;
  if (readpng(path, &p)) p.markink(background, tolerance);
  return p;
}

Picture readpbm(const std::string &path) {
  Picture pic;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  if (magic != "P4") return pic;
  int w = 0, h = 0;
  in >> w >> h;
  // Skips the single whitespace byte between the header and the bits.
  in.get();
  if (w <= 0 || h <= 0) return pic;
  // Each row is padded to whole bytes, most significant bit first: a width of 10 takes 2 bytes.
  const int rowbytes = (w + 7) / 8;
  std::vector<unsigned char> row(static_cast<std::size_t>(rowbytes));
  pic.blank(w, h);
  std::fill(pic.pixels.begin(), pic.pixels.end(), colourof(255, 255, 255));
  // A short read ends the loop, leaving the remaining rows white and without ink.
  for (int y = 0; y < h && in.read(reinterpret_cast<char *>(row.data()), rowbytes); y++)
    for (int x = 0; x < w; x++)
      if (row[x / 8] & (0x80 >> (x % 8))) {
        pic.pixels[std::size_t(y) * w + x] = colourof(0, 0, 0);
        pic.mark(x, y);
      }
  return pic;
}

}  // namespace kaltotest
