// Device contexts and drawing objects: pens, brushes, bitmaps and the system
// font, and the drawing operations on them. A context draws into the bitmap
// selected into it (memory contexts) or into a window's client area.
#include <algorithm>
#include <climits>
#include <new>

#include "platform/internal.h"

namespace kalto {

namespace layer {
namespace {

enum class ObjKind { pen, brush, bitmap, font };

// selected counts the contexts holding the object. DeleteObject refuses the object while the count
// is above zero, and SelectObject refuses a non-stock bitmap whose count is above zero.
struct GdiObject {
  bool alive = false;
  uint32_t gen = 0;
  int slot = -1;
  ObjKind kind = ObjKind::pen;
  bool stock = false;
  bool hollow = false;  // the null pen and brush draw nothing
  // Colour of pens and brushes, already converted by topixel.
  uint32_t px = 0;
  Surface bits;       // bitmaps
  int selected = 0;   // contexts it is selected into
};

// A screen context draws nowhere: target returns false for it.
enum class DCKind { memory, window, screen };

struct DC {
  bool alive = false;
  uint32_t gen = 0;
  int slot = -1;
  DCKind kind = DCKind::screen;
  HWND wnd = nullptr;
  // Set by makewindowdc when given a paint rectangle; drawing is then clipped to it.
  bool paintclip = false;
  RECT paint{0, 0, 0, 0};  // client coordinates
  // Handles of the selected objects, each counted in that object's selected.
  void *bitmap = nullptr, *pen = nullptr, *brush = nullptr, *font = nullptr;
  COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
  int bkmode = OPAQUE, fillmode = ALTERNATE;
  POINT cp{0, 0};
};

HandleTable<GdiObject, Tag::gdi> objects;
HandleTable<DC, Tag::dc> dcs;

// The stock table is indexed by the stock constants up to SYSTEM_FONT; indexes that are never
// filled stay null.
constexpr int STOCKCOUNT = SYSTEM_FONT + 1;
struct Stock {
  bool made = false;
  void *objs[STOCKCOUNT] = {};
  void *defaultbitmap = nullptr;
} stock;

void *makeobject(ObjKind kind, uint32_t px, bool hollow, bool isstock) {
  GdiObject *o = objects.add();
  if (!o) return nullptr;
  o->kind = kind;
  o->px = px;
  o->hollow = hollow;
  o->stock = isstock;
  return objects.handle(o);
}

// Made lazily, on the first context or GetStockObject. A new memory context draws into the 1x1
// default bitmap until a bitmap is selected.
void makestock() {
  if (stock.made) return;
  stock.made = true;
  auto brush = [](uint32_t px, bool hollow) { return makeobject(ObjKind::brush, px, hollow, true); };
  auto pen = [](uint32_t px, bool hollow) { return makeobject(ObjKind::pen, px, hollow, true); };
  stock.objs[WHITE_BRUSH] = brush(0xffffff, false);
  stock.objs[LTGRAY_BRUSH] = brush(0xc0c0c0, false);
  stock.objs[GRAY_BRUSH] = brush(0x808080, false);
  stock.objs[BLACK_BRUSH] = brush(0x000000, false);
  stock.objs[NULL_BRUSH] = brush(0, true);
  stock.objs[WHITE_PEN] = pen(0xffffff, false);
  stock.objs[BLACK_PEN] = pen(0x000000, false);
  stock.objs[NULL_PEN] = pen(0, true);
  stock.objs[SYSTEM_FONT] = makeobject(ObjKind::font, 0, false, true);
  stock.defaultbitmap = makeobject(ObjKind::bitmap, 0, false, true);
  if (GdiObject *b = objects.find(stock.defaultbitmap)) makesurface(b->bits, 1, 1);
}

// New contexts hold a black pen, a white brush and the system font, and memory contexts also hold
// the default bitmap; each of these is counted as selected.
DC *newdc(DCKind kind, HWND wnd) {
  makestock();
  DC *dc = dcs.add();
  if (!dc) return nullptr;
  dc->kind = kind;
  dc->wnd = wnd;
  dc->pen = stock.objs[BLACK_PEN];
  dc->brush = stock.objs[WHITE_BRUSH];
  dc->font = stock.objs[SYSTEM_FONT];
  if (kind == DCKind::memory) dc->bitmap = stock.defaultbitmap;
  for (void *h : {dc->pen, dc->brush, dc->font, dc->bitmap})
    if (GdiObject *o = objects.find(h)) o->selected++;
  return dc;
}

// Releasing the counts lets the selected objects be deleted afterwards.
void freedc(DC *dc) {
  for (void *h : {dc->pen, dc->brush, dc->font, dc->bitmap})
    if (GdiObject *o = objects.find(h)) o->selected--;
  dcs.remove(dc);
}

// Where the context draws; false when it draws nowhere (the screen, a
// destroyed window). w is set for window contexts.
bool target(DC &dc, Target &t, Window **w) {
  *w = nullptr;
  if (dc.kind == DCKind::memory) {
    GdiObject *b = objects.find(dc.bitmap);
    if (!b) return false;
    t.surface = &b->bits;
    t.ox = t.oy = 0;
    t.clip = RECT{0, 0, b->bits.width, b->bits.height};
    return true;
  }
  if (dc.kind != DCKind::window) return false;
  Window *win = findwindow(dc.wnd);
  if (!win || win->surface.pixels.empty()) return false;
  // What the window shows of its bitmap comes before anything drawn on it.
  takebitmap(*win);
  t.surface = &win->surface;
  t.ox = 0;
  // Window contexts use client coordinates, offset below the menu bar. The clip is in surface
  // coordinates: menuh 20 and a 100x50 client give {0, 20, 100, 70}.
  t.oy = win->menuh;
  RECT client{0, 0, win->clientw, win->clienth};
  if (dc.paintclip) client = intersect(client, dc.paint);
  t.clip = RECT{client.left, client.top + t.oy, client.right, client.bottom + t.oy};
  *w = win;
  return true;
}

// After drawing into a window: the changed part (logical rectangle) is shown
// at the next presentation.
void touched(Window *w, const Target &t, const RECT &r) {
  if (!w) return;
  // Converted to surface coordinates and clipped, so only what can show is marked. Memory contexts
  // (w null) mark nothing.
  RECT s{r.left + t.ox, r.top + t.oy, r.right + t.ox, r.bottom + t.oy};
  markdirty(*w, intersect(s, t.clip));
}

RECT boundsof(long long l, long long tp, long long r, long long b) {
  // Bounds are taken in long long so that r + 1 cannot overflow. Clamping to ±2^30 leaves room for
  // the offsets added later.
  auto clampi = [](long long v) { return int(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
  return RECT{clampi(l), clampi(tp), clampi(r), clampi(b)};
}

GdiObject *objectof(void *h, ObjKind kind) {
  GdiObject *o = objects.find(h);
  // Null for a handle of another kind, such as a brush passed as a pen.
  return o && o->kind == kind ? o : nullptr;
}

}  // namespace

HDC makewindowdc(HWND hwnd, const RECT *paint) {
  // A null window gives a screen context, which draws nowhere.
  DC *dc = newdc(hwnd ? DCKind::window : DCKind::screen, hwnd);
  if (!dc) return nullptr;
  if (paint) {
    dc->paintclip = true;
    dc->paint = *paint;
  }
  return static_cast<HDC>(dcs.handle(dc));
}

const Surface *bitmapsurface(HBITMAP bitmap) {
  GdiObject *b = objectof(bitmap, ObjKind::bitmap);
  return b ? &b->bits : nullptr;
}

bool releasedc(HDC hdc) {
  DC *dc = dcs.find(hdc);
  // Memory contexts are freed by DeleteDC, not here.
  if (!dc || dc->kind == DCKind::memory) return false;
  freedc(dc);
  return true;
}

}  // namespace layer

using namespace layer;

HDC CreateCompatibleDC(HDC hdc) {
  // The source context is only checked to be valid; nothing else of it is used.
  if (hdc && !dcs.find(hdc)) return nullptr;
  DC *dc = newdc(DCKind::memory, nullptr);
  return dc ? static_cast<HDC>(dcs.handle(dc)) : nullptr;
}

BOOL DeleteDC(HDC hdc) {
  DC *dc = dcs.find(hdc);
  if (!dc) return FALSE;
  freedc(dc);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!dcs.find(hdc)) return nullptr;
  // A size that is not positive in either direction makes a 1x1 bitmap. The surface is made first,
  // so a failure leaves no object behind.
  if (width <= 0 || height <= 0) width = height = 1;
  Surface s;
  if (!makesurface(s, width, height)) return nullptr;
  void *h = makeobject(ObjKind::bitmap, 0, false, false);
  if (!h) return nullptr;
  objects.find(h)->bits = std::move(s);
  return static_cast<HBITMAP>(h);
}

raster::Surface *GetBitmapSurface(HBITMAP bitmap) {
  GdiObject *b = objectof(bitmap, ObjKind::bitmap);
  return b ? &b->bits : nullptr;
}

// The width is ignored; only solid and null styles are accepted.
HPEN CreatePen(int style, int, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return static_cast<HPEN>(makeobject(ObjKind::pen, topixel(color), style == PS_NULL, false));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(makeobject(ObjKind::brush, topixel(color), false, false));
}

HGDIOBJ GetStockObject(int which) {
  makestock();
  if (which < 0 || which >= STOCKCOUNT) return nullptr;
  return stock.objs[which];
}

// Returns the previous object of the same kind, moving the selection counts from it to the new
// one.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DC *dc = dcs.find(hdc);
  GdiObject *o = objects.find(obj);
  if (!dc || !o) return nullptr;
  void **slot = nullptr;
  switch (o->kind) {
    case ObjKind::pen: slot = &dc->pen; break;
    case ObjKind::brush: slot = &dc->brush; break;
    case ObjKind::font: slot = &dc->font; break;
    case ObjKind::bitmap:
      // Only memory contexts hold bitmaps, and a bitmap lives in one of them.
      if (dc->kind != DCKind::memory) return nullptr;
      // Reselecting a context's own bitmap changes nothing. The shared stock default bitmap is the
      // only bitmap several contexts may hold at once.
      if (dc->bitmap == obj) return obj;
      if (o->selected > 0 && !o->stock) return nullptr;
      slot = &dc->bitmap;
      break;
  }
  void *previous = *slot;
  // For pens, brushes and fonts, reselecting the same object decrements and then increments the
  // count, a net change of zero.
  if (GdiObject *p = objects.find(previous)) p->selected--;
  o->selected++;
  *slot = obj;
  return previous;
}

BOOL DeleteObject(HGDIOBJ obj) {
  GdiObject *o = objects.find(obj);
  if (!o) return FALSE;
  // Stock objects report success but stay.
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;
  if (o->kind == ObjKind::bitmap) forgetbitmap(static_cast<HBITMAP>(obj));
  objects.remove(o);
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  DC *dc = dcs.find(hdc);
  if (!dc) return 0;
  // Packed as MAKELPARAM: x in the low word and y in the high word, each cut to 16 bits.
  DWORD old = DWORD(MAKELPARAM(dc->cp.x, dc->cp.y));
  dc->cp = POINT{x, y};
  return old;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC *dc = dcs.find(hdc);
  if (!dc) return FALSE;
  POINT from = dc->cp;
  // The current position moves even when nothing can be drawn.
  dc->cp = POINT{x, y};
  Target t;
  Window *w;
  GdiObject *pen = objectof(dc->pen, ObjKind::pen);
  if (!pen || !target(*dc, t, &w)) return TRUE;
  if (!pen->hollow) raster::line(t, from.x, from.y, x, y, pen->px);
  // Both endpoints are included, hence the +1; the sums are done in long long.
  touched(w, t, boundsof(std::min(from.x, x), std::min(from.y, y), (long long)std::max(from.x, x) + 1,
                         (long long)std::max(from.y, y) + 1));
  return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode) {
  DC *dc = dcs.find(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->fillmode;
  dc->fillmode = mode;
  return old;
}

int GetPolyFillMode(HDC hdc) {
  DC *dc = dcs.find(hdc);
  return dc ? dc->fillmode : 0;
}

BOOL Polygon(HDC hdc, const POINT *points, int count) {
  DC *dc = dcs.find(hdc);
  if (!dc || !points || count < 2) return FALSE;
  Target t;
  Window *w;
  if (!target(*dc, t, &w)) return TRUE;
  GdiObject *brush = objectof(dc->brush, ObjKind::brush);
  GdiObject *pen = objectof(dc->pen, ObjKind::pen);
  // The brush fills first and the pen outlines on top. FALSE when the fill fails.
  if (brush && !brush->hollow &&
      !raster::polygon(t, points, count, dc->fillmode == WINDING ? FillRule::winding : FillRule::alternate,
                       brush->px))
    return FALSE;
  if (pen && !pen->hollow) raster::outline(t, points, count, pen->px);
  long long l = points[0].x, r = points[0].x, tp = points[0].y, b = points[0].y;
  for (int i = 1; i < count; i++) {
    l = std::min<long long>(l, points[i].x);
    r = std::max<long long>(r, points[i].x);
    tp = std::min<long long>(tp, points[i].y);
    b = std::max<long long>(b, points[i].y);
  }
  touched(w, t, boundsof(l, tp, r + 1, b + 1));
  return TRUE;
}

int FillRect(HDC hdc, const RECT *rect, HBRUSH brush) {
  DC *dc = dcs.find(hdc);
  GdiObject *b = objectof(brush, ObjKind::brush);
  if (!dc || !rect || !b) return 0;
  Target t;
  Window *w;
  if (!target(*dc, t, &w)) return 1;
  // A hollow brush draws nothing but still reports success.
  if (!b->hollow) raster::fill(t, *rect, b->px);
  touched(w, t, *rect);
  return 1;
}

int SetBkMode(HDC hdc, int mode) {
  DC *dc = dcs.find(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->bkmode;
  dc->bkmode = mode;
  return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
  DC *dc = dcs.find(hdc);
  if (!dc) return 0;
  COLORREF old = dc->text;
  dc->text = c & 0xffffff;
  return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
  DC *dc = dcs.find(hdc);
  if (!dc) return 0;
  COLORREF old = dc->bk;
  dc->bk = c & 0xffffff;
  return old;
}

BOOL TextOut(HDC hdc, int x, int y, const char *text, int count) {
  DC *dc = dcs.find(hdc);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  Target t;
  Window *w;
  if (!target(*dc, t, &w)) return TRUE;
  // The cell spans the text's width (clamped to 2^30) and the font's height; an opaque background
  // fills it before the glyphs are drawn.
  RECT cell{x, y, int(std::min<long long>((long long)x + textwidth(text, count), 1LL << 30)),
            y + fontmetrics().height};
  if (dc->bkmode == OPAQUE) raster::fill(t, cell, topixel(dc->bk));
  // The dirty area joins the cell with the rectangle raster::text returns.
  touched(w, t, unite(cell, raster::text(t, x, y, text, count, topixel(dc->text))));
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *tm) {
  if (!dcs.find(hdc) || !tm) return FALSE;
  const FontMetrics &m = fontmetrics();
  *tm = TEXTMETRIC{m.height, m.ascent, m.descent, m.internalleading, m.externalleading,
                   m.avewidth, m.maxwidth};
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!dcs.find(hdc)) return 0;
  int w = 0, h = 0;
  if (const Backend *b = backend()) b->screensize(&w, &h);
  switch (index) {
    // The backend's screen size, or 0 without a backend.
    case HORZRES: return w;
    case VERTRES: return h;
    case PLANES: return 8;
    default: return 0;
  }
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  DC *d = dcs.find(dest), *s = dcs.find(src);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  Target td, ts;
  Window *wd, *ws;
  if (!target(*d, td, &wd) || !target(*s, ts, &ws)) return TRUE;
  // A source position beyond the int range has nothing to copy either way.
  auto clampint = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  // The source's offset is added, so a window source is read from below its menu bar.
  raster::copy(td, x, y, width, height, *ts.surface, clampint((long long)sx + ts.ox), clampint((long long)sy + ts.oy));
  touched(wd, td, boundsof(x, y, (long long)x + width, (long long)y + height));
  return TRUE;
}

}  // namespace kalto
