// The window device "mswin". Everything is drawn into an off-screen bitmap
// of the window's size (the back buffer) and each primitive then copies the
// rectangle it touched to the window, so the window can be repainted from the
// bitmap at any time. Every operation ends by draining the message queue,
// which keeps the window painted and its menu usable while the application
// draws.
#include "drivers/window/window.h"

#include <cstring>

#include "core/devstate.h"
#include "drivers/canvas/canvas.h"
#include "drivers/colormap/colormap.h"
#include "shell/shell.h"

namespace kalto {
namespace {

// The caption and the menu bar above the drawing area.
constexpr int FRAMEHEIGHT = 45;
static_assert(FRAMEHEIGHT == CAPTIONHEIGHT + MENUHEIGHT, "the drawing area is what the frame leaves");

constexpr const char *WINDOWTITLE = "Kalto Application";

struct WindowState {
  int16_t winwidth = 0, winheight = 0;     // requested drawing size, pixels
  int16_t charwidth = 0, charheight = 0;   // character cell of the window's font
  ColorMap colors;
} win;

// The back buffer is selected into the memory context only while a primitive
// draws, so a paint dispatched by the drain always finds it free.
HGDIOBJ selectback() { return SelectObject(shell.memdc, shell.backbitmap); }
void restoreback(HGDIOBJ kept) { SelectObject(shell.memdc, kept); }

void copytowindow(int x, int y, int width, int height) {
  HDC dc = GetDC(shell.mainwnd);
  BitBlt(dc, x, y, width, height, shell.memdc, x, y, SRCCOPY);
  ReleaseDC(shell.mainwnd, dc);
}

void copytowindow(const RECT &r) { copytowindow(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The class and the instance come from the shell's entry; a program with its
// own main starts the device without it, so they are set up here then.
void ensureclass() {
  if (!shell.hinstance) saveinstance(AppInstance(), SW_SHOWNORMAL);
  if (!shell.classregistered) registerwindowclass(shell.hinstance);
}

// A second start makes a new window with its own back buffer; the old buffer
// belongs to a window nothing draws into any more.
void releaseoldbuffer() {
  DeleteObject(shell.backbitmap);
  DeleteDC(shell.memdc);
  shell.backbitmap = nullptr;
  shell.memdc = nullptr;
}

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

  ensureclass();
  releaseoldbuffer();
  shell.mainwnd = CreateWindow(WINDOWCLASS, WINDOWTITLE, WS_OVERLAPPEDWINDOW, x, y, win.winwidth,
                               win.winheight + FRAMEHEIGHT, nullptr, nullptr, shell.hinstance, nullptr);
  if (!shell.mainwnd) {
    ReleaseDC(GetDesktopWindow(), screen);
    return 0;
  }
  ShowWindow(shell.mainwnd, shell.cmdshow);
  UpdateWindow(shell.mainwnd);
  drainmessages();

  devstate.depth = int16_t(GetDeviceCaps(screen, PLANES));
  ReleaseDC(GetDesktopWindow(), screen);

  HDC dc = GetDC(shell.mainwnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  win.charwidth = int16_t(tm.tmMaxCharWidth);
  win.charheight = int16_t(tm.tmHeight + tm.tmExternalLeading);

  devstate.sizex = devstate.sizey = int16_t((win.winwidth < win.winheight ? win.winwidth : win.winheight) - 1);
  devstate.sizesx = int16_t(win.winwidth - 1);
  devstate.sizesy = int16_t(win.winheight - 1);

  shell.memdc = CreateCompatibleDC(dc);
  shell.backbitmap = CreateCompatibleBitmap(dc, devstate.sizesx, devstate.sizesy);
  HGDIOBJ kept = selectback();
  if (HGDIOBJ black = GetStockObject(BLACK_BRUSH)) {
    HGDIOBJ oldbrush = SelectObject(shell.memdc, black);
    RECT all{0, 0, devstate.sizesx, devstate.sizesy};
    FillRect(shell.memdc, &all, static_cast<HBRUSH>(black));
    SelectObject(shell.memdc, oldbrush);
  }
  restoreback(kept);
  ReleaseDC(shell.mainwnd, dc);

  colormapreset(win.colors);
  drainmessages();
  return 1;
}

// Stopping the device only asks the application's loop to end; the window
// and its buffer stay until the process ends.
int winexit() {
  PostQuitMessage(0);
  drainmessages();
  return 1;
}

int winclear() {
  HGDIOBJ kept = selectback();
  RECT r;
  GetClientRect(shell.mainwnd, &r);
  canvasfillrect(shell.memdc, canvascolor(win.colors), r);
  copytowindow(r);
  restoreback(kept);
  drainmessages();
  return 0;
}

int windraw(int x, int y) {
  HGDIOBJ kept = selectback();
  copytowindow(canvasline(shell.memdc, canvascolor(win.colors), x, y));
  restoreback(kept);
  drainmessages();
  return 0;
}

int winfill(int n, const int16_t *xs, const int16_t *ys) {
  if (n < 1) {
    drainmessages();
    return 0;
  }
  HGDIOBJ kept = selectback();
  copytowindow(canvasfill(shell.memdc, canvascolor(win.colors), n, xs, ys));
  restoreback(kept);
  devstate.cpvx = xs[n - 1];
  devstate.cpvy = ys[n - 1];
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
  HGDIOBJ kept = selectback();
  canvastext(shell.memdc, canvascolor(win.colors), s, count);
  // No window is wider than MAXSURFACESIDE cells, so the width stays in range.
  int cells = count < MAXSURFACESIDE ? count : MAXSURFACESIDE;
  copytowindow(devstate.cpvx, canvasrow(devstate.cpvy), cells * win.charwidth, win.charheight);
  restoreback(kept);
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

// Every primitive is on the screen as soon as it is drawn.
int winsync() { return -1; }
int winbackbuf() { return -1; }
int winfrontbuf() { return -1; }
int winswapbuf() { return -1; }

constexpr DriverEntry mswinentry = {
    "mswin",     "large",     "small",    winbackbuf, winchar,     wincheckkey, winclear,
    wincolor,    windraw,     winexit,    winfill,    winfont,     winfrontbuf, wingetkey,
    wininit,     winlocator,  winmapcolor, winstring, winswapbuf,  winsync,
};

}  // namespace

void mswininstall() { devstate.drv = mswinentry; }

}  // namespace kalto
