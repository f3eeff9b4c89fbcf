// The square-distortion demo on the memory display: its five pictures, its
// captions, closing its window during each key wait, and the built program
// run with nobody at it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/winsupport.h"

using namespace kaltotest;
using namespace kalto;

namespace {

// A window wider than tall, so that the viewport factors are not 1.
constexpr int WIDTH = 600, HEIGHT = 400;
constexpr int SIZEX = HEIGHT - 1, SIZESX = WIDTH - 1, SIZESY = HEIGHT - 1;
const float FX = float(double(SIZESX) / SIZEX), FY = 1.0f;

// Where the demo's world coordinates land: the viewport is the lower left
// part of the device from 0 to vr across and 0 to vt up; the world window
// [wl, wr] x [wb, wt] fills it. Columns and rows of the window, rows down.
struct Mapping {
  double vr, vt, wl, wr, wb, wt;
  double column(double x) const { return (x - wl) / (wr - wl) * vr; }
  double row(double y) const { return SIZESY - (y - wb) / (wt - wb) * vt; }
};

// The widened viewport of pictures 1, 2, 4 and 5, and the square one of 3.
const double WIDEX = (FX + 1) / 2 * SIZEX, WIDEY = (FY + 1) / 2 * SIZEX;

struct PictureCase {
  const char *name;
  int picture;  // 1 to 5
  COLORREF colour;
  Mapping map;
  double x1, y1, x2, y2;   // the square's corners in the world
  double captionx, captiony;  // where its caption starts, in the world
  const char *caption;     // as the demo must format it for this window
  bool square;             // shown square, or stretched by the factors
};

std::ostream &operator<<(std::ostream &os, const PictureCase &c) { return os << c.name; }

// "%7.3f" of 599 / 399 = 1.50125... and of 1: seven characters wide.
const PictureCase pictures[] = {
    {"distorted", 1, RED, {WIDEX, WIDEY, -1, 1, -1, 1}, -0.5, -0.5, 0.5, 0.5, -1, 0.9,
     "Distorted square (viewport(-1,   1.501, -1,   1.000))", false},
    {"fixedup", 2, YELLOW, {WIDEX, WIDEY, -1, FX, -1, FY}, -0.5, -0.5, 0.5, 0.5, -1, -0.9,
     "Fixed up square with ortho2(-1,   1.501, -1,   1.000)", true},
    {"world", 3, GREEN, {SIZEX, SIZEX, 0, 5, 0, 5}, 1, 1, 3, 3, 0, 4.5, "Square from 0 - 3, 0 - 3", true},
    {"worlddistorted", 4, BLUE, {WIDEX, WIDEY, 0, 5, 0, 5}, 1, 1, 3, 3, 0, 0.5,
     "Distorted square from 0 - 3, 0 - 3", false},
    {"worldfixedup", 5, MAGENTA, {WIDEX, WIDEY, 0, (FX + 1) * 5 / 2, 0, (FY + 1) * 5 / 2}, 1, 1, 3, 3, 0, 2.5,
     "Fixed up  square from 0 - 3, 0 - 3", true},
};

// The demo's five pictures on a WIDTH by HEIGHT window, taken at its key
// waits, once per process.
std::vector<Picture> shots;

void rundemo() {
  if (!shots.empty()) return;
  std::vector<Move> moves;
  for (int i = 0; i < 5; i++)
    moves.push_back([] {
      shots.push_back(clientpicture(mainwindow()));
      memorydisplay::type(' ');
    });
  play(moves);
  kaltomain(0, nullptr);
}

class DemoPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    usememorydisplay();
    prefsize(WIDTH, HEIGHT);
    rundemo();
    leavenothing();
  }
};

// The rows the caption's ink may take: its letters stand on its baseline.
RECT captionband(const PictureCase &c) {
  int base = int(std::lround(c.map.row(c.captiony)));
  return RECT{0, base - 16, WIDTH, base + 5};
}

// Bounding box of a colour outside a band of rows.
RECT outside(const Picture &p, COLORREF colour, const RECT &band) {
  RECT r{p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; y++) {
    if (y >= band.top && y < band.bottom) continue;
    for (int x = 0; x < p.width; x++)
      if (p.at(x, y) == colour) {
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
      }
  }
  return r;
}

TEST_P(DemoPicture, ShowsItsSquareWhereTheViewportAndProjectionPutIt) {
  const PictureCase &c = GetParam();
  ASSERT_EQ(shots.size(), 5u);
  const Picture &p = shots[size_t(c.picture - 1)];
  RECT sq = outside(p, c.colour, captionband(c));
  ASSERT_LE(sq.left, sq.right) << "no square";
  EXPECT_NEAR(sq.left, c.map.column(c.x1), 1.0);
  EXPECT_NEAR(sq.right, c.map.column(c.x2), 1.0);
  EXPECT_NEAR(sq.top, c.map.row(c.y2), 1.0);
  EXPECT_NEAR(sq.bottom, c.map.row(c.y1), 1.0);
  double ratio = double(sq.right - sq.left) / (sq.bottom - sq.top);
  EXPECT_NEAR(ratio, c.square ? 1.0 : (FX + 1) / (FY + 1), 0.02);
}

TEST_P(DemoPicture, HasItsCaptionInItsColour) {
  const PictureCase &c = GetParam();
  ASSERT_EQ(shots.size(), 5u);
  const Picture &p = shots[size_t(c.picture - 1)];
  // The caption alone, as the demo must have written it, in a window of the
  // same size.
  usememorydisplay();
  vstart("mswin");
  viewport(-1, c.map.vr / SIZEX * 2 - 1, -1, c.map.vt / SIZEX * 2 - 1);
  ortho2(c.map.wl, c.map.wr, c.map.wb, c.map.wt);
  if (c.picture >= 3) textsize(0.1, 0.1);
  color(c.picture == 1 ? 1 : c.picture == 2 ? 3 : c.picture == 3 ? 2 : c.picture == 4 ? 4 : 5);
  move2(c.captionx, c.captiony);
  drawstr(c.caption);
  Picture expected = clientpicture(mainwindow());
  leavenothing();
  // Compare the caption's band, leaving out the columns the square's sides
  // cross it in.
  const RECT band = captionband(c);
  int ink = 0;
  for (int y = band.top; y < band.bottom; y++)
    for (int x = 0; x < p.width; x++) {
      if (std::fabs(x - c.map.column(c.x1)) < 2 || std::fabs(x - c.map.column(c.x2)) < 2) continue;
      bool want = expected.at(x, y) == c.colour;
      ink += want;
      ASSERT_EQ(p.at(x, y) == c.colour, want) << x << "," << y;
    }
  EXPECT_GT(ink, 100);
}

INSTANTIATE_TEST_SUITE_P(Table, DemoPicture, ::testing::ValuesIn(pictures),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Demo, PicturesOneAndThreeStartFromAClearedWindow) {
  usememorydisplay();
  prefsize(WIDTH, HEIGHT);
  rundemo();
  leavenothing();
  ASSERT_EQ(shots.size(), 5u);
  // Picture 2 is drawn over picture 1, 4 over 3, 5 over 3 and 4; 3 starts
  // afresh.
  EXPECT_GT(shots[1].count(RED), 0);
  EXPECT_EQ(shots[2].count(RED) + shots[2].count(YELLOW), 0);
  EXPECT_GT(shots[4].count(GREEN), 0);
  EXPECT_GT(shots[4].count(BLUE), 0);
  EXPECT_EQ(shots[0].count(BLACK) + shots[0].count(RED), shots[0].width * shots[0].height);
}

// On the default window, which is square, both factors are 1: the captions
// show 1.000 after two blanks, and each fixed-up square covers its distorted
// one exactly.
TEST(DemoOnASquareWindow, FactorsOfOneAndSquaresThatCoverEachOther) {
  inchild([](Faults &f) {
    usememorydisplay();
    std::vector<Picture> seen;
    std::vector<Move> moves;
    for (int i = 0; i < 5; i++)
      moves.push_back([&] {
        seen.push_back(clientpicture(mainwindow()));
        memorydisplay::type(' ');
      });
    play(moves);
    kaltomain(0, nullptr);
    f.expect(seen.size() == 5, "five key waits");
    if (seen.size() != 5) return;
    f.expect(seen[1].count(RED, RECT{0, 60, seen[1].width, seen[1].height - 60}) == 0,
             "the yellow square covers the red one");
    f.expect(seen[4].count(BLUE, RECT{0, 0, seen[4].width, seen[4].height - 60}) == 0 &&
                 seen[4].count(GREEN, RECT{0, 60, seen[4].width, seen[4].height}) == 0,
             "the magenta square covers the blue and the green ones");
    // The first caption as it must read, drawn alone.
    leavenothing();
    vstart("mswin");
    color(1);
    move2(-1, 0.9);
    drawstr("Distorted square (viewport(-1,   1.000, -1,   1.000))");
    Picture caption = clientpicture(mainwindow());
    bool same = true;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < caption.width; x++) same = same && (caption.at(x, y) == RED) == (seen[0].at(x, y) == RED);
    f.expect(same && caption.count(RED) > 100, "the first caption shows both factors as   1.000");
  });
}

// Writes "cleaned" at exit if the shell's clean-up ran on the way out.
void reportcleanup() {
  if (!windowbuffers().backbitmap && !windowbuffers().memdc) std::fputs("cleaned\n", stderr);
}

class ClosedAtWait : public ::testing::TestWithParam<int> {};

TEST_P(ClosedAtWait, EndsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int wait = GetParam();
  EXPECT_EXIT(
      {
        usememorydisplay();
        std::atexit(reportcleanup);
        std::vector<Move> moves;
        for (int i = 1; i < wait; i++) moves.push_back([] { memorydisplay::type(' '); });
        moves.push_back([] { memorydisplay::close(mainwindow()); });
        play(moves);
        kaltomain(0, nullptr);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

INSTANTIATE_TEST_SUITE_P(EachWait, ClosedAtWait, ::testing::Range(1, 6));

// ------------------------------------------------------------------------
// The built program with nobody at it
// ------------------------------------------------------------------------

TEST(HeadlessDemo, RunsToItsEndAndLeavesFivePictures) {
  if (!SNAPSHOTS) GTEST_SKIP() << "this build has no PNG writer (KALTO_PNG off), so no snapshots";
  char dir[] = "/tmp/kalto-demo-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string folder = std::string(dir) + "/pictures", log = std::string(dir) + "/log";
  const std::string cmd = "KALTO_BACKEND=memory KALTO_SNAPSHOT_DIR='" + folder + "' '" + DEMO + "' 2>'" + log + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string said = readfile(log);
  std::vector<Picture> p(5);
  for (int i = 0; i < 5; i++) {
    const std::string path = folder + "/kalto-000" + std::to_string(i + 1) + ".png";
    ASSERT_TRUE(readpng(path, &p[size_t(i)])) << path;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    std::remove(path.c_str());
  }
  EXPECT_FALSE(readpng(folder + "/kalto-0006.png", &p[0]));
  // Each shows the window: the menu bar, and the colours drawn so far.
  EXPECT_EQ(p[0].at(p[0].width - 2, 2), WHITE);
  EXPECT_GT(p[0].count(RED), 0);
  EXPECT_GT(p[1].count(YELLOW), 0);
  EXPECT_EQ(p[2].count(RED) + p[2].count(YELLOW), 0);
  EXPECT_GT(p[2].count(GREEN), 0);
  EXPECT_GT(p[3].count(BLUE), 0);
  EXPECT_GT(p[4].count(MAGENTA), 0);
  std::remove(log.c_str());
  rmdir(folder.c_str());
  rmdir(dir);
}

}  // namespace
