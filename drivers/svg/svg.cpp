// The device "svg". The page is an SVG document of the page's size in
// millimetres whose view box counts device units, with rows growing
// downwards: every point is written as (x, PAGEHEIGHT - y). Nothing paints
// the background: the paper is whatever the document is shown on.
#include "drivers/svg/svg.h"

#include "core/devstate.h"
#include "drivers/vectorpage/vectorpage.h"

namespace kalto {
namespace {

void putpoint(ByteSink &out, int x, int y) {
  sinkputint(out, x);
  sinkputc(out, ',');
  sinkputint(out, PAGEHEIGHT - y);
}

void putcolor(ByteSink &out, Rgb c) {
  static constexpr char hex[] = "0123456789abcdef";
  const char digits[] = {'#', hex[c.r >> 4], hex[c.r & 15], hex[c.g >> 4], hex[c.g & 15], hex[c.b >> 4], hex[c.b & 15]};
  sinkwrite(out, digits, sizeof digits);
}

void pututf8(ByteSink &out, uint32_t c) {
  char bytes[4];
  std::size_t n;
  if (c < 0x80) {
    bytes[0] = char(c), n = 1;
  } else if (c < 0x800) {
    bytes[0] = char(0xC0 | c >> 6), bytes[1] = char(0x80 | (c & 0x3F)), n = 2;
  } else if (c < 0x10000) {
    bytes[0] = char(0xE0 | c >> 12), bytes[1] = char(0x80 | (c >> 6 & 0x3F)), bytes[2] = char(0x80 | (c & 0x3F)), n = 3;
  } else {
    bytes[0] = char(0xF0 | c >> 18), bytes[1] = char(0x80 | (c >> 12 & 0x3F)), bytes[2] = char(0x80 | (c >> 6 & 0x3F)),
    bytes[3] = char(0x80 | (c & 0x3F)), n = 4;
  }
  sinkwrite(out, bytes, n);
}

// Label text as XML character data: the markup characters as entities; tab,
// line feed and carriage return as character references, which no parser
// folds away; and every character XML 1.0 cannot carry (the other control
// characters, U+FFFE and U+FFFF, and bytes that are not UTF-8) as U+FFFD.
void putlabel(ByteSink &out, const char *s, std::size_t n) {
  for (const char *p = s, *end = s + n; p < end;) {
    uint32_t c = nextlabelchar(p, end);
    switch (c) {
      case '&': sinkputs(out, "&amp;"); continue;
      case '<': sinkputs(out, "&lt;"); continue;
      case '>': sinkputs(out, "&gt;"); continue;
      case '"': sinkputs(out, "&quot;"); continue;
      case '\'': sinkputs(out, "&apos;"); continue;
      case '\t': sinkputs(out, "&#9;"); continue;
      case '\n': sinkputs(out, "&#10;"); continue;
      case '\r': sinkputs(out, "&#13;"); continue;
      default: break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) c = REPLACEMENTCHAR;
    pututf8(out, c);
  }
}

// Attributes every element inherits: lines unfilled, the pen's width and
// round ends, and the fixed-pitch face of the hardware fonts.
void svgbegin(ByteSink &out) {
  sinkputs(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  sinkputint(out, PAGEWIDTHMM);
  sinkputs(out, "mm\" height=\"");
  sinkputint(out, PAGEHEIGHTMM);
  sinkputs(out, "mm\" viewBox=\"0 0 ");
  sinkputint(out, PAGEWIDTH);
  sinkputc(out, ' ');
  sinkputint(out, PAGEHEIGHT);
  sinkputs(out, "\">\n<g fill=\"none\" stroke-width=\"");
  sinkputint(out, PENWIDTH);
  sinkputs(out, "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"Courier, monospace\">\n");
}

void svgend(ByteSink &out) { sinkputs(out, "</g>\n</svg>\n"); }

void svgpathstart(ByteSink &out, Rgb color, int x, int y) {
  sinkputs(out, "<polyline stroke=\"");
  putcolor(out, color);
  sinkputs(out, "\" points=\"");
  putpoint(out, x, y);
}

void svgpathpoint(ByteSink &out, int x, int y) {
  sinkputc(out, ' ');
  putpoint(out, x, y);
}

void svgpathend(ByteSink &out) { sinkputs(out, "\"/>\n"); }

void svgfill(ByteSink &out, Rgb color, int n, const int16_t *x, const int16_t *y) {
  sinkputs(out, "<polygon fill=\"");
  putcolor(out, color);
  sinkputs(out, "\" points=\"");
  for (int i = 0; i < n; i++) {
    if (i > 0) sinkputc(out, ' ');
    putpoint(out, x[i], y[i]);
  }
  sinkputs(out, "\"/>\n");
}

// The text's baseline starts at the point, as a plotter letters; spaces are
// kept, so characters stay on the pitch the core advances by.
void svgtext(ByteSink &out, Rgb color, const PageFont &font, int x, int y, const char *s, std::size_t n) {
  sinkputs(out, "<text x=\"");
  sinkputint(out, x);
  sinkputs(out, "\" y=\"");
  sinkputint(out, PAGEHEIGHT - y);
  sinkputs(out, "\" font-size=\"");
  sinkputint(out, font.size);
  sinkputs(out, "\" fill=\"");
  putcolor(out, color);
  sinkputs(out, "\" xml:space=\"preserve\">");
  putlabel(out, s, n);
  sinkputs(out, "</text>\n");
}

constexpr PageFormat svgformat = {svgbegin, svgend, svgpathstart, svgpathpoint, svgpathend, svgfill, svgtext};

int svginit() { return pagestart(svgformat); }

}  // namespace

constexpr DriverEntry svgentry = pageentry("svg", svginit);

}  // namespace kalto
