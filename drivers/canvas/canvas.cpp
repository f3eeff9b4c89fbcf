#include "drivers/canvas/canvas.h"

#include <algorithm>
#include <utility>

#include "core/devstate.h"
#include "polygons/polygon.h"

namespace kalto {
namespace {
// The polygon output hands over at most MAXDEVVERTS points.
POINT points[MAXDEVVERTS];

}  // namespace

COLORREF canvascolor(const ColorMap &map) {
  const Rgb c = colormapcurrent(map);
  return RGB(c.r, c.g, c.b);
}

// Rows are ints: flipping a 16-bit y can leave the 16-bit range.
int canvasrow(int y) { return devstate.sizesy - y; }

RECT canvasline(HDC dc, COLORREF color, int x, int y) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  if (!pen) return RECT{0, 0, 0, 0};
  HGDIOBJ oldpen = SelectObject(dc, pen);
  int left = devstate.cpvx, top = canvasrow(devstate.cpvy), right = x, bottom = canvasrow(y);
  MoveTo(dc, left, top);
  LineTo(dc, right, bottom);
  SelectObject(dc, oldpen);
  DeleteObject(pen);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return RECT{left, top, right + 1, bottom + 1};
}

RECT canvasfill(HDC dc, COLORREF color, int n, const int16_t *xs, const int16_t *ys) {
  n = std::min(n, MAXDEVVERTS);
  if (n < 1) return RECT{0, 0, 0, 0};
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return RECT{0, 0, 0, 0};
  RECT touched{xs[0], canvasrow(ys[0]), xs[0], canvasrow(ys[0])};
  for (int i = 0; i < n; i++) {
    points[i] = POINT{xs[i], canvasrow(ys[i])};
    touched.left = std::min(touched.left, points[i].x);
    touched.right = std::max(touched.right, points[i].x);
    touched.top = std::min(touched.top, points[i].y);
    touched.bottom = std::max(touched.bottom, points[i].y);
  }
  HGDIOBJ oldbrush = SelectObject(dc, brush);
  const int oldmode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, points, n);
  SetPolyFillMode(dc, oldmode);
  SelectObject(dc, oldbrush);
  DeleteObject(brush);
  touched.right++;
  touched.bottom++;
  return touched;
}

void canvasfillrect(HDC dc, COLORREF color, const RECT &pixels) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  HGDIOBJ oldbrush = SelectObject(dc, brush);
  FillRect(dc, &pixels, brush);
  SelectObject(dc, oldbrush);
  DeleteObject(brush);
}

void canvastext(HDC dc, COLORREF color, const char *s, int count) {
  const int oldmode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldcolor = SetTextColor(dc, color);
  TextOut(dc, devstate.cpvx, canvasrow(devstate.cpvy), s, count);
  SetTextColor(dc, oldcolor);
  SetBkMode(dc, oldmode);
}

}  // namespace kalto
