/* The floor for the window's lines: the same random lines as kalto_peer's
 * window workload, mapped to the pixels the window device maps them to and
 * drawn into a bitmap of the back buffer's size with kalto's own raster
 * module, and nothing else: no device, no window, no messages.
 * Usage: rasterfloor_peer lines COUNT */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "raster/raster.h"
#include "workload.h"

namespace {

constexpr int SIDE = WINDOWSIDE - 1;  // the back buffer's side

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || std::strcmp(argv[1], "lines") != 0) {
    std::fprintf(stderr, "usage: rasterfloor_peer lines COUNT\n");
    return 2;
  }
  const long count = std::atol(argv[2]);
  kalto::raster::Surface back;
  if (!kalto::raster::makesurface(back, SIDE, SIDE)) return 1;
  const kalto::raster::Target t = kalto::raster::whole(back);
  const uint32_t white = kalto::raster::pixelof(255, 255, 255);
  Sequence s;
  seqstart(&s);
  for (long i = 0; i < count; i++) {
    double x0 = seqcoord(&s), y0 = seqcoord(&s), x1 = seqcoord(&s), y1 = seqcoord(&s);
    kalto::raster::line(t, windowpixel(x0), SIDE - windowpixel(y0), windowpixel(x1), SIDE - windowpixel(y1), white);
  }
  // The picture is used, so none of it can be left out.
  unsigned long lit = 0;
  for (uint32_t p : back.pixels) lit += p != 0;
  return lit == 0;
}
