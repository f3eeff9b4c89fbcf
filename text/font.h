// The loaded Hershey font and the text scale: shared by font loading,
// character and string drawing, and boxed text. Internal to the library.
#ifndef KALTO_TEXT_FONT_H
#define KALTO_TEXT_FONT_H

#include <cstdint>

#include "text/fontformat.h"

namespace kalto {

// At most one Hershey font is in memory. A load builds a complete new set of
// tables and only then replaces this one, so whenever fontloaded is set the
// header values and both tables belong to the same font: fontcount >= 1,
// fonttop > fontbottom, fontfixw >= 0, and every glyph has its two edge
// bytes and whole points inside charbuf.
struct HersheyFont {
  bool fontloaded;
  int16_t fontcount;   // character i has the code FIRSTCHAR + i
  int16_t fonttop;     // top of the character cell, font units, y upward
  int16_t fontbottom;  // bottom of the cell, at or below the lowest stroke
  int16_t fontfixw;    // character width of fixed-width text
  signed char *charbuf;  // glyph bytes of all characters, in file encoding
  uint16_t *chartab;     // fontcount + 1 offsets: glyph i is chartab[i] .. chartab[i + 1]
};

static_assert(MAXGLYPHBYTES <= UINT16_MAX, "every glyph offset must fit in a chartab entry");

extern HersheyFont hfont;

// World units per font unit along and across the text direction. Set by
// textsize and boxfit; boxtext changes them for one string; kept across
// starts (a start's textsize sets them only for a Hershey font).
struct TextScale {
  float along = 1.0f;
  float across = 1.0f;
};
extern TextScale textscale;

// Width of a string in font units. Summed wider than 16 bits, so a long
// string's width never wraps.
long fontunitwidth(const char *s);

// Font size in font units: the cell height, or the fixed width when that is
// larger. textsize maps it onto the requested width and height.
inline int fontsize() {
  const int cell = hfont.fonttop - hfont.fontbottom;
  return cell > hfont.fontfixw ? cell : hfont.fontfixw;
}

// cpwt, cpvx, cpvy from cpw and the current matrix; clears cpdevvalid.
void updatedevcp();

// One hardware character at the device pen position if it lies in the
// viewport (always, with clipping off). The position does not move.
void drawhwchar(int c);

}  // namespace kalto

#endif
