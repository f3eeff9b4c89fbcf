// The device "postscript". The page is scaled so that one unit is one device
// unit (PostScript's y already grows upwards); the bounding box is the whole
// page, in points. The procedures live in a dictionary of their own, so the
// page can be placed inside another document. Nothing paints the background.
#include "drivers/postscript/postscript.h"

#include "core/devstate.h"
#include "drivers/vectorpage/vectorpage.h"

namespace kalto {
namespace {

// Colour and font as last set in the page's graphics state; they are written
// only when a drawing needs another.
struct PsState {
  bool inkset = false;
  Rgb ink{};
  int fontsize = 0;  // 0: no font set yet
} ps;

// "x y " then the operator and a line end.
void putpoint(ByteSink &out, int x, int y, const char *op) {
  sinkputint(out, x);
  sinkputc(out, ' ');
  sinkputint(out, y);
  sinkputc(out, ' ');
  sinkputs(out, op);
  sinkputc(out, '\n');
}

void setink(ByteSink &out, Rgb c) {
  if (ps.inkset && samecolor(ps.ink, c)) return;
  ps.inkset = true;
  ps.ink = c;
  sinkputint(out, c.r);
  sinkputc(out, ' ');
  sinkputint(out, c.g);
  sinkputc(out, ' ');
  sinkputint(out, c.b);
  sinkputs(out, " C\n");
}

// Strings are broken with a backslash and a line end (which the string
// leaves out) so that no line of the file grows past this.
constexpr int STRINGLINE = 72;

// Label text as a PostScript string: the backslash and both parentheses
// escaped; the Latin-1 letters (the font is re-encoded for them) as octal
// escapes; tab, line feed and carriage return as blanks; and everything the
// font has no glyph for (control characters, characters beyond Latin-1,
// bytes that are not UTF-8) as '?'.
void putlabel(ByteSink &out, const char *s, std::size_t n) {
  sinkputc(out, '(');
  int column = 1;
  for (const char *p = s, *end = s + n; p < end;) {
    if (column >= STRINGLINE) {
      sinkputs(out, "\\\n");
      column = 0;
    }
    const uint32_t c = nextlabelchar(p, end);
    if (c == '\\' || c == '(' || c == ')') {
      const char escaped[] = {'\\', char(c)};
      sinkwrite(out, escaped, 2);
      column += 2;
    } else if (c >= 0x20 && c < 0x7F) {
      sinkputc(out, char(c));
      column++;
    } else if (c >= 0xA0 && c <= 0xFF) {
      const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + (c >> 3 & 7)), char('0' + (c & 7))};
      sinkwrite(out, octal, 4);
      column += 4;
    } else {
      sinkputc(out, c == '\t' || c == '\n' || c == '\r' ? ' ' : '?');
      column++;
    }
  }
  sinkputc(out, ')');
}

void psbegin(ByteSink &out) {
  ps = PsState{};
  // The page in points (1/72 inch), rounded outwards for the whole-point box.
  constexpr double PTPERMM = 72 / 25.4;
  constexpr int BOXW = int(PAGEWIDTHMM * PTPERMM) + 1, BOXH = int(PAGEHEIGHTMM * PTPERMM) + 1;
  sinkputs(out, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 ");
  sinkputint(out, BOXW);
  sinkputc(out, ' ');
  sinkputint(out, BOXH);
  sinkputs(out,
         "\n%%Creator: kalto\n%%Pages: 1\n%%DocumentNeededResources: font Courier\n%%EndComments\n"
         "%%BeginProlog\n"
         "/kaltodict 12 dict def kaltodict begin\n"
         "/M {moveto} bind def\n"
         "/L {lineto} bind def\n"
         "/S {stroke} bind def\n"
         "/F {closepath fill} bind def\n"
         "/C {3 {255 div 3 1 roll} repeat setrgbcolor} bind def\n"
         "/T {moveto show} bind def\n"
         "/Z {/KaltoCourier findfont exch scalefont setfont} bind def\n"
         "/Courier findfont dup length dict begin\n"
         "{1 index /FID ne {def} {pop pop} ifelse} forall\n"
         "/Encoding ISOLatin1Encoding def\n"
         "currentdict end /KaltoCourier exch definefont pop\n"
         "end\n"
         "%%EndProlog\n"
         "%%Page: 1 1\n"
         "kaltodict begin\n");
  // 72 points to the inch, 25.4 mm to the inch.
  constexpr int UNITSPERTENINCHES = 254 * PAGEUNITSPERMM;
  static_assert(UNITSPERTENINCHES % 10 == 0, "a whole number of device units to the inch");
  sinkputs(out, "72 ");
  sinkputint(out, UNITSPERTENINCHES / 10);
  sinkputs(out, " div dup scale\n");
  sinkputint(out, PENWIDTH);
  sinkputs(out, " setlinewidth 1 setlinecap 1 setlinejoin\n");
}

void psend(ByteSink &out) { sinkputs(out, "end\nshowpage\n%%Trailer\n%%EOF\n"); }

void pspathstart(ByteSink &out, Rgb color, int x, int y) {
  setink(out, color);
  putpoint(out, x, y, "M");
}

void pspathpoint(ByteSink &out, int x, int y) { putpoint(out, x, y, "L"); }

void pspathend(ByteSink &out) { sinkputs(out, "S\n"); }

void psfill(ByteSink &out, Rgb color, int n, const int16_t *x, const int16_t *y) {
  setink(out, color);
  putpoint(out, x[0], y[0], "M");
  for (int i = 1; i < n; i++) putpoint(out, x[i], y[i], "L");
  sinkputs(out, "F\n");
}

// The text's baseline starts at the point, as a plotter letters.
void pstext(ByteSink &out, Rgb color, const PageFont &font, int x, int y, const char *s, std::size_t n) {
  setink(out, color);
  if (ps.fontsize != font.size) {
    ps.fontsize = font.size;
    sinkputint(out, font.size);
    sinkputs(out, " Z\n");
  }
  putlabel(out, s, n);
  sinkputc(out, ' ');
  putpoint(out, x, y, "T");
}

constexpr PageFormat psformat = {psbegin, psend, pspathstart, pspathpoint, pspathend, psfill, pstext};

int psinit() { return pagestart(psformat); }

}  // namespace

constexpr DriverEntry psentry = pageentry("postscript", psinit);

}  // namespace kalto
