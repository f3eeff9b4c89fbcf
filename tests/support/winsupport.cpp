/*
 * Drives the memory display from a script of user moves and gives window tests their teardown and
 * pixel readers. usememorydisplay selects the memory backend through the environment, empties the
 * script and hooks playnext into the display's wait, so each wait of the application runs the next
 * move in order; play replaces the script and restarts the count. leavenothing empties the script
 * before stopping the device, so any wait during shutdown finds no move, then destroys the window,
 * releases shell resources, drains every message and resets the shell's key and button state.
 */
#include "tests/support/winsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kaltotest {

using namespace kalto;

namespace {

std::vector<Move> script;
size_t played = 0;

// A wait past the end of the script runs nothing, and played never passes the script's size.
void playnext() {
  if (played < script.size()) script[played++]();
}

}  // namespace

void play(std::vector<Move> moves) {
  script = std::move(moves);
  played = 0;
}

size_t movesplayed() { return played; }

void usememorydisplay() {
  setenv("KALTO_BACKEND", "memory", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  play({});
  memorydisplay::setwaithook(playnext);
}

void leavenothing() {
  play({});
  if (started()) vexit();
  forgetwindow();
  shellcleanup();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  shell.notminimised = 1;
  shell.lastkey = 0;
  shell.leftdown = shell.middledown = shell.rightdown = 0;
}

namespace {
// A picture of w by h pixels, each read by pixel(x, y).
template <typename Pixel>
Picture pictureof(int w, int h, Pixel pixel) {
  Picture p;
  p.blank(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p.pixels[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
  return p;
}
}  // namespace

Picture clientpicture(HWND window) {
  RECT c{}, s{};
  GetClientRect(window, &c);
  GetWindowScreenRect(window, &s);
  // Window height less client height: a window 480 rows high with a 460-row client area gives 20,
  // so client row y is read at window row y + 20.
  int menu = (s.bottom - s.top) - c.bottom;  // rows above the client area
  return pictureof(c.right, c.bottom, [&](int x, int y) { return GetWindowPixel(window, x, y + menu); });
}

Picture windowpicture(HWND window) {
  RECT s{};
  GetWindowScreenRect(window, &s);
  return pictureof(s.right - s.left, s.bottom - s.top, [&](int x, int y) { return GetWindowPixel(window, x, y); });
}

Picture bitmappicture(HBITMAP bitmap, int width, int height) {
  return pictureof(width, height, [&](int x, int y) { return GetBitmapPixel(bitmap, x, y); });
}

void inchild(const std::function<void(Faults &)> &checks) {
  // The child runs the test again from the start: nothing an earlier test
  // did is in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child writes every failed expectation to standard error and exits 1 when there is any, so
  // the "^$" matcher reports the collected text on failure.
  EXPECT_EXIT(
      {
        Faults f;
        checks(f);
        std::fputs(f.text.c_str(), stderr);
        std::exit(f.text.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

COLORREF backat(int x, int row) { return GetBitmapPixel(windowbuffers().backbitmap, x, row); }

COLORREF clientat(int x, int row) { return GetWindowPixel(mainwindow(), x, row + MENUHEIGHT); }

void WindowTest::SetUp() {
  usememorydisplay();
  vstart("mswin");
}

void WindowTest::TearDown() { leavenothing(); }

// Device y counts up from the bottom, window rows down from the top: with sizesy 400, device y 0
// is row 400.
COLORREF WindowTest::backpixel(int x, int y) const { return backat(x, extent().sizesy - y); }

COLORREF WindowTest::windowpixel(int x, int y) const { return clientat(x, extent().sizesy - y); }

}  // namespace kaltotest
