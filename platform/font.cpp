// The system font: DejaVu Sans rendered by FreeType without anti-aliasing, so
// that text has the exact colour asked for and the same pixels everywhere.
// Bytes are Latin-1 characters. Glyphs are rendered once and kept.
#include <algorithm>
#include <cctype>

#include "platform/internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kalto::layer {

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
  RECT c = intersect(t.clip, RECT{0, 0, s.width, s.height});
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

int textwidth(const char *s, int n) {
  const Font &f = get();
  int w = 0;
  for (int i = 0; i < n; i++) w += f.glyphs[(unsigned char)s[i]].advance;
  return w;
}

void rastertext(const Target &t, int x, int y, const char *s, int n, uint32_t px) {
  const Font &f = get();
  if (!f.loaded || !t.surface) return;
  long long pen = x;
  for (int i = 0; i < n; i++) {
    const Glyph &g = f.glyphs[(unsigned char)s[i]];
    // Past the right edge nothing more can show: stop instead of walking a
    // long string to its end.
    if (pen - t.ox > (long long)t.surface->width + MAXSURFACESIDE) break;
    drawglyph(t, g, int(pen), y + f.metrics.ascent, px);
    pen += g.advance;
  }
}

int menutextwidth(const char *s) {
  const Font &f = get();
  int w = 0;
  for (; *s; s++) {
    if (*s == '&' && s[1] != '\0') s++;
    w += f.glyphs[(unsigned char)*s].advance;
  }
  return w;
}

void rastermenutext(const Target &t, int x, int y, const char *s, uint32_t px) {
  const Font &f = get();
  int pen = x;
  for (; *s; s++) {
    bool underline = false;
    if (*s == '&' && s[1] != '\0') {
      s++;
      underline = *s != '&';  // "&&" is a plain ampersand
    }
    const Glyph &g = f.glyphs[(unsigned char)*s];
    if (f.loaded) drawglyph(t, g, pen, y + f.metrics.ascent, px);
    if (underline)
      rasterfill(t, RECT{pen, y + f.metrics.ascent + 1, pen + g.advance - 1, y + f.metrics.ascent + 2}, px);
    pen += g.advance;
  }
}

char mnemonic(const char *s) {
  for (; s && *s; s++)
    if (*s == '&') {
      if (s[1] == '&') {
        s++;
        continue;
      }
      return char(std::toupper((unsigned char)s[1]));
    }
  return 0;
}

}  // namespace kalto::layer
