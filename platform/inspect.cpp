// Reading the layer's pixels and layout, for tests.
#include "platform/inspect.h"

#include "platform/internal.h"

namespace kalto {

using namespace layer;

// backend() opens a backend on first use, so asking for the name can open the display; null comes
// back when none could be opened.
const char *DisplayBackendName() {
  const Backend *b = backend();
  return b ? b->name : nullptr;
}

// Uses openedbackend() rather than backend(), so this never opens a display; it is false until
// something else has opened one.
BOOL DisplaySharesMemory() {
  const Backend *b = openedbackend();
  return b && b->sharesmemory();
}

BOOL GetWindowScreenRect(HWND hwnd, RECT *rect) {
  Window *w = findwindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{w->x, w->y, w->x + w->surface.width, w->y + w->surface.height};
  return TRUE;
}

COLORREF GetWindowPixel(HWND hwnd, int x, int y) {
  Window *w = findwindow(hwnd);
  // The window first takes the changed parts of any bitmap it shows, so the pixel read below is
  // current. This happens even when the coordinates are then refused.
  if (w) takebitmap(*w);
  if (!w || x < 0 || y < 0 || x >= w->surface.width || y >= w->surface.height) return CLR_INVALID;
  // Pixels are stored row by row. In a 100-wide surface, (3, 2) is element 2 * 100 + 3 = 203.
  // tocolorref reorders the channels into COLORREF order.
  return tocolorref(w->surface.pixels[size_t(y) * w->surface.width + size_t(x)]);
}

COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y) {
  const Surface *b = bitmapsurface(bitmap);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return CLR_INVALID;
  return tocolorref(b->pixels[size_t(y) * b->width + size_t(x)]);
}

const raster::Surface *GetWindowSurface(HWND hwnd) {
  Window *w = findwindow(hwnd);
  if (!w) return nullptr;
  takebitmap(*w);
  return &w->surface;
}

HWND GetActiveWindow() {
  Window *w = activewindow();
  return w ? handleof(w) : nullptr;
}

HWND GetOpenMenu(HWND hwnd) {
  for (Window *w : livewindows())
    if (w->kind == Kind::menu && w->owner == hwnd) return handleof(w);
  return nullptr;
}

BOOL GetDialogItemRect(HWND dialog, int id, RECT *rect) { return rect && dialogitemrect(dialog, id, rect); }

BOOL GetMenuTitleRect(HWND hwnd, int index, RECT *rect) {
  Window *w = findwindow(hwnd);
  // The index is checked here because menutitlerect gives an empty rectangle, not a failure, for
  // an index it does not find.
  if (!w || !w->menu || !rect || index < 0 || index >= w->menu->count) return FALSE;
  *rect = menutitlerect(*w, index);
  return TRUE;
}

BOOL GetMenuItemRect(HWND popup, int index, RECT *rect) { return rect && menuitemrect(popup, index, rect); }

}  // namespace kalto
