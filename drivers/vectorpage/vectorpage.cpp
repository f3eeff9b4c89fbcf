#include "drivers/vectorpage/vectorpage.h"

#include <cstring>

#include "core/devstate.h"

namespace kalto {
namespace {

// "small" is 4 mm (about 11 points), "large" 6 mm.
constexpr PageFont pagefonts[] = {{"small", 96, 160}, {"large", 144, 240}};
static_assert(pagefonts[0].width * PITCHDEN == pagefonts[0].size * PITCHNUM &&
                  pagefonts[1].width * PITCHDEN == pagefonts[1].size * PITCHNUM,
              "each font's advance is a fixed-pitch face's at its size");

struct PageState {
  const PageFormat *format = nullptr;
  ColorMap colors;
  const PageFont *font = &pagefonts[0];
  // The polyline being written: it ends at (pathx, pathy).
  bool pathopen = false;
  int16_t pathx = 0, pathy = 0;
  Rgb pathcolor{};
  int pathpoints = 0;
  ByteSink out;
} page;

// Closed before its end is written: a write that fails there is fatal and
// stops the device again, which then finds no polyline open.
void endpath() {
  if (!page.pathopen) return;
  page.pathopen = false;
  page.format->pathend(page.out);
}

// A line extends the open polyline when it starts where that one ends, in
// the same colour, and the polyline has room; anything else ends it.
bool extendspath(int x, int y, Rgb color) {
  return page.pathopen && page.pathx == x && page.pathy == y && samecolor(page.pathcolor, color) &&
         page.pathpoints < MAXPATHPOINTS;
}

void text(const char *s, std::size_t n) {
  endpath();
  page.format->text(page.out, colormapcurrent(page.colors), *page.font, devstate.cpvx, devstate.cpvy, s, n);
}

}  // namespace

int pagestart(const PageFormat &format) {
  page.format = &format;
  page.font = &pagefonts[0];
  page.pathopen = false;
  colormapreset(page.colors);
  devstate.depth = PAGEDEPTH;
  devstate.sizesx = PAGEWIDTH;
  devstate.sizesy = PAGEHEIGHT;
  devstate.sizex = devstate.sizey = PAGEHEIGHT;
  devstate.unitmm = 1.0f / PAGEUNITSPERMM;
  sinktakeoutput(page.out);
  format.begin(page.out);
  return 1;
}

int pagedraw(int x, int y) {
  const Rgb color = colormapcurrent(page.colors);
  if (!extendspath(devstate.cpvx, devstate.cpvy, color)) {
    endpath();
    page.format->pathstart(page.out, color, devstate.cpvx, devstate.cpvy);
    page.pathopen = true;
    page.pathcolor = color;
    page.pathpoints = 1;
  }
  page.format->pathpoint(page.out, x, y);
  page.pathx = int16_t(x);
  page.pathy = int16_t(y);
  page.pathpoints++;
  return 0;
}

int pagefill(int n, const int16_t *x, const int16_t *y) {
  endpath();
  if (n < 1) return 0;
  page.format->fill(page.out, colormapcurrent(page.colors), n, x, y);
  return 0;
}

// The whole page, painted over in the current colour.
int pageclear() {
  constexpr int16_t xs[] = {0, PAGEWIDTH, PAGEWIDTH, 0}, ys[] = {0, 0, PAGEHEIGHT, PAGEHEIGHT};
  endpath();
  page.format->fill(page.out, colormapcurrent(page.colors), 4, xs, ys);
  return 0;
}

int pagecolor(int index) {
  colormapselect(page.colors, index);
  return 0;
}

int pagemapcolor(int index, int r, int g, int b) { return colormapset(page.colors, index, r, g, b) ? 0 : -1; }

int pagefont(const char *name) {
  for (const PageFont &f : pagefonts) {
    if (std::strcmp(name, f.name) != 0) continue;
    page.font = &f;
    devstate.hwcharw = float(f.width);
    devstate.hwcharh = float(f.size);
    return 1;
  }
  return 0;
}

int pagechar(int c) {
  const char byte = char(c);
  text(&byte, 1);
  return 0;
}

int pagestring(const char *s) {
  text(s, std::strlen(s));
  return 0;
}

int pageexit() {
  endpath();
  page.format->end(page.out);
  sinkendoutput(page.out);
  return 0;
}

uint32_t nextlabelchar(const char *&p, const char *end) {
  const auto lead = uint8_t(*p++);
  if (lead < 0x80) return lead;
  int more;
  uint32_t c, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, c = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, c = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, c = lead & 0x07u, least = 0x10000;
  } else {
    return REPLACEMENTCHAR;
  }
  if (end - p < more) return REPLACEMENTCHAR;
  for (int i = 0; i < more; i++) {
    const auto b = uint8_t(p[i]);
    if ((b & 0xC0) != 0x80) return REPLACEMENTCHAR;
    c = c << 6 | (b & 0x3Fu);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return REPLACEMENTCHAR;
  p += more;
  return c;
}

}  // namespace kalto
