// The hidden-line mode as a whole: what it collects, where a scene ends, the
// order, colours and viewports pieces are drawn in, and what it leaves alone.
#include <cmath>

#include "tests/hidden/hiddentest.h"
#include "tests/support/fatal.h"

namespace kaltotest {
namespace {

// A line at depth 0.5 across a square at depth 0; under identity matrices on
// the A4 plotter (7320 units) the line shows from 732 to 2928 and from 4758
// to 6588 at height 3660.
void linebehindsquare() {
  move(-0.8, 0, 0.5);
  draw(0.8, 0, 0.5);
  float sq[4][3] = {{-0.2f, -0.5f, 0}, {0.3f, -0.5f, 0}, {0.3f, 0.5f, 0}, {-0.2f, 0.5f, 0}};
  poly(4, sq);
}
const std::string hpglcut = "PU 732 3660;\r\nPD 2928 3660;\r\nPU 4758 3660;\r\nPD 6588 3660;\r\n";
const std::string dxycut = "M 192,960\r\nD 768,960\r\nM 1248,960\r\nD 1728,960\r\n";

using HiddenStream = PlotterTest;

// With nothing to hide, the mode changes not one byte of a plotter's stream:
// pieces are drawn through the same clipping and mapping, in the same order.
TEST_F(HiddenStream, NothingToHideWritesTheSameBytes) {
  const auto scene = [] {
    perspective(60, 1, 0.5, 10);
    polarview(3, 30, 40, 0);
    move(-2, -2, 0);
    for (int i = 0; i <= 40; i++) draw(-2 + 0.1 * i, 2 * std::sin(i * 0.3), 0.5 * std::cos(i * 0.2));
    move(0, 0, 0);
    textsize(0.3, 0.3);
    drawstr("kalto");
    viewport(-1, 0, -1, 0);
    move(-5, 0, 0);  // partly outside the view
    draw(5, 0.5, 0.2);
  };
  start("hpgla4");
  scene();
  const std::string plain = finish();
  start("hpgla4");
  hiddenlines(1);
  scene();
  hiddenlines(0);
  EXPECT_EQ(finish(), plain);
}

TEST_F(HiddenStream, TheModeStaysOnAcrossVnewdevAndTheSceneEndsOnTheOldDevice) {
  start("hpgla4");
  hiddenlines(1);
  linebehindsquare();
  ::testing::internal::CaptureStdout();
  vnewdev("dxy");  // the HPGL file is finished; the new device writes to standard output
  linebehindsquare();
  vexit();
  const std::string dxy = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(readfile(path_).find(hpglcut), std::string::npos);
  EXPECT_NE(dxy.find(dxycut), std::string::npos) << dxy;
}

// These fork at the fatal call, so parent and child share the file name.
TEST(HiddenFatal, AFatalEndDrawsWhatWasCollectedBeforeIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string path = temppath("hiddenfatal");
  EXPECT_EXIT(
      {
        voutput(path.c_str());
        vstart("hpgla4");
        hiddenlines(1);
        linebehindsquare();
        float toomany[129][3] = {};
        poly(129, toomany);
      },
      ::testing::ExitedWithCode(1), exactstderr("dopoly: can't hatch or fill a polygon with more than 128 vertices"));
  const std::string out = readfile(path);
  EXPECT_NE(out.find(hpglcut), std::string::npos) << out;
  const std::string end = plotterend("SP 0;");
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
  std::remove(path.c_str());
}

const FatalCase misuse[] = {
    {"hiddenlines", [] { hiddenlines(1); }, "hiddenlines: kalto not initialised"},
    {"hiddenflush", [] { hiddenflush(); }, "hiddenflush: kalto not initialised"},
    {"hiddenlinesstopped", stopped([] { hiddenlines(0); }), "hiddenlines: kalto not initialised"},
};
using HiddenMisuse = FatalTest;
TEST_P(HiddenMisuse, EndsTheProgram) { expectfatal(); }
INSTANTIATE_TEST_SUITE_P(Misuse, HiddenMisuse, ::testing::ValuesIn(misuse), fatalcasename);

TEST_F(HiddenTest, PiecesComeInTheOrderColourAndViewportTheyWereGivenIn) {
  hiddenlines(1);
  color(2);
  drawline({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0});
  color(3);
  viewport(-1, 0, -1, 0);  // the lower left quarter: device 0..500
  drawline({-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
  color(2);
  viewport(-1, 1, -1, 1);
  drawline({-0.5f, 0.8f, 0}, {0.5f, 0.8f, 0});
  color(5);
  EXPECT_TRUE(strokes.empty());
  hiddenlines(0);
  const std::vector<Stroke> want = {{2, 250, 250, 750, 250}, {3, 125, 375, 375, 375}, {2, 250, 900, 750, 900}};
  ASSERT_EQ(strokes.size(), want.size());
  for (std::size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(strokes[i].color, want[i].color);
    EXPECT_EQ(strokes[i].x0, want[i].x0);
    EXPECT_EQ(strokes[i].y0, want[i].y0);
    EXPECT_EQ(strokes[i].x1, want[i].x1);
    EXPECT_EQ(strokes[i].y1, want[i].y1);
  }
  EXPECT_EQ(devicecolor, 5);  // the current colour again
  // The viewport and the current position are the application's again.
  EXPECT_EQ(viewportedges().sx, 500.0f);
  EXPECT_EQ(position().world[1], 0.8f);
}

// Visibility is decided on the device: a polygon in one viewport hides a line
// of another where their pictures overlap, and not where they do not.
TEST_F(HiddenTest, ViewportsHideEachOtherWhereTheirPicturesOverlap) {
  hiddenlines(1);
  viewport(-1, 0, -1, 1);  // the left half
  rect(-0.5, -0.5, 0.5, 0.5);  // device x 125..375
  color(2);
  viewport(-1, 1, -1, 1);
  drawline({-0.9f, 0, 0.5f}, {0.9f, 0, 0.5f});  // 50..950
  hiddenlines(0);
  const std::vector<Stroke> line = ofcolor(2);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].x1, 125);
  EXPECT_EQ(line[1].x0, 375);
}

// Each end of a scene draws it, and only what came before.
TEST_F(HiddenTest, EachEndOfTheSceneDrawsWhatCameBefore) {
  hiddenlines(1);
  drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
  hiddenflush();  // the square below is in the next scene: the line is whole
  ASSERT_EQ(strokes.size(), 1u);
  drawpolygon({{-0.2f, -0.5f, 0}, {0.3f, -0.5f, 0}, {0.3f, 0.5f, 0}, {-0.2f, 0.5f, 0}});
  EXPECT_EQ(strokes.size(), 1u);
  clear();  // draws the square, then clears
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0], 5u);
  EXPECT_EQ(strokes.size(), 5u);
  hiddenlines(1);  // still on: nothing happens
  drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
  EXPECT_EQ(strokes.size(), 5u);
  hiddenlines(0);
  EXPECT_EQ(strokes.size(), 6u);
  drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});  // the mode is off: drawn at once
  EXPECT_EQ(strokes.size(), 7u);
  hiddenflush();  // with the mode off it does nothing
  EXPECT_EQ(strokes.size(), 7u);
}

TEST_F(HiddenTest, VstartTurnsTheModeOff) {
  hiddenlines(1);
  drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
  startrecording();
  drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
  EXPECT_EQ(strokes.size(), 1u);
}

// Hershey text and hatching are lines like any other; hardware text is
// drawn at once and never cut.
TEST_F(HiddenTest, HersheyTextAndHatchingAreCutHardwareTextIsNot) {
  hiddenlines(1);
  color(2);
  hatchmode(1);
  hatchpitch(0.05);
  hatchang(30);
  drawpolygon({{-0.9f, -0.9f, 0.5f}, {0.9f, -0.9f, 0.5f}, {0.9f, -0.1f, 0.5f}, {-0.9f, -0.1f, 0.5f}});
  hatchmode(0);
  color(3);
  textsize(0.15, 0.15);
  move(-0.9, 0.2, 0.5);
  drawstr("HIDDEN");
  move(0.35, 0.2, 0.5);
  drawstr("LINES");
  font("small");
  move(-0.2, 0.6, 0.5);
  drawstr("hardware");
  const int atonce = hardwaretext;
  EXPECT_GT(atonce, 0);
  color(1);
  drawpolygon({{-0.3f, -0.95f, 0}, {0.3f, -0.95f, 0}, {0.3f, 0.95f, 0}, {-0.3f, 0.95f, 0}});
  hiddenlines(0);
  // Nothing of colours 2 and 3 crosses the front square's inside (device
  // x 350..650); both show on either side.
  for (int c : {2, 3}) {
    int left = 0, right = 0;
    for (const Stroke &s : ofcolor(c)) {
      const int lo = std::min(s.x0, s.x1), hi = std::max(s.x0, s.x1);
      EXPECT_FALSE(hi > 351 && lo < 649) << s;
      left += hi <= 351, right += lo >= 649;
    }
    EXPECT_GT(left, 5) << "colour " << c;
    EXPECT_GT(right, 5) << "colour " << c;
  }
  EXPECT_EQ(hardwaretext, atonce);
}

// Filled polygons show what nothing in front covers: a square behind a
// smaller one is filled around the hole, in pieces without holes.
TEST_F(HiddenTest, AFillShowsOnlyItsVisiblePart) {
  fillmode(1);
  hiddenlines(1);
  color(2);
  drawpolygon({{-0.6f, -0.6f, 0.5f}, {0.6f, -0.6f, 0.5f}, {0.6f, 0.6f, 0.5f}, {-0.6f, 0.6f, 0.5f}});
  color(3);
  drawpolygon({{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}, {-0.2f, 0.2f, 0}});
  hiddenlines(0);
  const std::vector<FillCall> back = fillsof(2);
  EXPECT_GE(back.size(), 2u);
  double shown = 0;
  for (const FillCall &f : back) {
    shown += area(f);
    // No piece reaches into the front square (device 400..600).
    for (const auto &[x, y] : f.points) EXPECT_FALSE(x > 401 && x < 599 && y > 401 && y < 599);
  }
  EXPECT_NEAR(shown, 600.0 * 600 - 200.0 * 200, 600);
  // The front square is filled whole, as without the mode.
  ASSERT_EQ(ofcolor(3).size(), 0u);
  EXPECT_EQ(fillcalls.back().color, 3);
  EXPECT_EQ(fillcalls.back().points,
            (std::vector<std::pair<int, int>>{{400, 400}, {600, 400}, {600, 600}, {400, 600}}));
}

}  // namespace
}  // namespace kaltotest
