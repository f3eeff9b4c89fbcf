// Character and string drawing, text size and angle, and the size queries.
//
// A Hershey character is decoded from its glyph bytes while it is drawn:
// every point is scaled by the text scale, rotated by the text angle and
// reached with move and draw, so it is transformed and clipped like any line.
// A hardware character goes to the driver at the device pen position.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/devstate.h"
#include "core/storedfloat.h"
#include "text/font.h"
#include "transform/angles.h"
#include "transform/mapping.h"

namespace kalto {

TextScale textscale;

namespace {

const signed char *glyphstart(int i) { return hfont.charbuf + hfont.chartab[i]; }
const signed char *glyphend(int i) { return hfont.charbuf + hfont.chartab[i + 1]; }
int leftedge(int i) { return glyphstart(i)[0] - GLYPHORIGIN; }
int rightedge(int i) { return glyphstart(i)[1] - GLYPHORIGIN; }

int glyphwidth(int i) { return devstate.atop->fixedwidth ? hfont.fontfixw : rightedge(i) - leftedge(i); }

// drawchar's rule: codes below the font draw its first glyph (the space),
// codes beyond it the last one.
int drawglyph(int c) {
  const int i = c - FIRSTCHAR;
  if (i < 0) return 0;
  return i >= hfont.fontcount ? hfont.fontcount - 1 : i;
}

// The measuring rule: any code outside the font counts as the last glyph.
int measureglyph(int c) {
  const int i = c - FIRSTCHAR;
  return i < 0 || i >= hfont.fontcount ? hfont.fontcount - 1 : i;
}

// Offsets of the glyph's origin from the current position, in font units.
// Without centring the glyph's left edge (or, with fixed width, its centre
// half a fixed width on) and the font's bottom line stand on the position.
int horizontaloffset(int i) {
  const AttributeNode *a = devstate.atop;
  if (a->centered) return 0;
  if (a->fixedwidth) return -hfont.fontfixw / 2;
  return leftedge(i);
}
int verticaloffset() { return devstate.atop->centered ? 0 : hfont.fontbottom; }

// A clip point inside the view volume -w <= x, y, z <= w.
bool insideclip(const Vector p) {
  return p[0] + p[3] >= 0 && p[3] - p[0] >= 0 && p[1] + p[3] >= 0 && p[3] - p[1] >= 0 && p[2] + p[3] >= 0 &&
         p[3] - p[2] >= 0;
}

// Whether a box in the text frame at the current position lies inside the
// clip volume: u runs along the text direction (cosa, sina), v across it.
// The clip volume is convex in homogeneous coordinates and the matrix is
// linear there, so the box is inside when its four corners are.
bool boxinside(double u0, double u1, double v0, double v1, double cosa, double sina) {
  const float *cp = devstate.cpw;
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      const Vector corner = {static_cast<float>(cp[0] + cosa * u - sina * v),
                             static_cast<float>(cp[1] + sina * u + cosa * v), cp[2], 1.0f};
      Vector p;
      multvector(p, corner, devstate.mtop->mat);
      if (!insideclip(p)) return false;
    }
  return true;
}

// Whether every stroke of s, drawn from the current position without
// centring, lies inside the clip volume, so the string can skip the clipper.
// The box is the one the strokes really span, along the text angle: glyph
// strokes may reach beyond their edges, and rotated text leaves a box that
// ignores the angle.
bool stringinside(const char *s) {
  if (*s == '\0') return false;
  const AttributeNode *a = devstate.atop;
  if (!a->softfont) {
    // Hardware characters advance along world x whatever the angle.
    return boxinside(0.0, strlength(s), 0.0, getfontheight(), 1.0, 0.0);
  }
  const int voff = hfont.fontbottom;
  double advance = 0.0, umin = 0.0, umax = 0.0;
  int vlow = 0, vhigh = 0;
  for (const char *p = s; *p != '\0'; p++) {
    const int i = drawglyph(static_cast<signed char>(*p));
    const int hoff = a->fixedwidth ? -hfont.fontfixw / 2 : leftedge(i);
    const signed char *end = glyphend(i);
    for (const signed char *g = glyphstart(i) + GLYPHEDGEBYTES; g < end; g += 2) {
      if (g[0] == PENUPBYTE) continue;
      const double u = advance + static_cast<double>(static_cast<float>(g[0] - GLYPHORIGIN - hoff) * textscale.along);
      umin = std::fmin(umin, u);
      umax = std::fmax(umax, u);
      const int v = GLYPHORIGIN - g[1] - voff;
      vlow = v < vlow ? v : vlow;
      vhigh = v > vhigh ? v : vhigh;
    }
    advance += static_cast<float>(glyphwidth(i)) * textscale.along;
  }
  return boxinside(umin, umax, static_cast<float>(vlow) * textscale.across,
                   static_cast<float>(vhigh) * textscale.across, a->textcos, a->textsin);
}

// Whether the string's cell box lies inside the clip volume: the current
// position and the corner strlength(s) along world x and one font height up,
// whatever the text angle. A string skips the clipper only when this box and
// the box its strokes span (stringinside) are both inside.
bool cellboxinside(const char *s) {
  const float *cp = devstate.cpw;
  const Vector start = {cp[0], cp[1], cp[2], 1.0f};
  const Vector corner = {cp[0] + strlength(s), cp[1] + getfontheight(), cp[2], 1.0f};
  Vector p;
  multvector(p, start, devstate.mtop->mat);
  if (!insideclip(p)) return false;
  multvector(p, corner, devstate.mtop->mat);
  return insideclip(p);
}

// The size of one hardware character as a world vector.
void hardwarecharsize(float *w, float *h) {
  float ax, ay, bx, by;
  devtoworld(devstate.hwcharw, devstate.hwcharh, &ax, &ay);
  devtoworld(0.0, 0.0, &bx, &by);
  *w = ax - bx;
  *h = ay - by;
}

}  // namespace

long fontunitwidth(const char *s) {
  if (devstate.atop->fixedwidth) return static_cast<long>(std::strlen(s)) * hfont.fontfixw;
  long width = 0;
  for (const char *p = s; *p != '\0'; p++) {
    const int i = measureglyph(static_cast<signed char>(*p));
    width += rightedge(i) - leftedge(i);
  }
  return width;
}

void updatedevcp() {
  multvector(devstate.cpwt, devstate.cpw, devstate.mtop->mat);
  // A point without a device image leaves the pen where it is, as a move does.
  if (mappable(devstate.cpwt)) {
    devstate.cpvx = worldtodevx(devstate.cpwt);
    devstate.cpvy = worldtodevy(devstate.cpwt);
  }
  devstate.cpdevvalid = 0;
}

void drawhwchar(int c) {
  if (!devstate.noclip) {
    const int w = static_cast<int>(devstate.hwcharw), h = static_cast<int>(devstate.hwcharh);
    if (devstate.cpvx - w > devstate.vpmaxx || devstate.cpvx < devstate.vpminx ||
        devstate.cpvy - h > devstate.vpmaxy || devstate.cpvy < devstate.vpminy)
      return;
  }
  devstate.drv.Dchar(c);
}

}  // namespace kalto

using namespace kalto;

void textsize(double width, double height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  checkinit("textsize: kalto not initialised");
  AttributeNode *a = devstate.atop;
  if (!a->softfont) return;  // a hardware font has the device's own size
  if (!hfont.fontloaded) vfail("textsize: no font loaded");
  a->textwidth = w;
  a->textheight = h;
  const float m = static_cast<float>(fontsize());
  textscale.along = w / m;
  textscale.across = h / m;
}

void textang(double angle) {
  const double a = storedfloat(angle);
  checkinit("textang: kalto not initialised");
  const double r = a * DEGTORAD;
  devstate.atop->textcos = static_cast<float>(std::cos(r));
  devstate.atop->textsin = static_cast<float>(std::sin(r));
}

// Before the first vstart there is no attribute node; vstart resets both
// switches anyway, so a call then has nothing to change.
void textcentering(int onoff) {
  if (devstate.atop != nullptr) devstate.atop->centered = static_cast<uint8_t>(onoff);
}

void textfixedwidth(int onoff) {
  if (devstate.atop != nullptr) devstate.atop->fixedwidth = static_cast<uint8_t>(onoff);
}

void getcharsize(char c, float *width, float *height) {
  checkinit("getcharsize: kalto not initialised");
  if (!devstate.atop->softfont) {
    hardwarecharsize(width, height);
    return;
  }
  if (!hfont.fontloaded) vfail("getcharsize: no software font loaded");
  *height = static_cast<float>(hfont.fonttop - hfont.fontbottom) * textscale.across;
  // A code outside the font measures the glyph strlength counts for it.
  const int i = measureglyph(static_cast<signed char>(c));
  *width = static_cast<float>(glyphwidth(i)) * textscale.along;
}

float getfontwidth(void) {
  checkinit("getfontwidth: kalto not initialised");
  if (devstate.atop->softfont) {
    if (!hfont.fontloaded) vfail("getfontwidth: No font loaded");
    return static_cast<float>(fontsize()) * textscale.along;
  }
  float w, h;
  hardwarecharsize(&w, &h);
  return w;
}

float getfontheight(void) {
  checkinit("getfontheight: kalto not initialized");
  if (devstate.atop->softfont) {
    if (!hfont.fontloaded) vfail("getfontheight: No font loaded");
    return static_cast<float>(fontsize()) * textscale.across;
  }
  float w, h;
  hardwarecharsize(&w, &h);
  return h;
}

void getfontdims(float *width, float *height) {
  *width = getfontwidth();
  *height = getfontheight();
}

float strlength(const char *s) {
  checkinit("strlength: kalto not initialised");
  if (devstate.atop->softfont) return static_cast<float>(fontunitwidth(s)) * textscale.along;
  return static_cast<float>(std::strlen(s)) * getfontwidth();
}

void drawchar(int c) {
  // Without a started device there may be no attribute node, and a stopped
  // driver must not be handed a character.
  checkinit("drawchar: kalto not initialised");
  const AttributeNode *a = devstate.atop;
  if (!a->softfont) {
    if (!devstate.cpdevvalid) updatedevcp();
    drawhwchar(c);
    // Hardware characters advance along world x whatever the text angle.
    rmove(getfontwidth(), 0.0, 0.0);
    return;
  }
  if (!hfont.fontloaded) vfail("drawchar: no font loaded");
  const uint8_t sync = devstate.autosync;
  devstate.autosync = 0;

  const double cosa = a->textcos, sina = a->textsin;
  const int i = drawglyph(static_cast<int16_t>(c));
  const double x0 = devstate.cpw[0], y0 = devstate.cpw[1], z0 = devstate.cpw[2];
  const int hoff = horizontaloffset(i), voff = verticaloffset();

  bool penup = true;
  const signed char *end = glyphend(i);
  for (const signed char *g = glyphstart(i) + GLYPHEDGEBYTES; g < end; g += 2) {
    if (g[0] == PENUPBYTE) {
      penup = true;
      continue;
    }
    const float dx = static_cast<float>(g[0] - GLYPHORIGIN - hoff) * textscale.along;
    const float dy = static_cast<float>(GLYPHORIGIN - g[1] - voff) * textscale.across;
    const double x = cosa * dx - sina * dy + x0, y = sina * dx + cosa * dy + y0;
    if (penup)
      move(x, y, z0);
    else
      draw(x, y, z0);
    penup = false;
  }
  // The advance is the same whether the glyph was centred or not.
  const double w = static_cast<float>(glyphwidth(i)) * textscale.along;
  move(x0 + cosa * w, y0 + sina * w, z0);

  if (sync) {
    devstate.autosync = sync;
    devstate.drv.Dsync();
  }
}

void drawhstr(const char *s) {
  checkinit("drawhstr: not initialized");
  AttributeNode *a = devstate.atop;
  const uint8_t centered = a->centered, noclip = devstate.noclip;
  a->centered = 0;
  // A string that lies wholly inside the view volume skips the clipper.
  if (!noclip && cellboxinside(s) && stringinside(s)) devstate.noclip = 1;
  const uint8_t sync = devstate.autosync;
  devstate.autosync = 0;

  for (const char *p = s; *p != '\0'; p++) drawchar(static_cast<signed char>(*p));

  if (sync) {
    devstate.autosync = sync;
    devstate.drv.Dsync();
  }
  devstate.noclip = noclip;
  a->centered = centered;
}

void drawstr(const char *s) {
  checkinit("drawstr: kalto not initialized");
  const AttributeNode *a = devstate.atop;
  const std::size_t n = std::strlen(s);
  const double cosa = a->textcos, sina = a->textsin;
  const double hh = getfontheight() / 2.0, hl = strlength(s) / 2.0;
  double sx = devstate.cpw[0], sy = devstate.cpw[1];
  // Centring moves the start so that the string's box, one font height high,
  // is centred on the current position; the characters are not centred.
  if (a->centered) {
    sx = devstate.cpw[0] - hl * cosa + hh * sina;
    sy = devstate.cpw[1] - hl * sina - hh * cosa;
    move(sx, sy, devstate.cpw[2]);
  }
  if (a->softfont) {
    drawhstr(s);
    return;
  }

  updatedevcp();
  const double w = devstate.hwcharw, h = devstate.hwcharh;
  if (devstate.noclip) {
    devstate.drv.Dstring(s);
  } else if (devstate.cpvx > devstate.vpminx && devstate.cpvx + std::trunc((w - 1.0) * n) < devstate.vpmaxx &&
             devstate.cpvy - std::trunc(h) < devstate.vpmaxy && devstate.cpvy > devstate.vpminy) {
    devstate.drv.Dstring(s);
  } else {
    // Partly outside: each character that lies in the viewport on its own.
    for (const char *p = s; *p != '\0'; p++) {
      drawhwchar(static_cast<signed char>(*p));
      devstate.cpvx = devcoord(std::trunc(devstate.cpvx + w));
    }
  }
  // Hardware strings advance along world x whatever the text angle.
  move(sx + getfontwidth() * static_cast<double>(n), sy, devstate.cpw[2]);
}
