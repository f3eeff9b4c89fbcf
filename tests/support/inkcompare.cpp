/*
 * Compares the ink of two Pictures regardless of scale by mapping each of from's ink pixels to
 * fractions of from's ink box and asking to.inknear whether ink is near there. remapped moves both
 * the ink and pixels arrays through a coordinate map and rebuilds the box, and the two flips use
 * it.
 */
#include "tests/support/inkcompare.h"

namespace kaltotest {

namespace {
bool onedge(const Picture &pic, int x, int y) {
  // Positions off the picture count as no ink, so ink on the picture's border is always an edge.
  return !pic.inkpixel(x - 1, y) || !pic.inkpixel(x + 1, y) || !pic.inkpixel(x, y - 1) || !pic.inkpixel(x, y + 1);
}
}  // namespace

double inkagreement(const Picture &from, const Picture &to, int radius, InkPart part) {
  if (!from.rendered() || !to.rendered()) return 0;
  long ink = 0, agreed = 0;
  const double fromw = from.maxx - from.minx, fromh = from.maxy - from.miny;
  for (int y = from.miny; y <= from.maxy; y++)
    for (int x = from.minx; x <= from.maxx; x++) {
      if (!from.inkpixel(x, y) || (part == InkPart::edges && !onedge(from, x, y))) continue;
      ink++;
      // inknear counts fy upwards from the bottom of the ink.
      const double fx = fromw > 0 ? (x - from.minx) / fromw : 0.5;
      const double fy = fromh > 0 ? (from.maxy - y) / fromh : 0.5;
      agreed += to.inknear(fx, fy, radius);
    }
  // agreed ≤ ink, so the share lies between 0 and 1.
  return double(agreed) / double(ink);
}

namespace {
template <typename Place>
Picture remapped(const Picture &pic, Place place) {
  // Starting from a copy keeps the fields the loop does not touch.
  Picture out = pic;
  for (int y = 0; y < pic.height; y++)
    for (int x = 0; x < pic.width; x++) {
      int fx = x, fy = y;
      place(fx, fy);
      out.ink[std::size_t(fy) * pic.width + fx] = pic.ink[std::size_t(y) * pic.width + x];
      out.pixels[std::size_t(fy) * pic.width + fx] = pic.pixels[std::size_t(y) * pic.width + x];
    }
  // A flip turns the box's minimum into its maximum, hence the swaps: height 100, rows 10..30
  // become 89 and 69, then 69..89.
  place(out.minx, out.miny);
  place(out.maxx, out.maxy);
  if (out.minx > out.maxx) std::swap(out.minx, out.maxx);
  if (out.miny > out.maxy) std::swap(out.miny, out.maxy);
  return out;
}
}  // namespace

Picture flippedvertically(const Picture &pic) {
  return remapped(pic, [&](int &, int &y) { y = pic.height - 1 - y; });
}

Picture flippedhorizontally(const Picture &pic) {
  return remapped(pic, [&](int &x, int &) { x = pic.width - 1 - x; });
}

}  // namespace kaltotest
