/*
 * Test support for the window device on the memory display: a script of moves played one per
 * display wait, setup and teardown between tests, and Picture snapshots read from a window, its
 * client area, a bitmap or a PNG file. usememorydisplay selects the memory backend and installs
 * playnext as the wait hook, so each time the display waits the next scripted move runs.
 * WindowTest::SetUp calls usememorydisplay before vstart, and TearDown calls leavenothing. A
 * Picture stores its pixels row by row at y * width + x, and at, count and boundsof read them.
 */
#include "tests/window/winsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/pngread.h"

namespace kaltotest {

using namespace kalto;

namespace {

// Shared by play and playnext; played is how many moves have been started, and only play sets it
// back to 0.
std::vector<Move> script;
size_t played = 0;

// One move per display wait. played is raised before the move runs, so movesplayed already counts
// a move that is still running. Once the script is used up, further waits do nothing.
void playnext() {
  if (played < script.size()) script[played++]();
}

}  // namespace

void play(std::vector<Move> moves) {
  script = std::move(moves);
  played = 0;
}

size_t movesplayed() { return played; }

// Overwriting is on, so the memory backend wins over any value already in the environment.
void usememorydisplay() {
  setenv("KALTO_BACKEND", "memory", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  play({});
  memorydisplay::setwaithook(playnext);
}

// The script is emptied first, so waits during vexit play no leftover move. Pending messages are
// drained so none reaches the next test, and the shell's window, key and button state is reset.
void leavenothing() {
  play({});
  if (devstate.initialised) vexit();
  forgetwindow();
  shellcleanup();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  shell.notminimised = 1;
  shell.lastkey = 0;
  shell.leftdown = shell.middledown = shell.rightdown = 0;
}

// Outside the picture this gives CLR_INVALID rather than reading out of range, so callers may
// probe beyond the edges.
COLORREF Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

RECT Picture::boundsof(COLORREF c) const {
  // Starts inverted: when no pixel matches, left stays greater than right. The right and bottom
  // bounds are inclusive.
  RECT r{width, height, -1, -1};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (at(x, y) == c) {
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
      }
  return r;
}

int Picture::count(COLORREF c) const { return count(c, RECT{0, 0, width, height}); }

int Picture::count(COLORREF c, const RECT &r) const {
  int n = 0;
  // The rectangle is clipped to the picture, and its right and bottom are exclusive, unlike
  // boundsof.
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); y++)
    for (int x = std::max(r.left, 0); x < std::min(r.right, width); x++) n += at(x, y) == c;
  return n;
}

Picture clientpicture(HWND window) {
  Picture p;
  RECT c{};
  GetClientRect(window, &c);
  RECT s{};
  GetWindowScreenRect(window, &s);
  // Rows above the client area are measured from the window and client heights, whereas clientat
  // adds the fixed MENUHEIGHT.
  int menu = (s.bottom - s.top) - c.bottom;  // rows above the client area
  p.width = c.right;
  p.height = c.bottom;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) p.pixels.push_back(GetWindowPixel(window, x, y + menu));
  return p;
}

Picture windowpicture(HWND window) {
  Picture p;
  RECT s{};
  GetWindowScreenRect(window, &s);
  p.width = s.right - s.left;
  p.height = s.bottom - s.top;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) p.pixels.push_back(GetWindowPixel(window, x, y));
  return p;
}

bool readpng(const std::string &path, Picture *p) {
  kaltotest::PngPixels png;
  // On failure p is left untouched. Only the first three channels are read, as red, green and
  // blue.
  if (!kaltotest::readpngpixels(path, &png)) return false;
  p->width = png.width;
  p->height = png.height;
  p->pixels.clear();
  for (int y = 0; y < png.height; y++)
    for (int x = 0; x < png.width; x++) {
      const unsigned char *c = png.at(x, y);
      p->pixels.push_back(RGB(c[0], c[1], c[2]));
    }
  return true;
}

Picture bitmappicture(HBITMAP bitmap, int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) p.pixels.push_back(GetBitmapPixel(bitmap, x, y));
  return p;
}

void inchild(const std::function<void(Faults &)> &checks) {
  // The child runs the test again from the start: nothing an earlier test
  // did is in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child passes only if it exits with 0 and writes nothing to stderr. Any fault text is
  // printed and gives exit code 1.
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

// Device y runs up and rows run down: y 10 on a surface 425 high is row 415.
COLORREF WindowTest::backpixel(int x, int y) const { return backat(x, devstate.sizesy - y); }

COLORREF WindowTest::windowpixel(int x, int y) const { return clientat(x, devstate.sizesy - y); }

}  // namespace kaltotest
