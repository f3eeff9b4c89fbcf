/*
 * Renders an HPGL file by running hp2xx to a binary PBM and reading it into an InkPicture. blank
 * and mark build the picture and keep the ink bounding box current, which inknear and rendered
 * rely on.
 */
#include "tests/support/hpglrender.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kaltotest {

bool InkPicture::inkpixel(int x, int y) const {
  return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y) * width + x] != 0;
}

bool InkPicture::inknear(double fx, double fy, int radius) const {
  // The fraction is placed across the ink's box and y is counted up from maxy, since row 0 is at
  // the top: minx 10, maxx 110, fx 0.5 gives x 60.
  const int cx = minx + static_cast<int>(fx * (maxx - minx) + 0.5);
  const int cy = maxy - static_cast<int>(fy * (maxy - miny) + 0.5);
  for (int y = cy - radius; y <= cy + radius; y++)
    for (int x = cx - radius; x <= cx + radius; x++)
      if (inkpixel(x, y)) return true;
  return false;
}

long InkPicture::inkcount() const {
  long n = 0;
  // Entries are 0 or 1, so their sum is the count.
  for (unsigned char c : ink) n += c;
  return n;
}

void InkPicture::blank(int w, int h) {
  width = w;
  height = h;
  ink.assign(static_cast<std::size_t>(w) * h, 0);
  // A box with minx > maxx means no ink, so rendered is false until the first mark.
  minx = w;
  miny = h;
  maxx = maxy = -1;
}

void InkPicture::mark(int x, int y) {
  // x and y must lie inside the picture, since mark does no bounds check.
  ink[static_cast<std::size_t>(y) * width + x] = 1;
  if (x < minx) minx = x;
  if (x > maxx) maxx = x;
  if (y < miny) miny = y;
  if (y > maxy) maxy = y;
}

namespace {
// Reads a binary PBM (P4): one bit per pixel, rows padded to whole bytes.
InkPicture readpbm(const std::string &path) {
  InkPicture pic;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  if (magic != "P4") return pic;
  int w = 0, h = 0;
  in >> w >> h;
  // Consumes the single whitespace byte between the header and the raster.
  in.get();
  if (w <= 0 || h <= 0) return pic;
  const int rowbytes = (w + 7) / 8;
  std::vector<unsigned char> row(static_cast<std::size_t>(rowbytes));
  pic.blank(w, h);
  // A short read ends the loop early, leaving the remaining rows without ink.
  for (int y = 0; y < h && in.read(reinterpret_cast<char *>(row.data()), rowbytes); y++)
    for (int x = 0; x < w; x++)
      if (row[x / 8] & (0x80 >> (x % 8))) pic.mark(x, y);
  return pic;
}
}  // namespace

InkPicture renderhpgl(const std::string &hpglpath) {
  const std::string pbm = hpglpath + ".pbm";
  // The paths are the test's own temporary files.
  const std::string cmd = "hp2xx -q -m pbm -f '" + pbm + "' '" + hpglpath + "' >/dev/null 2>&1";
  InkPicture pic;
  // If hp2xx fails, the picture stays empty; the PBM file is removed either way.
  if (std::system(cmd.c_str()) == 0) pic = readpbm(pbm);
  std::remove(pbm.c_str());
  return pic;
}

}  // namespace kaltotest
