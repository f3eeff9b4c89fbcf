// The window device on the memory display: geometry, the y flip, the window
// showing its back buffer wherever a primitive touched it, colours, fills,
// text, the pointer, repainting, and the switch to a plotter.
#include <cmath>

#include "polygons/polygon.h"
#include "tests/support/scene.h"
#include "tests/support/winsupport.h"

using namespace kaltotest;
using namespace kalto;

namespace {

// The side of the default window: two thirds of the screen width.
constexpr int DEFAULTSIDE = memorydisplay::MEMORYSCREENWIDTH * 2 / 3;

// Fill the back buffer with white without showing it, so that what a
// primitive copies to the window stands out from what it does not.
void whitenback() {
  HGDIOBJ kept = SelectObject(windowbuffers().memdc, windowbuffers().backbitmap);
  RECT all{0, 0, extent().sizesx, extent().sizesy};
  FillRect(windowbuffers().memdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(windowbuffers().memdc, kept);
}

using WindowDevice = WindowTest;

TEST_F(WindowDevice, DefaultWindowIsASquareOfTwoThirdsOfTheScreenWidth) {
  constexpr int side = DEFAULTSIDE;
  static_assert(side == 426, "the memory screen is 640 pixels wide");
  EXPECT_EQ(extent().sizex, side - 1);
  EXPECT_EQ(extent().sizey, side - 1);
  EXPECT_EQ(extent().sizesx, side - 1);
  EXPECT_EQ(extent().sizesy, side - 1);
  RECT client{};
  ASSERT_TRUE(GetClientRect(mainwindow(), &client));
  EXPECT_EQ(client.right, side);
  EXPECT_EQ(client.bottom, side);  // the 45 rows added for caption and menu are theirs
  // The back buffer is sizesx by sizesy.
  EXPECT_NE(GetBitmapPixel(windowbuffers().backbitmap, side - 2, side - 2), CLR_INVALID);
  EXPECT_EQ(GetBitmapPixel(windowbuffers().backbitmap, side - 1, 0), CLR_INVALID);
  EXPECT_EQ(GetBitmapPixel(windowbuffers().backbitmap, 0, side - 1), CLR_INVALID);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(getdepth(), GetDeviceCaps(screen, PLANES));
  ReleaseDC(nullptr, screen);
  float fx, fy;
  getsurfacefactors(&fx, &fy);
  EXPECT_EQ(fx, 1.0f);
  EXPECT_EQ(fy, 1.0f);
}

// The preferred geometry stays for the process, so it is tried in a child.
TEST(WindowGeometry, PreferredPositionAndSizeAreTaken) {
  inchild([](Faults &f) {
    usememorydisplay();
    prefposition(50, 60);
    prefsize(600, 400);
    vstart("mswin");
    f.expect(extent().sizex == 399 && extent().sizey == 399, "the square is the smaller side less one");
    f.expect(extent().sizesx == 599 && extent().sizesy == 399, "the surface is the size less one");
    RECT s{}, c{};
    GetWindowScreenRect(mainwindow(), &s);
    GetClientRect(mainwindow(), &c);
    f.expect(s.left == 50 && s.top == 60, "the window is where it was asked to be");
    f.expect(c.right == 600 && c.bottom == 400, "the drawing area is the size asked for");
    f.expect(GetBitmapPixel(windowbuffers().backbitmap, 598, 398) != CLR_INVALID &&
                 GetBitmapPixel(windowbuffers().backbitmap, 599, 0) == CLR_INVALID &&
                 GetBitmapPixel(windowbuffers().backbitmap, 0, 399) == CLR_INVALID,
             "the back buffer is 599 by 399");
    float fx, fy;
    getsurfacefactors(&fx, &fy);
    f.expect(fx == float(599.0 / 399.0) && fy == 1.0f, "the surface factors");
  });
}

TEST(WindowGeometry, BeforeAnyColourIsChosenLinesAreRed) {
  inchild([](Faults &f) {
    usememorydisplay();
    vstart("mswin");
    move2(-1, 0);
    draw2(1, 0);
    Picture back = bitmappicture(windowbuffers().backbitmap, extent().sizesx, extent().sizesy);
    f.expect(back.count(RED) == extent().sizex, "the line across is in colour 1");
  });
}

TEST_F(WindowDevice, LinesAreFlippedIntoRows) {
  color(1);
  position().penx = 10;
  position().peny = 10;
  driver().Ddraw(20, 5);
  const int sy = extent().sizesy;  // device y becomes row sy - y
  EXPECT_EQ(backat(10, sy - 10), RED);
  EXPECT_EQ(backat(20, sy - 5), BLACK);  // a line leaves out its end point
  // Ten columns across, one pixel each, all inside the flipped rectangle;
  // the window shows them.
  Picture back = bitmappicture(windowbuffers().backbitmap, extent().sizesx, extent().sizesy);
  EXPECT_EQ(back.count(RED), 10);
  EXPECT_EQ(back.count(RED, RECT{10, sy - 10, 20, sy - 4}), 10);
  EXPECT_EQ(clientpicture(mainwindow()).count(RED, RECT{10, sy - 10, 20, sy - 4}), 10);
}

// Where the window and the back buffer first differ: "" when the window
// shows the buffer pixel for pixel, and the class's black in the column and
// row the buffer does not cover.
std::string windowagainstback() {
  const raster::Surface *window = GetWindowSurface(mainwindow());
  const raster::Surface *back = GetBitmapSurface(windowbuffers().backbitmap);
  if (!window || !back) return "no window or no back buffer";
  RECT client{};
  GetClientRect(mainwindow(), &client);
  for (int y = 0; y < client.bottom; y++) {
    const uint32_t *shown = &window->pixels[size_t(y + MENUHEIGHT) * size_t(window->width)];
    for (int x = 0; x < client.right; x++) {
      const bool covered = x < back->width && y < back->height;
      const uint32_t want = covered ? back->pixels[size_t(y) * size_t(back->width) + size_t(x)] : 0;
      if (shown[x] != want) return "client pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// What the display shows of the window (after a wait) against the window.
std::string displayagainstwindow() {
  const raster::Surface *window = GetWindowSurface(mainwindow());
  for (int y = 0; y < window->height; y++)
    for (int x = 0; x < window->width; x++)
      if (memorydisplay::shownpixel(mainwindow(), x, y) != GetWindowPixel(mainwindow(), x, y))
        return "shown pixel " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

// What a program can see: after every primitive of long random sequences the
// window shows the back buffer pixel for pixel; after the window was
// covered (part of it lost and painted again) or minimised and restored it
// shows the same picture; and at each wait the display shows the window.
TEST_F(WindowDevice, TheWindowShowsTheBackBufferAfterEveryPrimitive) {
  constexpr int STEPS = 250;
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Scene scene(seed);
    for (int step = 1; step <= STEPS; step++) {
      const char *what = scene.next();
      ASSERT_EQ(windowagainstback(), "") << "seed " << seed << ", step " << step << ": " << what;
      if (step % 50 == 10) {
        // Covered: a part is lost, erased with the class's black, and painted.
        const RECT lost{step % 97, step % 89, step % 97 + 200, step % 89 + 150};
        InvalidateRect(mainwindow(), &lost, TRUE);
        drainmessages();
        ASSERT_EQ(windowagainstback(), "") << "seed " << seed << ", covered at step " << step;
      }
      if (step % 50 == 35) {
        memorydisplay::minimise(mainwindow());
        drainmessages();
        memorydisplay::restore(mainwindow());
        drainmessages();
        ASSERT_EQ(windowagainstback(), "") << "seed " << seed << ", restored at step " << step;
      }
    }
    play({[] { memorydisplay::type(' '); }});
    EXPECT_EQ(getkey(), ' ');
    EXPECT_EQ(displayagainstwindow(), "") << "seed " << seed;
  }
}

TEST_F(WindowDevice, AFilledPolygonHasABlackOutlineAndMovesThePen) {
  whitenback();
  color(2);
  const int16_t xs[] = {100, 200, 200, 100}, ys[] = {100, 100, 200, 200};
  devicefill(4, xs, ys);
  EXPECT_EQ(backpixel(150, 150), GREEN);
  for (auto [x, y] : {std::pair{100, 150}, {200, 150}, {150, 100}, {150, 200}})
    EXPECT_EQ(backpixel(x, y), BLACK) << x << "," << y;
  EXPECT_EQ(backpixel(99, 150), WHITE);
  EXPECT_EQ(position().penx, 100);
  EXPECT_EQ(position().peny, 200);
  // The bounding rectangle is copied; the white beyond it is not.
  EXPECT_EQ(windowpixel(150, 150), GREEN);
  EXPECT_EQ(windowpixel(200, 200), BLACK);
  EXPECT_EQ(windowpixel(99, 150), BLACK);
  EXPECT_EQ(windowpixel(150, 201), BLACK);
}

// Clipping can hand the driver many more points than a polygon has.
TEST_F(WindowDevice, FillTakesEveryPointThePolygonOutputCanProduce) {
  color(4);
  std::vector<int16_t> xs(MAXDEVVERTS), ys(MAXDEVVERTS);
  for (int i = 0; i < MAXDEVVERTS; i++) {
    double a = 2 * M_PI * i / MAXDEVVERTS;
    xs[size_t(i)] = int16_t(std::lround(200 + 100 * std::cos(a)));
    ys[size_t(i)] = int16_t(std::lround(200 + 100 * std::sin(a)));
  }
  devicefill(MAXDEVVERTS, xs.data(), ys.data());
  EXPECT_EQ(backpixel(200, 200), BLUE);
  EXPECT_EQ(backpixel(200 + 95, 200), BLUE);
  EXPECT_EQ(backpixel(200 + 105, 200), BLACK);
  EXPECT_EQ(position().penx, xs.back());
  EXPECT_EQ(position().peny, ys.back());
}

// Colour i draws with map entry i; draw a short line in it and read it back.
COLORREF drawnwith(int index) {
  color(index);
  position().penx = 30;
  position().peny = 30;
  driver().Ddraw(40, 30);
  return backat(30, extent().sizesy - 30);
}

TEST_F(WindowDevice, ColoursOutsideTheMapKeepTheCurrentColour) {
  whitenback();
  color(3);
  for (int index : {256, -1, 300, -32768, 32767}) {
    color(index);
    EXPECT_EQ(attributes().color, int16_t(index));
    EXPECT_EQ(drawnwith(attributes().color), YELLOW) << index;
  }
}

struct MapCase {
  const char *name;
  int index, r, g, b;
  int result;
  int checked;              // the entry read back afterwards
  COLORREF before, after;  // that entry before and after the call
};

std::ostream &operator<<(std::ostream &os, const MapCase &c) { return os << c.name; }

class ColourMap : public WindowTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ColourMap, EntriesChangeOnlyInsideTheMap) {
  const MapCase &c = GetParam();
  whitenback();
  driver().Dmapcolor(c.checked, GetRValue(c.before), GetGValue(c.before), GetBValue(c.before));
  EXPECT_EQ(driver().Dmapcolor(c.index, c.r, c.g, c.b), c.result);
  EXPECT_EQ(drawnwith(c.checked), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourMap,
    ::testing::Values(
        MapCase{"last", 255, 10, 20, 30, 0, 255, RGB(1, 1, 1), RGB(10, 20, 30)},
        MapCase{"lowbytes", 8, 300, -1, 128, 0, 8, RGB(1, 1, 1), RGB(44, 255, 128)},
        MapCase{"first", 0, 0, 0, 255, 0, 0, BLACK, BLUE},
        MapCase{"at256", 256, 9, 9, 9, -1, 0, BLACK, BLACK},
        MapCase{"at257", 257, 9, 9, 9, -1, 1, RED, RED},
        MapCase{"negative", -1, 9, 9, 9, -1, 255, RGB(1, 1, 1), RGB(1, 1, 1)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowDevice, ANewColourActsOnLaterDrawingOnly) {
  whitenback();
  EXPECT_EQ(drawnwith(3), YELLOW);
  mapcolor(3, 0, 128, 0);
  EXPECT_EQ(backat(30, extent().sizesy - 30), YELLOW);
  EXPECT_EQ(drawnwith(3), RGB(0, 128, 0));
}

TEST_F(WindowDevice, ClearFillsTheWholeSurfaceAndShowsIt) {
  color(4);
  clear();
  for (auto [x, y] : {std::pair{0, 0}, {extent().sizesx - 1, extent().sizesy - 1}, {200, 100}}) {
    EXPECT_EQ(backat(x, y), BLUE) << x << "," << y;
    EXPECT_EQ(clientat(x, y), BLUE) << x << "," << y;
  }
}

struct TextCase {
  const char *name;
  std::function<void()> draw;
  int cells;
};

std::ostream &operator<<(std::ostream &os, const TextCase &c) { return os << c.name; }

class HardwareText : public WindowTest, public ::testing::WithParamInterface<TextCase> {};

// Text hangs below the current point, in the current colour on a
// transparent background, and its cells are copied to the window.
TEST_P(HardwareText, HangsBelowThePointInTheCurrentColour) {
  whitenback();
  color(2);
  position().penx = 50;
  position().peny = 300;
  GetParam().draw();
  TEXTMETRIC tm{};
  HDC dc = GetDC(mainwindow());
  GetTextMetrics(dc, &tm);
  ReleaseDC(mainwindow(), dc);
  const RECT cell{50, extent().sizesy - 300, 50 + GetParam().cells * tm.tmMaxCharWidth,
                  extent().sizesy - 300 + tm.tmHeight + tm.tmExternalLeading};
  Picture back = bitmappicture(windowbuffers().backbitmap, extent().sizesx, extent().sizesy);
  RECT ink = back.boundsof(GREEN);
  ASSERT_LE(ink.left, ink.right) << "no text drawn";
  EXPECT_GE(ink.left, cell.left);
  EXPECT_GE(ink.top, cell.top);
  EXPECT_LT(ink.right, cell.right);
  EXPECT_LT(ink.bottom, cell.bottom);
  EXPECT_GT(back.count(WHITE, cell), 0);  // the background shows through
  EXPECT_EQ(back.count(GREEN) + back.count(WHITE), back.width * back.height);
  for (int y = cell.top; y < cell.bottom; y++)
    for (int x = cell.left; x < cell.right; x++) ASSERT_EQ(clientat(x, y), backat(x, y)) << x << "," << y;
  EXPECT_EQ(clientat(cell.left - 1, cell.top), BLACK);
  EXPECT_EQ(position().penx, 50);
  EXPECT_EQ(position().peny, 300);
}

INSTANTIATE_TEST_SUITE_P(Table, HardwareText,
                         ::testing::Values(TextCase{"char", [] { driver().Dchar('W'); }, 1},
                                           TextCase{"string", [] { driver().Dstring("Kalto"); }, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowDevice, TheLocatorGivesThePointerWithYUpAndTheButtonsHeld) {
  memorydisplay::clientpointer(mainwindow(), 5, 0);
  memorydisplay::button(mainwindow(), 1, true);
  memorydisplay::button(mainwindow(), 2, true);
  int x = -1, y = -1;
  EXPECT_EQ(driver().Dlocator(&x, &y), 5);  // left 1 + middle 4
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, extent().sizesy);
  float sx, sy;
  memorydisplay::button(mainwindow(), 1, false);
  memorydisplay::button(mainwindow(), 2, false);
  memorydisplay::clientpointer(mainwindow(), 100, 300);
  memorydisplay::button(mainwindow(), 3, true);
  EXPECT_EQ(slocator(&sx, &sy), 2);  // right
  EXPECT_FLOAT_EQ(sx, float(100 / (0.5 * extent().sizex) - 1));
  EXPECT_FLOAT_EQ(sy, float((extent().sizesy - 300) / (0.5 * extent().sizey) - 1));
  memorydisplay::button(mainwindow(), 3, false);
}

TEST_F(WindowDevice, ARepaintCopiesTheBackBufferAgain) {
  color(5);
  move2(-1, -1);
  draw2(1, 1);
  HDC dc = GetDC(mainwindow());
  RECT all{0, 0, extent().sizesx + 1, extent().sizesy + 1};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(mainwindow(), dc);
  ASSERT_EQ(clientat(0, extent().sizesy), WHITE);
  InvalidateRect(mainwindow(), nullptr, TRUE);
  drainmessages();
  Picture back = bitmappicture(windowbuffers().backbitmap, extent().sizesx, extent().sizesy);
  EXPECT_GT(back.count(MAGENTA), extent().sizesx / 2);
  for (int y = 0; y < extent().sizesy; y++)
    for (int x = 0; x < extent().sizesx; x++) ASSERT_EQ(clientat(x, y), back.at(x, y)) << x << "," << y;
}

// The window has one font: any name that is not a Hershey font file is
// taken as it, and the hardware character size is left alone.
TEST_F(WindowDevice, EveryHardwareFontNameIsAccepted) {
  hardwarechar().width = 7;
  hardwarechar().height = 9;
  for (const char *name : {"large", "small", "no such font"}) {
    font(name);
    EXPECT_STREQ(attributes().fontname, name);
    EXPECT_EQ(attributes().softfont, 0);
  }
  EXPECT_EQ(hardwarechar().width, 7);
  EXPECT_EQ(hardwarechar().height, 9);
}

// This program has its own main: the device sets up the class, the
// instance and the resources itself, and the About box works.
TEST_F(WindowDevice, StartsWithoutTheShellsEntryAndItsAboutBoxWorks) {
  EXPECT_EQ(shell.hinstance, AppInstance());
  EXPECT_TRUE(shell.classregistered);
  bool shown = false;
  play({[&] {
    HWND box = GetActiveWindow();
    RECT ok;
    shown = box != mainwindow() && GetDialogItemRect(box, IDOK, &ok);
    memorydisplay::pressbutton(box, IDOK);
  }});
  PostMessage(mainwindow(), WM_COMMAND, IDM_ABOUT, 0);
  drainmessages();
  EXPECT_TRUE(shown);
  EXPECT_EQ(GetActiveWindow(), mainwindow());
}

TEST_F(WindowDevice, SwitchingToAPlotterKeepsTheViewportFractionsAndTheSmallFont) {
  const std::string path = temppath("switch");
  viewport(-0.5, 0.5, -1, 0);
  font("small");
  ASSERT_STREQ(attributes().fontname, "small");
  voutput(path.c_str());
  vnewdev("hpgla4");
  char name[16];
  EXPECT_STREQ(getdevicename(name), "hpgl");
  // A4: the square is 7320 units; the viewport is its middle half across
  // and its lower half up.
  EXPECT_EQ(viewportedges().minx, 1830);
  EXPECT_EQ(viewportedges().maxx, 5490);
  EXPECT_EQ(viewportedges().miny, 0);
  EXPECT_EQ(viewportedges().maxy, 3660);
  vexit();
  // The plotter's start, the size of its small font, and nothing drawn.
  EXPECT_EQ(readfile(path), hpglstart(7721, 7320) + "SI 0.1600 0.3200;\r\n" + plotterend("SP 0;"));
  std::remove(path.c_str());
}

}  // namespace
