// The drawing shared by the devices that write a vector picture file ("svg"
// and "postscript"): one page, lines joined into polylines, filled polygons,
// colours from the colour map and hardware text. Each device supplies its
// file format as a table of writers, and its own DriverEntry made of the
// routines below and its start.
#ifndef KALTO_DRIVERS_VECTORPAGE_VECTORPAGE_H
#define KALTO_DRIVERS_VECTORPAGE_VECTORPAGE_H

#include <cstddef>
#include <cstdint>

#include "core/devstate.h"
#include "drivers/colormap/colormap.h"
#include "drivers/sink/sink.h"

namespace kalto {

// The page: A4 landscape, 297 by 210 mm, in device units of 0.025 mm (a pen
// plotter's step), y upwards from the bottom left corner. The device sizes
// are the page's: sizesx by sizesy, and the square of the full viewport is
// its height.
constexpr int PAGEUNITSPERMM = 40;
constexpr int PAGEWIDTHMM = 297, PAGEHEIGHTMM = 210;
constexpr int PAGEWIDTH = PAGEWIDTHMM * PAGEUNITSPERMM;
constexpr int PAGEHEIGHT = PAGEHEIGHTMM * PAGEUNITSPERMM;
static_assert(PAGEWIDTH <= INT16_MAX && PAGEHEIGHT <= INT16_MAX, "device coordinates are 16-bit");
// The colour map has 256 entries: eight planes.
constexpr int PAGEDEPTH = 8;
// Lines are 0.3 mm wide with round ends and joins, as a pen draws them.
constexpr int PENWIDTH = 12;
// Longest polyline, in points: a longer run of joined lines goes on in a new
// polyline from the same point (some PostScript interpreters refuse longer
// paths).
constexpr int MAXPATHPOINTS = 1500;

// A hardware font: a fixed-pitch face whose characters advance `width`
// device units at the size (the em) `size`. Both are what the core is told
// as hwcharw and hwcharh, so its advance matches the face's.
struct PageFont {
  const char *name;
  int width, size;
};
// Fixed-pitch faces (Courier and its likes) advance 0.6 of their size.
constexpr int PITCHNUM = 3, PITCHDEN = 5;

// The writers of one file format. Points are device coordinates; a path is
// a polyline of at least two points.
struct PageFormat {
  void (*begin)(ByteSink &out);  // the document up to its first drawing
  void (*end)(ByteSink &out);    // completes the document
  void (*pathstart)(ByteSink &out, Rgb color, int x, int y);
  void (*pathpoint)(ByteSink &out, int x, int y);
  void (*pathend)(ByteSink &out);
  void (*fill)(ByteSink &out, Rgb color, int n, const int16_t *x, const int16_t *y);
  // Label text as the application gave it: n bytes, any values.
  void (*text)(ByteSink &out, Rgb color, const PageFont &font, int x, int y, const char *s, std::size_t n);
};

// Starts a page in `format` on the core's output stream (voutput's file or
// standard output) and sets the device sizes and depth. Always succeeds.
int pagestart(const PageFormat &format);

// The driver routines of both devices.
int pagechar(int c);
int pageclear();
int pagecolor(int index);
int pagedraw(int x, int y);
int pageexit();
int pagefill(int n, const int16_t *x, const int16_t *y);
int pagefont(const char *name);
int pagemapcolor(int index, int r, int g, int b);
int pagestring(const char *s);

// A page device's entry: the routines above and its own start. No keys, no
// pointer and no buffers (drivernop); a flush would only send half a
// document.
constexpr DriverEntry pageentry(const char *name, int (*init)()) {
  DriverEntry e = nopentry(name);
  e.Dchar = pagechar;
  e.Dclear = pageclear;
  e.Dcolor = pagecolor;
  e.Ddraw = pagedraw;
  e.Dexit = pageexit;
  e.Dfill = pagefill;
  e.Dfont = pagefont;
  e.Dinit = init;
  e.Dmapcolor = pagemapcolor;
  e.Dstring = pagestring;
  return e;
}

// Label text is read as UTF-8: returns the next character at p and moves p
// past it. A byte that does not begin a whole, shortest-form sequence of a
// code point (at most U+10FFFF, no surrogate) reads as REPLACEMENTCHAR and
// moves p by that one byte only.
constexpr uint32_t REPLACEMENTCHAR = 0xFFFD;
uint32_t nextlabelchar(const char *&p, const char *end);

}  // namespace kalto

#endif
