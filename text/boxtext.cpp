// Hershey text fitted to a box instead of to a text size.
#include "core/devstate.h"
#include "text/font.h"

using namespace kalto;

// The string's width in font units becomes the box width and the font's cell
// height the box height, for this one string. A string without width (the
// empty string, or only zero-width glyphs) keeps the current width scale:
// there is nothing to stretch across the box.
void boxtext(double x, double y, double width, double height, const char *s) {
  const float bx = static_cast<float>(x), by = static_cast<float>(y);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  checkinit("boxtext: kalto not initialised");
  if (!devstate.atop->softfont) vfail("boxtext: need a hershey vector font loaded");
  const TextScale kept = textscale;

  const long units = fontunitwidth(s);
  if (units != 0) textscale.along = w / static_cast<float>(units);
  textscale.across = h / static_cast<float>(hfont.fonttop - hfont.fontbottom);
  move(bx, by, devstate.cpw[2]);
  drawstr(s);

  textscale = kept;
}

// n characters of the font's fixed width fill the box width, whether or not
// fixed-width text is on. With n = 0 (or a fixed width of 0) there is no
// width to fit, and the width scale is kept.
void boxfit(double width, double height, int n) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  checkinit("boxfit: kalto not initialised");
  if (!devstate.atop->softfont) vfail("boxfit: cannot rescale hardware font");
  const long units = static_cast<long>(static_cast<int16_t>(n)) * hfont.fontfixw;
  if (units != 0) textscale.along = w / static_cast<float>(units);
  textscale.across = h / static_cast<float>(hfont.fonttop - hfont.fontbottom);
}
