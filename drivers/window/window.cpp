// The window device "mswin". Everything is drawn with the raster module into
// an off-screen bitmap of the window's size (the back buffer), which the
// window shows: each primitive names the rectangle it touched, and the
// window takes those pixels from the bitmap before anything shows or reads
// it, so the window shows the buffer wherever a primitive touched it while a
// frame's primitives cost one copy. A repaint copies from the same bitmap.
// Every operation ends by draining the message queue, which keeps the window
// painted and its menu usable while the application draws.
#include "drivers/window/window.h"

#include <cstring>

#include "core/devstate.h"
#include "drivers/canvas/canvas.h"
#include "drivers/colormap/colormap.h"
#include "drivers/window/buffers.h"
#include "shell/shell.h"

namespace kalto {
namespace {

// The caption and the menu bar above the drawing area.
constexpr int FRAMEHEIGHT = 45;
static_assert(FRAMEHEIGHT == CAPTIONHEIGHT + MENUHEIGHT, "the drawing area is what the frame leaves");

constexpr const char *WINDOWTITLE = "Kalto Application";

struct WindowState {
  HWND window = nullptr;                  // the window drawn in last; it stays after a stop
  HDC memdc = nullptr;                    // holds the back buffer while it is copied
  HBITMAP backbitmap = nullptr;           // sizesx by sizesy pixels
  raster::Surface *back = nullptr;        // the back buffer's pixels
  int16_t winwidth = 0, winheight = 0;    // requested drawing size, pixels
  int16_t charwidth = 0, charheight = 0;  // character cell of the window's font
  ColorMap colors;
  bool quitposted = false;  // the last stop asked the application's loop to end
} win;

// Takes the quit request an earlier stop posted, after dispatching what
// waits before it as the application's loop would have. The queue holds at
// most MAXQUEUE messages, so a window that keeps repainting cannot hold the
// start here for ever.
void withdrawquit() {
  MSG m;
  for (int i = 0; i <= MAXQUEUE && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); i++) {
    if (m.message == WM_QUIT) return;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// The back buffer is selected into the memory context only while it is
// copied, so a paint dispatched by the drain always finds it free.
void copytowindow(const RECT &r) {
  HGDIOBJ kept = SelectObject(win.memdc, win.backbitmap);
  HDC dc = GetDC(win.window);
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, win.memdc, r.left, r.top, SRCCOPY);
  ReleaseDC(win.window, dc);
  SelectObject(win.memdc, kept);
}

// A primitive touched these pixels of the back buffer: the window shows them.
void showtouched(const RECT &r) { WindowBitmapChanged(win.window, &r); }

int wininit() {
  int prefx, prefy, prefwidth, prefheight;
  getprefgeometry(&prefx, &prefy, &prefwidth, &prefheight);
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  if (prefx >= 0) {
    x = prefx;
    y = prefy;
  }
  HDC screen = GetDC(GetDesktopWindow());
  if (prefwidth >= 0) {
    win.winwidth = int16_t(prefwidth);
    win.winheight = int16_t(prefheight);
  } else {
    // The default window is square.
    win.winwidth = win.winheight = int16_t(GetDeviceCaps(screen, HORZRES) * 2 / 3);
  }

  // The class and the instance come from the shell's entry; a program with
  // its own main starts the device without it.
  shellstart();
  // That request was for the stopped window's loop: left queued, it would
  // end the program at the new window's first key wait.
  if (win.quitposted) {
    withdrawquit();
    win.quitposted = false;
  }
  // A second start makes a new window with its own back buffer; the old
  // buffer belongs to a window nothing draws into any more. Until the new
  // one is made, the window paints itself with its class's black.
  releasebackbuffer();
  win.window = CreateWindow(WINDOWCLASS, WINDOWTITLE, WS_OVERLAPPEDWINDOW, x, y, win.winwidth,
                            win.winheight + FRAMEHEIGHT, nullptr, nullptr, shell.hinstance, nullptr);
  if (!win.window) {
    ReleaseDC(GetDesktopWindow(), screen);
    return 0;
  }
  ShowWindow(win.window, shell.cmdshow);
  UpdateWindow(win.window);
  drainmessages();

  devstate.depth = int16_t(GetDeviceCaps(screen, PLANES));
  ReleaseDC(GetDesktopWindow(), screen);

  HDC dc = GetDC(win.window);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  win.charwidth = int16_t(tm.tmMaxCharWidth);
  win.charheight = int16_t(tm.tmHeight + tm.tmExternalLeading);

  devstate.sizex = devstate.sizey = int16_t((win.winwidth < win.winheight ? win.winwidth : win.winheight) - 1);
  devstate.sizesx = int16_t(win.winwidth - 1);
  devstate.sizesy = int16_t(win.winheight - 1);

  // A new bitmap is black, as the window starts.
  win.memdc = CreateCompatibleDC(dc);
  win.backbitmap = CreateCompatibleBitmap(dc, devstate.sizesx, devstate.sizesy);
  win.back = GetBitmapSurface(win.backbitmap);
  ReleaseDC(win.window, dc);
  if (!win.memdc || !win.back || !SetWindowBitmap(win.window, win.backbitmap)) {
    releasebackbuffer();
    return 0;
  }

  colormapreset(win.colors);
  drainmessages();
  return 1;
}

// Stopping the device only asks the application's loop to end; the window
// and its buffer stay until the process ends. Whatever the last frame held
// is shown now: nothing may draw or wait on this window again.
int winexit() {
  GdiFlush();
  PostQuitMessage(0);
  win.quitposted = true;
  drainmessages();
  return 1;
}

int winclear() {
  RECT r;
  GetClientRect(win.window, &r);
  canvasfillrect(*win.back, canvascolor(win.colors), r);
  showtouched(r);
  drainmessages();
  return 0;
}

int windraw(int x, int y) {
  showtouched(canvasline(*win.back, canvascolor(win.colors), x, y));
  drainmessages();
  return 0;
}

int winfill(int n, const int16_t *xs, const int16_t *ys) {
  if (n >= 1) showtouched(canvasfill(*win.back, canvascolor(win.colors), n, xs, ys));
  drainmessages();
  return 0;
}

int wincolor(int index) {
  colormapselect(win.colors, index);
  return 0;
}

int winmapcolor(int index, int r, int g, int b) {
  if (!colormapset(win.colors, index, r, g, b)) return -1;
  drainmessages();
  return 0;
}

void drawtext(const char *s, int count) {
  const RECT ink = canvastext(*win.back, canvascolor(win.colors), s, count);
  // No window is wider than MAXSURFACESIDE cells, so the width stays in range.
  int cells = count < MAXSURFACESIDE ? count : MAXSURFACESIDE;
  const int left = devstate.cpvx, top = canvasrow(devstate.cpvy);
  // The cells, and the glyph pixels that bearings put outside them.
  showtouched(unite(RECT{left, top, left + cells * win.charwidth, top + win.charheight}, ink));
  drainmessages();
}

int winchar(int c) {
  char one = char(c);
  drawtext(&one, 1);
  return 0;
}

int winstring(const char *s) {
  drawtext(s, int(std::strlen(s)));
  return 0;
}

// The window has one font: every name is accepted and nothing changes.
int winfont(const char *) {
  drainmessages();
  return 1;
}

int winlocator(int *x, int *y) {
  drainmessages();
  *x = shell.mousex;
  *y = devstate.sizesy - shell.mousey;
  return shell.leftdown + 2 * shell.rightdown + 4 * shell.middledown;
}

// Every primitive is in the window as soon as it is drawn, and on the
// screen within a frame and at every wait: nothing to sync and no buffers
// to swap, so those slots stay drivernop.
constexpr DriverEntry makemswinentry() {
  DriverEntry e = nopentry("mswin");
  e.Dchar = winchar;
  e.Dcheckkey = wincheckkey;
  e.Dclear = winclear;
  e.Dcolor = wincolor;
  e.Ddraw = windraw;
  e.Dexit = winexit;
  e.Dfill = winfill;
  e.Dfont = winfont;
  e.Dgetkey = wingetkey;
  e.Dinit = wininit;
  e.Dlocator = winlocator;
  e.Dmapcolor = winmapcolor;
  e.Dstring = winstring;
  return e;
}

}  // namespace

constexpr DriverEntry mswinentry = makemswinentry();

HWND mainwindow() { return win.window; }

bool repaintwindow(HWND window) {
  if (!win.backbitmap) return false;
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  copytowindow(ps.rcPaint);
  EndPaint(window, &ps);
  return true;
}

void releasebackbuffer() {
  DeleteObject(win.backbitmap);
  DeleteDC(win.memdc);
  win.backbitmap = nullptr;
  win.memdc = nullptr;
  win.back = nullptr;
}

void forgetwindow() {
  if (IsWindow(win.window)) DestroyWindow(win.window);
  releasebackbuffer();
  win.window = nullptr;
}

WindowBuffers windowbuffers() { return WindowBuffers{win.window, win.memdc, win.backbitmap}; }

}  // namespace kalto
