#include "tests/support/inkcompare.h"

namespace kaltotest {

InkPicture inkoutline(const InkPicture &pic) {
  InkPicture edge = pic;
  edge.ink.assign(pic.ink.size(), 0);
  edge.minx = pic.width;
  edge.miny = pic.height;
  edge.maxx = edge.maxy = -1;
  for (int y = pic.miny; y <= pic.maxy; y++)
    for (int x = pic.minx; x <= pic.maxx; x++) {
      if (!pic.inkpixel(x, y)) continue;
      if (pic.inkpixel(x - 1, y) && pic.inkpixel(x + 1, y) && pic.inkpixel(x, y - 1) && pic.inkpixel(x, y + 1))
        continue;
      edge.ink[static_cast<std::size_t>(y) * pic.width + x] = 1;
      if (x < edge.minx) edge.minx = x;
      if (x > edge.maxx) edge.maxx = x;
      if (y < edge.miny) edge.miny = y;
      if (y > edge.maxy) edge.maxy = y;
    }
  return edge;
}

double inkagreement(const InkPicture &from, const InkPicture &to, int radius) {
  if (!from.rendered() || !to.rendered()) return 0;
  // A box one pixel thin is a line: every point of it sits at fraction 0.
  const double w = from.maxx > from.minx ? from.maxx - from.minx : 1;
  const double h = from.maxy > from.miny ? from.maxy - from.miny : 1;
  long inked = 0, found = 0;
  for (int y = from.miny; y <= from.maxy; y++)
    for (int x = from.minx; x <= from.maxx; x++) {
      if (!from.inkpixel(x, y)) continue;
      inked++;
      // Rows grow downwards; the fractions inknear takes grow upwards.
      found += to.inknear((x - from.minx) / w, (from.maxy - y) / h, radius);
    }
  return static_cast<double>(found) / inked;
}

}  // namespace kaltotest
