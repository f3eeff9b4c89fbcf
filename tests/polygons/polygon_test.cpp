// Polygon modes and construction on the recording 400-unit device (identity
// matrices: device = trunc(200 * x + 200.5)).
#include <cmath>
#include <cstring>
#include <functional>

#include "tests/support/polytest.h"
#include "tests/support/fatal.h"

using namespace kaltotest;

namespace {

class Polygons : public PolygonTest {};

void expectcpw(float x, float y, float z) {
  EXPECT_EQ(position().world[0], x);
  EXPECT_EQ(position().world[1], y);
  EXPECT_EQ(position().world[2], z);
}

TEST_F(Polygons, FillAndHatchExcludeEachOther) {
  const kalto::AttributeNode &a = attributes();
  fillmode(1);
  hatchmode(1);
  EXPECT_EQ(a.fill, 0);
  EXPECT_EQ(a.hatch, 1);
  fillmode(1);
  EXPECT_EQ(a.fill, 1);
  EXPECT_EQ(a.hatch, 0);
  hatchmode(1);
  fillmode(0);
  EXPECT_EQ(a.fill, 0);
  EXPECT_EQ(a.hatch, 0);
  fillmode(256);  // only the low 8 bits count
  EXPECT_EQ(a.fill, 0);
}

TEST_F(Polygons, StartClearsTheSwitchesButKeepsTheOrientation) {
  fillmode(1);
  backfacemode(1);
  backfaceclockwise(0);
  vstart("hpgla4");
  EXPECT_EQ(attributes().fill, 0);
  EXPECT_EQ(attributes().backface, 0);
  EXPECT_EQ(switches().backfacecw, 0);
}

// Before the first start there is no attribute node: the switches do nothing
// and the start finds its defaults.
TEST(PolygonSwitches, BeforeTheFirstStartDoNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fillmode(1);
        hatchmode(1);
        backfacemode(1);
        voutput("/dev/null");
        vstart("hpgla4");
        const kalto::AttributeNode &a = attributes();
        std::exit(a.fill == 0 && a.hatch == 0 && a.backface == 0 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

struct RectCase {
  const char *name;
  std::function<void()> mode;
  std::vector<DrawCall> lines;
  std::vector<DevPolygon> fills;
  float endy;  // the current position is (-0.5, endy, 0) afterwards
  int syncs;   // a polygon is one composite and syncs once; four lines do not
};

std::ostream &operator<<(std::ostream &os, const RectCase &c) { return os << c.name; }

class Rect : public PolygonTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(Rect, DrawsInTheCurrentMode) {
  GetParam().mode();
  rect(-0.5, -0.5, 0.5, 0.25);
  EXPECT_EQ(drawcalls, GetParam().lines);
  EXPECT_EQ(fills, GetParam().fills);
  expectcpw(-0.5f, GetParam().endy, 0);
  EXPECT_EQ(syncs, GetParam().syncs);
}

const std::vector<DrawCall> outline = {line(100, 100, 300, 100), line(300, 100, 300, 250),
                                       line(300, 250, 100, 250), line(100, 250, 100, 100)};

std::vector<DrawCall> hatched() {
  std::vector<DrawCall> all = outline;
  // Pitch 0.1 from the top edge at 0.25: lines at 0.15, 0.05, ... -0.45.
  for (int y = 230; y >= 110; y -= 20) all.push_back(line(100, y, 300, y));
  all.insert(all.end(), outline.begin(), outline.end());
  return all;
}

const RectCase rectcases[] = {
    {"outline", [] {}, outline, {}, -0.5f, 0},
    {"fill", [] { fillmode(1); }, {}, {{{100, 100}, {300, 100}, {300, 250}, {100, 250}}}, 0.25f, 1},
    {"hatch", [] { hatchmode(1); }, hatched(), {}, 0.25f, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, Rect, ::testing::ValuesIn(rectcases),
                         [](const auto &info) { return std::string(info.param.name); });

// Inside an open polygon rect adds its corners and the return to the first,
// and leaves the polygon open.
TEST_F(Rect, JoinsAnOpenPolygon) {
  fillmode(1);
  openpoly();
  rect(-0.5, -0.5, 0.5, 0.25);
  EXPECT_TRUE(fills.empty());
  EXPECT_EQ(switches().inpolymode, 1);
  closepoly();
  EXPECT_EQ(fills, (std::vector<DevPolygon>{{{100, 100}, {300, 100}, {300, 250}, {100, 250}, {100, 100}}}));
  expectcpw(-0.5f, -0.5f, 0);
}

TEST_F(Polygons, OpenPolygonHoldsExactly128Vertices) {
  fillmode(1);
  move2(0.5, 0);
  openpoly();
  for (int i = 1; i < 128; i++) draw2(0.5 * std::cos(i * 2 * M_PI / 128), 0.5 * std::sin(i * 2 * M_PI / 128));
  closepoly();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].size(), 128u);
  EXPECT_EQ(fills[0][0], DevPoint(300, 200));
  EXPECT_EQ(fills[0][32], DevPoint(200, 300));
}

TEST_F(Polygons, MoveRestartsTheOpenPolygon) {
  fillmode(1);
  openpoly();
  draw2(0.9, 0.9);
  move2(-0.5, -0.5);
  draw2(0.5, -0.5);
  draw2(0, 0.5);
  EXPECT_TRUE(drawcalls.empty());
  closepoly();
  EXPECT_EQ(fills, (std::vector<DevPolygon>{{{100, 100}, {300, 100}, {200, 300}}}));
}

// An open polygon starts at the current position; closed at once it is a
// single vertex, which draws nothing, but hatching still draws the outline:
// a line of zero length.
TEST_F(Polygons, OneVertexPolygon) {
  move2(0.5, 0.5);
  openpoly();
  closepoly();
  fillmode(1);
  openpoly();
  closepoly();
  EXPECT_TRUE(fills.empty());
  EXPECT_TRUE(drawcalls.empty());
  hatchmode(1);
  openpoly();
  closepoly();
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{line(300, 300, 300, 300)}));
}

// After poly the current position is the first vertex, after closepoly the
// last, in every mode; the next draw starts from its image, not from where
// the polygon left the device pen.
struct PositionCase {
  const char *name;
  std::function<void()> mode;
};

std::ostream &operator<<(std::ostream &os, const PositionCase &c) { return os << c.name; }

class CurrentPosition : public PolygonTest, public ::testing::WithParamInterface<PositionCase> {};

// A visible line before each polygon leaves the device pen valid elsewhere.
void lineto(double x, double y) {
  move2(0.9, 0.9);
  draw2(x, y);
}

TEST_P(CurrentPosition, NextDrawStartsAtTheRightVertex) {
  GetParam().mode();
  // Clockwise, so that back-face removal takes it.
  float triangle[3][2] = {{-0.5, 0.5}, {0.5, 0.5}, {0, -0.5}};
  lineto(0.8, 0.8);
  poly2(3, triangle);
  expectcpw(-0.5f, 0.5f, 0);
  drawcalls.clear();
  draw2(0, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{line(100, 300, 200, 200)}));

  lineto(0.8, 0.8);
  openpoly();
  move2(-0.5, 0.5);
  draw2(0.5, 0.5);
  draw2(0, -0.5);
  closepoly();
  expectcpw(0, -0.5f, 0);
  drawcalls.clear();
  draw2(0, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{line(200, 100, 200, 200)}));
}

const PositionCase positioncases[] = {
    {"outline", [] {}},
    {"fill", [] { fillmode(1); }},
    {"hatch", [] { hatchmode(1); }},
    {"backface", [] { fillmode(1); backfacemode(1); }},
};

INSTANTIATE_TEST_SUITE_P(Table, CurrentPosition, ::testing::ValuesIn(positioncases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Polygons, HatchingLeavesTheCallersArrayAlone) {
  hatchmode(1);
  hatchang(30);
  float v[5][3] = {{-0.5, -0.5, 0.25}, {0.5, -0.5, 0.25}, {0.5, 0.5, 0.25}, {0, 0.75, 0.25}, {-0.5, 0.5, 0.25}};
  float copy[5][3];
  std::memcpy(copy, v, sizeof v);
  poly(5, v);
  EXPECT_GT(drawcalls.size(), 10u);  // hatched
  EXPECT_EQ(std::memcmp(copy, v, sizeof v), 0);
}

// A closepoly with no polygon open has nothing to close: the vertices of the
// polygon before are not drawn again and the current position stays.
TEST_F(Polygons, ClosepolyWithoutOpenpolyDoesNothing) {
  fillmode(1);
  openpoly();
  draw2(0.5, 0);
  draw2(0.5, 0.5);
  closepoly();
  move2(0.25, 0.25);
  closepoly();
  EXPECT_EQ(fills.size(), 1u);
  expectcpw(0.25f, 0.25f, 0);
}

// No vertices: nothing is drawn and the array is not touched.
TEST_F(Polygons, CountsOfZeroOrLessDrawNothing) {
  fillmode(1);
  move2(0.25, 0.25);
  poly(0, nullptr);
  poly(-3, nullptr);
  poly2(0, nullptr);
  poly2(-32768, nullptr);
  EXPECT_TRUE(fills.empty());
  expectcpw(0.25f, 0.25f, 0);
}

// The driver's sync comes once per polygon, after the hatching, and autosync
// is on again afterwards; with autosync off there is none.
TEST_F(Polygons, SyncsOncePerPolygon) {
  hatchmode(1);
  float square[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  poly2(4, square);
  EXPECT_EQ(syncs, 1);
  openpoly();
  closepoly();
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(switches().autosync, 1);
  setautosync(0);
  poly2(4, square);
  rect(0, 0, 1, 1);
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(switches().autosync, 0);
}

class Fatal : public FatalTest {};

TEST_P(Fatal, EndsWithItsMessage) { expectfatal(); }

float many[129][3];
float many2[129][2];

const FatalCase fatalcases[] = {
    {"poly", [] { poly(3, many); }, "poly: kalto not initialised"},
    {"poly2", [] { poly2(3, many2); }, "poly: kalto not initialised"},
    {"closepoly", [] { closepoly(); }, "closepoly: kalto not initialised"},
    {"rect", [] { rect(0, 0, 1, 1); }, "rect: kalto not initialised"},
    {"hatchang", [] { hatchang(10); }, "hatchang: kalto not initialised"},
    {"hatchpitch", [] { hatchpitch(0.5); }, "hatchpitch: kalto not initialised"},
    {"closepolyafterexit", started([] {
       openpoly();
       vexit();
       closepoly();
     }),
     "closepoly: kalto not initialised"},
    {"poly129", started([] { poly(129, many); }),
     "dopoly: can't hatch or fill a polygon with more than 128 vertices"},
    {"poly2129", started([] { poly2(129, many2); }),
     "dopoly: can't hatch or fill a polygon with more than 128 vertices"},
    {"pdraw129", started([] {
       openpoly();
       for (int i = 1; i <= 128; i++) draw2(i, 0);
     }),
     "pdraw: can't draw a polygon with more than 128 vertices"},
};

INSTANTIATE_TEST_SUITE_P(Table, Fatal, ::testing::ValuesIn(fatalcases),
                         fatalcasename);

}  // namespace
