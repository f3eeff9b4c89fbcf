// The "png" device draws with the raster module exactly as the window does
// (the same canvas primitives, y flip, colours, text hanging below the
// point), but into a surface of its own: it knows nothing of windows and
// opens no display, so it runs where there is none. The surface is the
// whole picture, one pixel per device unit from 0 to sizesx and sizesy.
// The picture is written when the device stops, or when the program ends
// without stopping it.
#include "drivers/png/pngdevice.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "core/devstate.h"
#include "drivers/canvas/canvas.h"
#include "drivers/colormap/colormap.h"
#include "drivers/sink/sink.h"
#include "raster/font.h"
#include "raster/png.h"
#include "raster/raster.h"

namespace kalto {
namespace {

// The colour planes of a 256-entry map, as the window reports.
constexpr int PNGDEPTH = 8;

struct PngState {
  raster::Surface picture;  // empty while no picture is being drawn
  int16_t charwidth = 0, charheight = 0;
  ColorMap colors;  // the current index is kept from one start to the next
  ByteSink sink;
} png;

// Writes the picture and lets the bitmap go. Once per start: the end of the
// program after vexit finds nothing left to write, and neither does the stop
// that the fatal path makes after a failed write. A picture that cannot be
// made or written ends the program as any failed output does, so a broken
// file never passes for a finished one.
void finishpicture() {
  if (png.picture.pixels.empty()) return;
  std::vector<unsigned char> bytes;
  const bool encoded = raster::encodepng(png.picture, &bytes);
  png.picture = raster::Surface();
  if (!encoded) sinkfail(png.sink, ENOMEM);  // memory is all encoding can lack
  sinkwrite(png.sink, reinterpret_cast<const char *>(bytes.data()), bytes.size());
  sinkendoutput(png.sink);
}

int pnginit() {
  int prefx, prefy, prefwidth, prefheight;
  getprefgeometry(&prefx, &prefy, &prefwidth, &prefheight);
  // prefsize sets both sides or neither.
  const bool preferred = prefwidth >= 0;
  const int width = preferred ? std::clamp(prefwidth, 1, PNGMAXSIDE) : PNGDEFAULTWIDTH;
  const int height = preferred ? std::clamp(prefheight, 1, PNGMAXSIDE) : PNGDEFAULTHEIGHT;

  // A new surface is black.
  if (!raster::makesurface(png.picture, width, height)) return 0;
  png.sink.finishatexit = finishpicture;
  sinktakeoutput(png.sink);

  const raster::FontMetrics &font = raster::fontmetrics();
  png.charwidth = int16_t(font.avewidth);
  png.charheight = int16_t(font.height + font.externalleading);

  devstate.depth = PNGDEPTH;
  devstate.sizesx = int16_t(width - 1);
  devstate.sizesy = int16_t(height - 1);
  devstate.sizex = devstate.sizey = int16_t(std::min(width, height) - 1);
  colormapreset(png.colors);
  return 1;
}

int pngexit() {
  finishpicture();
  return 0;
}

int pngclear() {
  canvasfillrect(png.picture, canvascolor(png.colors), raster::Rect{0, 0, devstate.sizesx + 1, devstate.sizesy + 1});
  return 0;
}

int pngdraw(int x, int y) {
  canvasline(png.picture, canvascolor(png.colors), x, y);
  return 0;
}

int pngfill(int n, const int16_t *xs, const int16_t *ys) {
  if (n < 1) return 0;
  canvasfill(png.picture, canvascolor(png.colors), n, xs, ys);
  return 0;
}

int pngcolor(int index) {
  colormapselect(png.colors, index);
  return 0;
}

int pngmapcolor(int index, int r, int g, int b) { return colormapset(png.colors, index, r, g, b) ? 0 : -1; }

int pngchar(int c) {
  const char one = char(c);
  canvastext(png.picture, canvascolor(png.colors), &one, 1);
  return 0;
}

int pngstring(const char *s) {
  canvastext(png.picture, canvascolor(png.colors), s, int(std::min<std::size_t>(std::strlen(s), INT_MAX)));
  return 0;
}

// Both hardware fonts are the window's one font; a character is the
// font's average width and its cell's height.
int pngfont(const char *name) {
  if (std::strcmp(name, "large") != 0 && std::strcmp(name, "small") != 0) return 0;
  devstate.hwcharw = png.charwidth;
  devstate.hwcharh = png.charheight;
  return 1;
}

// No keys and no pointer (the locator leaves the position alone, so it reads
// as the origin), no buffers, and nothing to flush before the picture is
// written: those slots stay drivernop.
constexpr DriverEntry makepngentry() {
  DriverEntry e = nopentry("png");
  e.Dchar = pngchar;
  e.Dclear = pngclear;
  e.Dcolor = pngcolor;
  e.Ddraw = pngdraw;
  e.Dexit = pngexit;
  e.Dfill = pngfill;
  e.Dfont = pngfont;
  e.Dinit = pnginit;
  e.Dmapcolor = pngmapcolor;
  e.Dstring = pngstring;
  return e;
}

}  // namespace

constexpr DriverEntry pngentry = makepngentry();

}  // namespace kalto
