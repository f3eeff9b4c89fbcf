// Looking at what the layer shows, on any backend: a window's pixels and
// where things are. For tests only: the library itself never needs it.
#ifndef KALTO_PLATFORM_INSPECT_H
#define KALTO_PLATFORM_INSPECT_H

#include "platform/platform.h"

namespace kalto {

// The display backend in use ("x11" or "memory"), opening one if needed;
// null when none can be opened.
const char *DisplayBackendName();
// Whether the backend shows windows through memory it shares with the
// display (MIT-SHM on X11); known once something was shown.
BOOL DisplaySharesMemory();
// The native window (menu bar and client area) on the screen.
BOOL GetWindowScreenRect(HWND hwnd, RECT *rect);
// A pixel of the native window (menu bar rows first); CLR_INVALID outside.
COLORREF GetWindowPixel(HWND hwnd, int x, int y);
// All of the native window's pixels (menu bar rows first), for comparing
// whole pictures; null for a bad handle. Valid until the next call into the
// layer.
const raster::Surface *GetWindowSurface(HWND hwnd);
// A pixel of a bitmap; CLR_INVALID outside or for a bad handle.
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);
// The window keys go to: a modal box while one is open.
HWND GetActiveWindow();
// The open popup menu of the window, or null.
HWND GetOpenMenu(HWND hwnd);
// Rectangles in the pixels of the window they belong to.
BOOL GetDialogItemRect(HWND dialog, int id, RECT *rect);
BOOL GetMenuTitleRect(HWND hwnd, int index, RECT *rect);
BOOL GetMenuItemRect(HWND popup, int index, RECT *rect);

}  // namespace kalto

#endif
