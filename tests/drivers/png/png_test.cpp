// The "png" device: the picture it writes, decoded with libpng, pixel by
// pixel; its sizes; the same pixels as the window for the same calls; where
// the picture goes; and that it never opens a display.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/png/pngdevice.h"
#include "platform/internal.h"
#include "tests/support/picture.h"
#include "tests/support/winsupport.h"

using namespace kaltotest;
using namespace kalto;

namespace {

// A decoded picture, rows from the top; empty when it does not decode.
Picture decode(const std::string &path) {
  Picture p;
  readpng(path, &p);
  return p;
}

constexpr COLORREF CYAN = RGB(0, 255, 255);

// A picture file the test and its child process share: the child runs the
// test again from the start, with the parent's environment.
constexpr const char *SHAREDPATH = "KALTO_PNG_TEST_PICTURE";

std::string sharedpath() {
  if (const char *p = std::getenv(SHAREDPATH)) return p;
  const std::string p = temppath("png") + ".png";
  setenv(SHAREDPATH, p.c_str(), 1);
  return p;
}

void removeshared() {
  if (const char *p = std::getenv(SHAREDPATH)) std::remove(p);
  unsetenv(SHAREDPATH);
}

// The device started on a temporary file with the default size; finish()
// stops it and decodes what it wrote.
class PngDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = temppath("png") + ".png";
    voutput(path_.c_str());
    vstart("png");
  }
  void TearDown() override {
    if (started()) vexit();
    std::remove(path_.c_str());
  }
  Picture finish() {
    vexit();
    return decode(path_);
  }
  std::string path_;
};

TEST_F(PngDevice, TheDefaultPictureIsBlackAndItsSizeIsTheSurface) {
  EXPECT_EQ(extent().sizesx, PNGDEFAULTWIDTH - 1);
  EXPECT_EQ(extent().sizesy, PNGDEFAULTHEIGHT - 1);
  EXPECT_EQ(extent().sizex, PNGDEFAULTHEIGHT - 1);
  EXPECT_EQ(extent().sizey, PNGDEFAULTHEIGHT - 1);
  EXPECT_EQ(getdepth(), 8);
  char name[16];
  EXPECT_STREQ(getdevicename(name), "png");
  float fx, fy;
  getsurfacefactors(&fx, &fy);
  EXPECT_EQ(fx, float(799.0 / 599.0));
  EXPECT_EQ(fy, 1.0f);
  EXPECT_EQ(getaspectratio(), float(599.0 / 799.0));
  const Picture p = finish();
  ASSERT_EQ(p.width, PNGDEFAULTWIDTH);
  ASSERT_EQ(p.height, PNGDEFAULTHEIGHT);
  EXPECT_EQ(p.count(BLACK), PNGDEFAULTWIDTH * PNGDEFAULTHEIGHT);
}

TEST_F(PngDevice, ALineIsFlippedIntoRowsAndLeavesOutItsEnd) {
  color(1);
  position().penx = 10;
  position().peny = 10;
  driver().Ddraw(20, 5);
  const int sy = extent().sizesy;
  const Picture p = finish();
  EXPECT_EQ(p.at(10, sy - 10), RED);
  EXPECT_EQ(p.at(20, sy - 5), BLACK);
  // Halves round towards the end, so the last pixel drawn is on its row.
  EXPECT_EQ(p.at(19, sy - 5), RED);
  EXPECT_EQ(p.count(RED), 10);
  // One pixel in each column from 10 to 19, every one between the rows of
  // the ends, stepping down no more than one row per column.
  int lastrow = sy - 10;
  for (int x = 10; x < 20; x++) {
    int rows = 0, row = -1;
    for (int y = sy - 10; y <= sy - 5; y++)
      if (p.at(x, y) == RED) rows++, row = y;
    ASSERT_EQ(rows, 1) << x;
    EXPECT_GE(row, lastrow) << x;
    EXPECT_LE(row, lastrow + 1) << x;
    lastrow = row;
  }
}

// Unlike the window's back buffer, the picture holds the bottom row and the
// right column: every device point of the surface is a pixel.
TEST_F(PngDevice, TheEdgesOfTheSurfaceAreInThePicture) {
  color(3);
  const int sx = extent().sizesx, sy = extent().sizesy;
  position().penx = 0;
  position().peny = 0;
  driver().Ddraw(sx, 0);
  position().penx = sx;
  driver().Ddraw(sx, sy);
  const Picture p = finish();
  EXPECT_EQ(p.count(YELLOW), sx + sy);
  for (int x = 0; x < sx; x++) ASSERT_EQ(p.at(x, sy), YELLOW) << x;
  for (int y = 1; y <= sy; y++) ASSERT_EQ(p.at(sx, y), YELLOW) << y;
}

TEST_F(PngDevice, AFilledPolygonHasABlackOutlineAndMovesThePen) {
  mapcolor(0, 255, 255, 255);  // a white ground shows the outline
  color(0);
  clear();
  color(2);
  const int16_t xs[] = {100, 200, 200, 100}, ys[] = {100, 100, 200, 200};
  devicefill(4, xs, ys);
  EXPECT_EQ(position().penx, 100);
  EXPECT_EQ(position().peny, 200);
  const int sy = extent().sizesy;
  const Picture p = finish();
  // Inside the outline, rows sy - 199 to sy - 101 and columns 101 to 199.
  EXPECT_EQ(p.count(GREEN), 99 * 99);
  EXPECT_EQ(p.at(101, sy - 199), GREEN);
  EXPECT_EQ(p.at(199, sy - 101), GREEN);
  EXPECT_EQ(p.count(BLACK), 4 * 100);
  for (int i = 100; i <= 200; i++) {
    EXPECT_EQ(p.at(100, sy - i), BLACK) << i;
    EXPECT_EQ(p.at(i, sy - 100), BLACK) << i;
  }
  EXPECT_EQ(p.at(99, sy - 150), WHITE);
  EXPECT_EQ(p.at(201, sy - 150), WHITE);
}

TEST_F(PngDevice, ClearFillsTheWholePictureWithTheCurrentColour) {
  color(2);
  move2(-1, 0);
  draw2(1, 0);
  color(4);
  clear();
  const Picture p = finish();
  EXPECT_EQ(p.count(BLUE), PNGDEFAULTWIDTH * PNGDEFAULTHEIGHT);
}

struct ColourCase {
  const char *name;
  std::function<void()> calls;  // after color(6)
  COLORREF drawn;               // the colour a line then has
};
std::ostream &operator<<(std::ostream &os, const ColourCase &c) { return os << c.name; }

class Colours : public PngDevice, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Colours, ALineIsDrawnInTheMapEntryOfTheCurrentIndex) {
  color(6);
  GetParam().calls();
  position().penx = 30;
  position().peny = 30;
  driver().Ddraw(40, 30);
  const int sy = extent().sizesy;
  const Picture p = finish();
  EXPECT_EQ(p.at(30, sy - 30), GetParam().drawn);
  EXPECT_EQ(p.count(GetParam().drawn), 10);
}

const ColourCase colourcases[] = {
    {"StandardColour", [] { color(5); }, MAGENTA},
    {"MappedEntry", [] { mapcolor(5, 10, 20, 30); color(5); }, RGB(10, 20, 30)},
    {"MappedCurrentEntry", [] { mapcolor(6, 1, 2, 3); }, RGB(1, 2, 3)},
    {"LowEightBitsOfEachComponent", [] { mapcolor(9, 256 + 7, -1, 511); color(9); }, RGB(7, 255, 255)},
    {"LastEntry", [] { mapcolor(255, 40, 50, 60); color(255); }, RGB(40, 50, 60)},
    {"IndexPastTheMapKeepsTheColour", [] { color(256); }, CYAN},
    {"NegativeIndexKeepsTheColour", [] { color(-1); }, CYAN},
    {"MappingPastTheMapChangesNothing",
     [] {
       EXPECT_EQ(driver().Dmapcolor(256, 1, 1, 1), -1);
       EXPECT_EQ(driver().Dmapcolor(-1, 1, 1, 1), -1);
       color(0);
       color(6);
     },
     CYAN},
};

INSTANTIATE_TEST_SUITE_P(PngDevice, Colours, ::testing::ValuesIn(colourcases),
                         [](const ::testing::TestParamInfo<ColourCase> &i) { return std::string(i.param.name); });

TEST_F(PngDevice, ARestartRestoresTheStandardColoursAndKeepsTheIndex) {
  color(6);
  mapcolor(6, 1, 2, 3);
  vexit();
  voutput(path_.c_str());
  vstart("png");
  position().penx = 30;
  position().peny = 30;
  driver().Ddraw(40, 30);
  EXPECT_EQ(finish().count(CYAN), 10);
}

TEST_F(PngDevice, MappingAColourLeavesWhatIsDrawn) {
  color(1);
  position().penx = 30;
  position().peny = 30;
  driver().Ddraw(40, 30);
  mapcolor(1, 0, 0, 255);
  position().peny = 40;
  driver().Ddraw(40, 40);
  const Picture p = finish();
  EXPECT_EQ(p.count(RED), 10);
  EXPECT_EQ(p.count(BLUE), 10);
}

// Both hardware fonts are the system font; text hangs below the point.
TEST_F(PngDevice, HardwareTextHangsBelowThePointInTheCurrentColour) {
  for (const char *name : {"large", "small"}) {
    font(name);
    EXPECT_STREQ(attributes().fontname, name);
    EXPECT_GT(hardwarechar().width, 4);
    EXPECT_GT(hardwarechar().height, hardwarechar().width);
  }
  EXPECT_EQ(driver().Dfont("bold"), 0);
  const int charh = int(hardwarechar().height), charw = int(hardwarechar().width);
  color(7);
  position().penx = 50;
  position().peny = 300;
  driver().Dstring("HHH");
  const int row = extent().sizesy - 300;
  const Picture p = finish();
  int minx = p.width, maxx = -1, miny = p.height, maxy = -1;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++)
      if (p.at(x, y) != BLACK) {
        EXPECT_EQ(p.at(x, y), WHITE);
        minx = std::min(minx, x), maxx = std::max(maxx, x);
        miny = std::min(miny, y), maxy = std::max(maxy, y);
      }
  ASSERT_GE(maxx, 0);
  EXPECT_GE(minx, 50);
  EXPECT_LE(minx, 50 + charw / 2);
  EXPECT_GT(maxx, 50 + 2 * charw);  // three letters wide
  EXPECT_GT(miny, row);
  EXPECT_LT(maxy, row + charh);
  EXPECT_GT(2 * (maxy - miny + 1), charh);  // a capital's height
}

TEST_F(PngDevice, NoKeysAndThePointerReadsAsTheOrigin) {
  EXPECT_EQ(getkey(), -1);
  EXPECT_EQ(checkkey(), -1);
  float x = 5, y = 5;
  EXPECT_EQ(locator(&x, &y), -1);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
}

// The picture is written and the file closed when the device stops; output
// then returns to standard output.
TEST_F(PngDevice, StoppingWritesThePictureAndClosesTheFile) {
  EXPECT_NE(outputstream(), stdout);
  EXPECT_TRUE(readfile(path_).empty());  // nothing before the stop
  const Picture p = finish();
  EXPECT_EQ(p.width, PNGDEFAULTWIDTH);
  EXPECT_EQ(outputstream(), stdout);
}

TEST_F(PngDevice, SwitchingDeviceWritesThePicture) {
  color(1);
  move2(-1, 0);
  draw2(1, 0);
  voutput("/dev/null");
  vnewdev("hpgla4");
  const Picture p = decode(path_);
  EXPECT_EQ(p.count(RED), PNGDEFAULTHEIGHT - 1);
}

// What a child wrote before it ended.
class PngEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    path_ = sharedpath();
  }
  void TearDown() override { removeshared(); }
  // Starts the device on the file and draws a red line across the middle.
  void startanddraw() {
    voutput(path_.c_str());
    vstart("png");
    color(1);
    move2(-1, 0);
    draw2(1, 0);
  }
  std::string path_;
};

TEST_F(PngEnding, AFatalErrorStillWritesThePictureSoFar) {
  EXPECT_EXIT(
      {
        startanddraw();
        prefsize(-1, 10);
      },
      ::testing::ExitedWithCode(1), exactstderr("prefsize: bad x value"));
  EXPECT_EQ(decode(path_).count(RED), PNGDEFAULTHEIGHT - 1);
}

TEST_F(PngEnding, AProgramEndingWithoutStoppingStillWritesThePicture) {
  EXPECT_EXIT(
      {
        startanddraw();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(decode(path_).count(RED), PNGDEFAULTHEIGHT - 1);
}

// prefsize stays for the process: each size is tried in a child.
struct SizeCase {
  const char *name;
  int prefwidth, prefheight;
  int width, height;  // of the picture
};
std::ostream &operator<<(std::ostream &os, const SizeCase &c) { return os << c.name; }

class PreferredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PreferredSize, IsThePictureSizeWithinItsBounds) {
  const SizeCase c = GetParam();
  const std::string path = sharedpath();
  inchild([&](Faults &f) {
    prefsize(c.prefwidth, c.prefheight);
    voutput(path.c_str());
    vstart("png");
    f.expect(extent().sizesx == c.width - 1 && extent().sizesy == c.height - 1, "the surface is the picture");
    f.expect(extent().sizex == std::min(c.width, c.height) - 1, "the square is the smaller side");
    color(2);
    clear();
    vexit();
  });
  const Picture p = decode(path);
  removeshared();
  EXPECT_EQ(p.width, c.width);
  EXPECT_EQ(p.height, c.height);
  EXPECT_EQ(p.count(GREEN), c.width * c.height);
}

const SizeCase sizecases[] = {
    {"Given", 300, 200, 300, 200},
    {"Tall", 40, 90, 40, 90},
    {"WidthPastTheLimit", 20000, 3, PNGMAXSIDE, 3},
    {"HeightPastTheLimit", 2, 32767, 2, PNGMAXSIDE},
    {"Empty", 0, 0, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(PngDevice, PreferredSize, ::testing::ValuesIn(sizecases),
                         [](const ::testing::TestParamInfo<SizeCase> &i) { return std::string(i.param.name); });

// The same calls on the window (memory display) and on "png": the picture
// has the window's pixels wherever the window has pixels.
void drawscene() {
  color(6);
  clear();
  color(1);
  rect(-0.9, -0.9, 0.9, 0.9);
  color(4);
  move2(-0.8, -0.7);
  draw2(0.7, 0.85);
  static float triangle[3][2] = {{-0.6f, -0.5f}, {0.2f, -0.6f}, {-0.2f, 0.4f}};
  fillmode(1);
  color(5);
  poly2(3, triangle);
  fillmode(0);
  font("small");
  color(0);
  move2(-0.5, 0.6);
  drawstr("Kalto 3D");
  mapcolor(3, 12, 34, 56);
  color(3);
  move2(0.1, 0.1);
  draw2(0.8, -0.8);
}

TEST(PngLikeWindow, TheSameCallsGiveTheWindowsPixels) {
  const std::string path = sharedpath();
  inchild([&](Faults &f) {
    usememorydisplay();
    prefsize(230, 170);
    vstart("mswin");
    drawscene();
    const Picture window = bitmappicture(windowbuffers().backbitmap, extent().sizesx, extent().sizesy);
    leavenothing();
    voutput(path.c_str());
    vstart("png");
    drawscene();
    vexit();
    const Picture p = decode(path);
    f.expect(p.width == 230 && p.height == 170, "the picture has the preferred size");
    if (p.width != 230 || p.height != 170) return;
    int differ = 0;
    for (int y = 0; y < window.height; y++)
      for (int x = 0; x < window.width; x++) differ += window.at(x, y) != p.at(x, y);
    f.expect(differ == 0, std::to_string(differ) + " pixels differ from the window's");
    f.expect(window.count(RGB(12, 34, 56)) > 50 && window.count(BLACK) > 50 && window.count(MAGENTA) > 500,
             "the scene shows every colour it draws");
  });
  removeshared();
}

// A fake X server: a listening socket for display :n, both the abstract one
// and the file, so that any attempt to reach that display would be seen.
class FakeDisplay {
 public:
  FakeDisplay() {
    mkdir("/tmp/.X11-unix", 01777);
    for (int n = 720; n < 800 && number_ < 0; n++) {
      file_ = "/tmp/.X11-unix/X" + std::to_string(n);
      if (access(file_.c_str(), F_OK) == 0) continue;
      fileside_ = listento(file_, false);
      abstractside_ = listento(file_, true);
      if (fileside_ >= 0 && abstractside_ >= 0) number_ = n;
    }
  }
  ~FakeDisplay() {
    if (fileside_ >= 0) close(fileside_);
    if (abstractside_ >= 0) close(abstractside_);
    if (number_ >= 0) unlink(file_.c_str());
  }
  int number() const { return number_; }
  // A connection was made to either socket.
  bool reached() const { return pending(fileside_) || pending(abstractside_); }

 private:
  static int listento(const std::string &path, bool abstract) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path + (abstract ? 1 : 0), sizeof a.sun_path - 1, "%s", path.c_str());
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size() + 1);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&a), len) != 0 || listen(s, 4) != 0) {
      if (s >= 0) close(s);
      return -1;
    }
    return s;
  }
  static bool pending(int s) {
    const int c = accept(s, nullptr, nullptr);
    if (c >= 0) close(c);
    return c >= 0;
  }
  std::string file_;
  int number_ = -1, fileside_ = -1, abstractside_ = -1;
};

TEST(PngHeadless, AProgramWritesItsPictureWithoutReachingTheDisplay) {
  FakeDisplay display;
  ASSERT_GE(display.number(), 0);
  const std::string out = temppath("pngheadless") + ".png";
  // A program that reached for the display would wait for the fake server's
  // answer: the timeout ends it.
  const std::string cmd = "env -u KALTO_BACKEND DISPLAY=:" + std::to_string(display.number()) +
                          " VDEVICE=png timeout 20 '" + EXAMPLES_DIR + "/cube' > '" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(display.reached());
  const Picture pic = readpngink(out, BLACKSCREEN, 0);
  std::remove(out.c_str());
  EXPECT_TRUE(pic.rendered());
}

// The sure sign that nothing was opened: the layer has no display backend
// at all, neither X11 nor the in-memory one.
TEST_F(PngDevice, DrawingOpensNoDisplayBackend) {
  color(3);
  move2(-1, -1);
  draw2(1, 1);
  font("small");
  drawstr("no window");
  clear();
  finish();
  EXPECT_EQ(layer::openedbackend(), nullptr);
}

}  // namespace
