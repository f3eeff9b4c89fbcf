// The window font: each glyph is rendered by FreeType once and kept.
#include "raster/font.h"

#include <algorithm>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kalto::raster {

namespace {

constexpr const char *FONTFILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels per em: a cell of 17 rows (13 above the baseline, 4 below) and an
// average width of 7, close to the system font the window sizes were made for.
constexpr int PIXELSIZE = 13;
constexpr int GLYPHS = 256;

struct Glyph {
  int left = 0, top = 0;  // bitmap offset from the pen on the baseline
  int width = 0, rows = 0;
  int advance = 0;
  std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

struct Font {
  bool tried = false;
  bool loaded = false;
  FontMetrics metrics{16, 13, 3, 3, 0, 7, 14};  // used when the font is missing
  Glyph glyphs[GLYPHS];
} font;

void load() {
  font.tried = true;
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return;
  FT_Face face;
  if (FT_New_Face(lib, FONTFILE, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, PIXELSIZE) != 0) {
    FT_Done_FreeType(lib);
    return;
  }
  int maxadvance = 0;
  for (int c = 0; c < GLYPHS; c++) {
    Glyph &g = font.glyphs[c];
    if (c < 32 || (c >= 127 && c < 160)) continue;  // control characters draw nothing
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
      continue;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.advance = int((slot->advance.x + 32) >> 6);
    g.bits.assign(size_t(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; y++)
      for (int x = 0; x < g.width; x++)
        g.bits[size_t(y) * g.width + x] = (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    maxadvance = std::max(maxadvance, g.advance);
  }
  const FT_Size_Metrics &m = face->size->metrics;
  FontMetrics &fm = font.metrics;
  fm.ascent = int((m.ascender + 63) >> 6);
  fm.descent = int((-m.descender + 63) >> 6);
  fm.height = fm.ascent + fm.descent;
  fm.internalleading = std::max(0, fm.height - PIXELSIZE);
  fm.externalleading = std::max(0, int((m.height + 63) >> 6) - fm.height);
  fm.avewidth = font.glyphs[static_cast<unsigned char>('x')].advance;
  fm.maxwidth = maxadvance;
  font.loaded = true;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

const Font &get() {
  if (!font.tried) load();
  return font;
}

void drawglyph(const Target &t, const Glyph &g, int penx, int baseline, uint32_t px) {
  Surface &s = *t.surface;
  Rect c = intersect(t.clip, Rect{0, 0, s.width, s.height});
  for (int y = 0; y < g.rows; y++) {
    long long sy = (long long)baseline - g.top + y + t.oy;
    if (sy < c.top || sy >= c.bottom) continue;
    for (int x = 0; x < g.width; x++) {
      long long sx = (long long)penx + g.left + x + t.ox;
      if (sx < c.left || sx >= c.right || !g.bits[size_t(y) * g.width + x]) continue;
      s.pixels[size_t(sy) * s.width + size_t(sx)] = px;
    }
  }
}

}  // namespace

const FontMetrics &fontmetrics() { return get().metrics; }

int charwidth(unsigned char c) { return get().glyphs[c].advance; }

int textwidth(const char *s, int n) {
  const Font &f = get();
  int w = 0;
  for (int i = 0; i < n; i++) w += f.glyphs[(unsigned char)s[i]].advance;
  return w;
}

Rect text(const Target &t, int x, int y, const char *s, int n, uint32_t px) {
  const Font &f = get();
  Rect ink{0, 0, 0, 0};
  if (!f.loaded || !t.surface) return ink;
  const long long baseline = (long long)y + f.metrics.ascent;
  long long pen = x;
  for (int i = 0; i < n; i++) {
    const Glyph &g = f.glyphs[(unsigned char)s[i]];
    // Past the right edge nothing more can show: stop instead of walking a
    // long string to its end.
    if (pen - t.ox > (long long)t.surface->width + MAXSIDE) break;
    drawglyph(t, g, int(pen), int(baseline), px);
    if (g.width > 0 && g.rows > 0) {
      // Bearings can put a glyph's pixels outside its cell. Positions this
      // far out change nothing, so they are held within int.
      auto held = [](long long v) { return int(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
      const long long left = pen + g.left, top = baseline - g.top;
      ink = unite(ink, Rect{held(left), held(top), held(left + g.width), held(top + g.rows)});
    }
    pen += g.advance;
  }
  return ink;
}

}  // namespace kalto::raster
