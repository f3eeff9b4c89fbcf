// A small program written against the platform layer, started through the
// layer's process entry: it opens a window with the Help menu, draws lines,
// a filled polygon and text the way the window driver does (into a bitmap,
// copied to the window primitive by primitive), and reports on standard
// output what reaches its window procedure. The X11 tests drive it.
//
// Command line: [width height [--draw | --pipe]] | --backend | --exit N
// With --draw it goes on drawing lines after "ready", taking its messages
// between them as the window driver does, until something ends it. With
// --pipe it writes to a pipe nobody reads after "ready" and says "pipe" and
// the error the write gave.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/inspect.h"
#include "platform/platform.h"
#include "tests/support/testmenu.h"

namespace kalto {

namespace {

using kaltotest::testmenu::IDM_ABOUT;

// The menu named by the class's lpszMenuName and the dialog DialogBox opens; both are asked for
// below with their names in another case.
const RESOURCE resources[] = {{RT_MENU, "KALTOMENU", &kaltotest::testmenu::menu},
                              {RT_DIALOG, "ABOUTBOX", &kaltotest::testmenu::about}};

// Created once in draw and kept for the program's life: the bitmap holds the whole client picture,
// and WM_PAINT copies from it.
HDC memdc;
HBITMAP backbitmap;

// fmt always receives four long arguments, and a format that uses fewer ignores the rest. Each
// line is flushed at once so a test reading the pipe sees it without waiting for the buffer.
void say(const char *fmt, long a = 0, long b = 0, long c = 0, long d = 0) {
  std::printf(fmt, a, b, c, d);
  std::printf("\n");
  std::fflush(stdout);
}

// On init it reports the OK button's rectangle so a test knows where to click. IDOK or IDCANCEL
// ends the dialog with that id as DialogBox's result, printed below as "about N". Returning FALSE
// leaves every other message to default dialog handling.
BOOL aboutproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    RECT r;
    GetDialogItemRect(dialog, IDOK, &r);
    say("dialog ok %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, int(wParam));
    return TRUE;
  }
  return FALSE;
}

LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      HGDIOBJ old = SelectObject(memdc, backbitmap);
      const RECT &r = ps.rcPaint;
      // Only the invalid rectangle is copied, from the same coordinates in the bitmap; the
      // previous object is selected back into memdc afterwards.
      BitBlt(ps.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memdc, r.left, r.top, SRCCOPY);
      SelectObject(memdc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CHAR:
      say("char %ld", long(wParam));
      // Destroying the window brings WM_DESTROY, whose quit request ends the message loop with
      // code 0.
      if (wParam == ' ') DestroyWindow(hwnd);  // what a headless run answers with
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // The short casts keep coordinates signed, so a drag outside the client reports negative
      // values instead of large ones.
      say(message == WM_LBUTTONDOWN ? "lbuttondown %ld %ld" : "lbuttonup %ld %ld", short(LOWORD(lParam)),
          short(HIWORD(lParam)));
      return 0;
    case WM_ACTIVATE:
      // wParam is the activation state; the high word of lParam is nonzero when the window is
      // minimised.
      say("activate %ld %ld", long(wParam), long(HIWORD(lParam)));
      return 0;
    case WM_COMMAND:
      if (wParam == IDM_ABOUT) {
        DLGPROC p = MakeProcInstance(aboutproc, AppInstance());
        say("about %ld", DialogBox(AppInstance(), "AboutBox", hwnd, p));
        FreeProcInstance(p);
        return 0;
      }
      break;
    case WM_DESTROY:
      say("destroy");
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Draw into the bitmap, then copy the touched rectangle to the window.
template <class F>
void primitive(HWND hwnd, RECT touched, F draw) {
  // memdc and backbitmap must already exist, as draw makes them before its first call. Only
  // touched is copied to the window, so anything drawn outside it shows only at the next paint.
  HGDIOBJ old = SelectObject(memdc, backbitmap);
  draw();
  HDC dc = GetDC(hwnd);
  BitBlt(dc, touched.left, touched.top, touched.right - touched.left, touched.bottom - touched.top, memdc,
         touched.left, touched.top, SRCCOPY);
  ReleaseDC(hwnd, dc);
  SelectObject(memdc, old);
}

void draw(HWND hwnd, int width, int height) {
  HDC dc = GetDC(hwnd);
  memdc = CreateCompatibleDC(dc);
  // The bitmap is the client size only, with no caption or menu, so bitmap and client coordinates
  // coincide.
  backbitmap = CreateCompatibleBitmap(dc, width, height);
  ReleaseDC(hwnd, dc);
  RECT all{0, 0, width, height};
  // The first primitive blacks the whole bitmap, matching the class background.
  primitive(hwnd, all, [&] { FillRect(memdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); });
  struct Line {
    POINT a, b;
    COLORREF c;
  } lines[] = {{{10, 10}, {140, 70}, RGB(255, 0, 0)}, {{10, 70}, {140, 10}, RGB(0, 255, 0)},
               {{5, 150}, {290, 120}, RGB(255, 0, 255)}};
  for (const Line &l : lines)
    primitive(hwnd, RECT{0, 0, width, height}, [&] {
      HPEN pen = CreatePen(PS_SOLID, 1, l.c);
      HGDIOBJ old = SelectObject(memdc, pen);
      MoveTo(memdc, l.a.x, l.a.y);
      LineTo(memdc, l.b.x, l.b.y);
      SelectObject(memdc, old);
      DeleteObject(pen);
    });
  // Five points joined in this order cross themselves; WINDING fills the inner pentagon as well.
  // The touched rectangle covers x 170 to 230 and y 20 to 70 inclusive, hence right 231 and bottom
  // 71.
  const POINT star[] = {{200, 20}, {215, 70}, {170, 40}, {230, 40}, {185, 70}};
  primitive(hwnd, RECT{170, 20, 231, 71}, [&] {
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(memdc, b);
    // Fill mode, background mode and text colour are each put back, so later primitives start from
    // the defaults.
    int mode = SetPolyFillMode(memdc, WINDING);
    Polygon(memdc, star, 5);
    SetPolyFillMode(memdc, mode);
    SelectObject(memdc, old);
    DeleteObject(b);
  });
  // Only rows 90 to 119 are copied; text written at row 100 reaches the window only inside that
  // band.
  primitive(hwnd, RECT{0, 90, width, 120}, [&] {
    int mode = SetBkMode(memdc, TRANSPARENT);
    COLORREF c = SetTextColor(memdc, RGB(255, 255, 0));
    // The string holds two bytes outside ASCII, passed to TextOut as they are.
    const char *text = "Kalto 1.2: \xC4\xE9 lines, a star & text";
    TextOut(memdc, 10, 100, text, int(std::strlen(text)));
    SetTextColor(memdc, c);
    SetBkMode(memdc, mode);
  });
}

}  // namespace

// The process entry hands over the arguments joined by blanks as cmdline, and the return value
// becomes the exit status.
int WinMain(HINSTANCE instance, HINSTANCE, char *cmdline, int cmdshow) {
  std::printf("cmdline [%s]\n", cmdline);
  std::fflush(stdout);
  if (std::strcmp(cmdline, "--backend") == 0) {
    const char *name = DisplayBackendName();
    std::printf("backend %s\n", name ? name : "none");
    return 0;
  }
  // "--exit N" returns N before any window exists; a non-number after it gives 0 from atoi.
  if (std::strncmp(cmdline, "--exit ", 7) == 0) return std::atoi(cmdline + 7);
  int width = 300, height = 200;
  // sscanf leaves 300 by 200 unless the line starts with two numbers; flags after them are ignored
  // here and looked for later with strstr.
  std::sscanf(cmdline, "%d %d", &width, &height);
  RegisterResources(instance, resources, 2);
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = "KaltoMenu";
  wc.lpszClassName = "KaltoDemoClass";
  if (!RegisterClass(&wc)) return 1;
  // The height asked for is the client height plus caption and menu, so the client ends up width
  // by height, the size the bitmap in draw is given.
  HWND hwnd = CreateWindow("KaltoDemoClass", "Kalto Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, width, height + CAPTIONHEIGHT + MENUHEIGHT, nullptr, nullptr,
                           instance, nullptr);
  if (!hwnd) {
    say("createwindow failed");
    return 1;
  }
  ShowWindow(hwnd, cmdshow);
  UpdateWindow(hwnd);
  draw(hwnd, width, height);
  RECT title;
  // Reports the first menu title's rectangle so a test can click it open.
  GetMenuTitleRect(hwnd, 0, &title);
  say("title %ld %ld %ld %ld", title.left, title.top, title.right, title.bottom);
  TEXTMETRIC tm;
  HDC dc = GetDC(hwnd);
  GetTextMetrics(dc, &tm);
  ReleaseDC(hwnd, dc);
  say("font %ld", tm.tmHeight);
  say("ready");
  if (std::strstr(cmdline, "--pipe")) {
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    // errno is cleared so a failed write reports its own error. With the read end closed, the
    // write fails with EPIPE unless SIGPIPE ends the process first.
    errno = 0;
    const bool wrote = write(ends[1], "x", 1) == 1;
    say("pipe %d", wrote ? 0 : errno);
    close(ends[1]);
  }
  MSG m;
  if (std::strstr(cmdline, "--draw")) {
    // Never ends on its own. Turn i draws a one-pixel column at x = i % width with red i % 256;
    // for example, i = 301 with width 300 draws column 1 with red 45.
    for (long i = 0;; i++) {
      const int x = int(i % width);
      primitive(hwnd, RECT{x, 0, x + 1, height}, [&] {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(int(i % 256), 255, 0));
        HGDIOBJ old = SelectObject(memdc, pen);
        MoveTo(memdc, x, 0);
        LineTo(memdc, x, height);
        SelectObject(memdc, old);
        DeleteObject(pen);
      });
      // Takes every waiting message without blocking between columns. There is no TranslateMessage
      // here, so keys bring no WM_CHAR in this mode.
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) return int(m.wParam);
        DispatchMessage(&m);
      }
      // Printed once, after the 1000th column, so a test knows the loop is running.
      if (i == 1000) say("drawing");
    }
  }
  // GetMessage returns false for WM_QUIT and leaves its exit code in m.wParam.
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  DeleteDC(memdc);
  DeleteObject(backbitmap);
  return int(m.wParam);
}

}  // namespace kalto
