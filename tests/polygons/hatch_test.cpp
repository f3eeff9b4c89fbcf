// Hatching on the recording 400-unit device (identity matrices: device =
// trunc(200 * x + 200.5)), and on the A4 plotter's exact bytes. Hatch lines
// reach Ddraw as drawn lines, between the outline dopoly draws and the
// outline the hatch generator draws after them.
#include <array>
#include <cmath>
#include <functional>

#include "tests/support/polytest.h"

using namespace kaltotest;

namespace {

using Points = std::vector<std::array<float, 2>>;

class Hatching : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    hatchmode(1);
  }
  // Hatches the polygon and returns the lines between its two outlines
  // (with clipping on, an outline of n vertices wholly in view is n lines).
  std::vector<DrawCall> hatch(const Points &pts) {
    Points copy = pts;
    poly2(static_cast<int>(copy.size()), reinterpret_cast<float(*)[2]>(copy.data()));
    const std::size_t n = pts.size();
    if (drawcalls.size() < 2 * n) return {};
    return std::vector<DrawCall>(drawcalls.begin() + n, drawcalls.end() - n);
  }
  // The hatch lines of one device row.
  static std::vector<DrawCall> row(const std::vector<DrawCall> &lines, int y) {
    std::vector<DrawCall> r;
    for (const DrawCall &c : lines)
      if (c.fromy == y && c.y == y) r.push_back(c);
    return r;
  }
};

const Points unitsquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Nine lines at 0.9 down to 0.1: the tenth scan value falls just below 0 in
// 32-bit arithmetic. Each runs from the smaller to the larger x.
TEST_F(Hatching, UnitSquareAtAngleZero) {
  std::vector<DrawCall> expected;
  for (int y = 380; y >= 220; y -= 20) expected.push_back(line(200, y, 400, y));
  EXPECT_EQ(hatch(unitsquare), expected);
  const std::vector<DrawCall> outline = {line(200, 200, 400, 200), line(400, 200, 400, 400),
                                         line(400, 400, 200, 400), line(200, 400, 200, 200)};
  EXPECT_EQ(std::vector<DrawCall>(drawcalls.begin(), drawcalls.begin() + 4), outline);
  EXPECT_EQ(std::vector<DrawCall>(drawcalls.end() - 4, drawcalls.end()), outline);
}

// At 90 degrees the lines are vertical, drawn from the top edge down.
TEST_F(Hatching, UnitSquareAtAngleNinety) {
  hatchang(90);
  std::vector<DrawCall> expected;
  for (int x = 380; x >= 220; x -= 20) expected.push_back(line(x, 400, x, 200));
  EXPECT_EQ(hatch(unitsquare), expected);
}

// At 45 degrees the lines fall to the right, a pitch apart at right angles:
// 0.1 * sqrt(2) in x + y, 28.28 device units.
TEST_F(Hatching, UnitSquareAtAngleFortyFive) {
  hatchang(45);
  const std::vector<DrawCall> lines = hatch(unitsquare);
  ASSERT_EQ(lines.size(), 14u);  // the diagonal is 1.414 high in the scan direction
  for (std::size_t i = 0; i < lines.size(); i++) {
    const DrawCall &c = lines[i];
    EXPECT_GT(c.x, c.fromx) << i;
    EXPECT_NEAR(c.x - c.fromx, c.fromy - c.y, 1) << i;
    if (i > 0) {
      EXPECT_NEAR((lines[i - 1].fromx + lines[i - 1].fromy) - (c.fromx + c.fromy), 28.28, 1.5) << i;
    }
  }
}

// A U: the lines across the arms have two spans each, in ascending order;
// below the notch one span.
TEST_F(Hatching, ConcavePolygonGivesSeveralSpansPerLine) {
  const Points u = {{0, 0}, {0.75, 0}, {0.75, 0.75}, {0.5, 0.75}, {0.5, 0.4}, {0.3, 0.4}, {0.3, 0.75}, {0, 0.75}};
  std::vector<DrawCall> expected;
  for (int y : {330, 310, 290}) {
    expected.push_back(line(200, y, 260, y));
    expected.push_back(line(300, y, 350, y));
  }
  for (int y : {270, 250, 230, 210}) expected.push_back(line(200, y, 350, y));
  EXPECT_EQ(hatch(u), expected);
}

// The bottom of the notch rises by less than 1e-5 across the fifth scan line
// (0.4999999 in 32-bit arithmetic): it gives no crossing, so that line has
// three and the last is dropped.
TEST_F(Hatching, EdgeParallelToTheLinesIsNotCrossed) {
  const Points notch = {{0, 0},   {1, 0},   {1, 1},        {0.8, 1},
                        {0.8, 0.500004}, {0.2, 0.499996}, {0.2, 1}, {0, 1}};
  EXPECT_EQ(row(hatch(notch), 300), (std::vector<DrawCall>{line(200, 300, 240, 300)}));
}

// Pitch 0.125 puts scan lines exactly through vertices at y = 0.5.
struct VertexCase {
  const char *name;
  Points vertices;
  std::vector<DrawCall> row;  // the lines at device y = 300
};

std::ostream &operator<<(std::ostream &os, const VertexCase &c) { return os << c.name; }

class ThroughAVertex : public Hatching, public ::testing::WithParamInterface<VertexCase> {};

TEST_P(ThroughAVertex, CountsTheVertexOncePerEdge) {
  hatchpitch(0.125);
  EXPECT_EQ(row(hatch(GetParam().vertices), 300), GetParam().row);
}

const VertexCase vertexcases[] = {
    // A tooth hanging down to y = 0.5 at x = 0.1: the outline turns back
    // there, and its two equal positions make a span of zero length.
    {"turningback", {{0, 1}, {0.1, 0.5}, {0.2, 0.9}, {0.5, 0.9}, {0.5, 0}, {1, 0}, {1, 1}},
     {line(220, 300, 220, 300), line(300, 300, 400, 300)}},
    // The outline passes through (0.25, 0.5) from above to below: the vertex
    // counts twice and pairs with itself, and the right edge is left over.
    {"passingthrough", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.25, 0.5}}, {line(250, 300, 250, 300)}},
};

INSTANTIATE_TEST_SUITE_P(Table, ThroughAVertex, ::testing::ValuesIn(vertexcases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Hatching, PolygonSmallerThanThePitchGetsOnlyItsOutline) {
  EXPECT_TRUE(hatch({{0, 0}, {0.05, 0}, {0.05, 0.05}, {0, 0.05}}).empty());
  EXPECT_EQ(drawcalls.size(), 8u);
}

TEST_F(Hatching, SettingsAreStoredAsFloats) {
  hatchang(30);
  EXPECT_EQ(attributes().hatchcos, 0.8660254f);  // sqrt(3) / 2
  EXPECT_EQ(attributes().hatchsin, 0.5f);
  hatchpitch(-2.5);
  EXPECT_EQ(attributes().hatchpitch, -2.5f);
  hatchpitch(0.1);
  EXPECT_EQ(attributes().hatchpitch, 0.1f);
}

// With clipping off every hatch line reaches Ddraw, visible or not, so the
// lines can be counted: all draws but the two outlines of four.
struct PitchCase {
  const char *name;
  double pitch;
  Points vertices;
  std::size_t lines;
};

std::ostream &operator<<(std::ostream &os, const PitchCase &c) { return os << c.name; }

class Pitch : public Hatching, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(Pitch, NeverLoopsForEver) {
  setclip(0);
  hatchpitch(GetParam().pitch);
  Points v = GetParam().vertices;
  poly2(4, reinterpret_cast<float(*)[2]>(v.data()));
  EXPECT_EQ(drawcalls.size() - 8, GetParam().lines);
}

const Points square1e9 = {{0, 1e9f}, {1, 1e9f}, {1, 1e9f + 1024}, {0, 1e9f + 1024}};
const Points square1e30 = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}};

const PitchCase pitchcases[] = {
    {"quarter", 0.25, unitsquare, 3},
    {"zero", 0, unitsquare, 0},
    {"negative", -0.1, unitsquare, 0},
    {"notanumber", NAN, unitsquare, 0},
    {"infinite", INFINITY, unitsquare, 0},
    // 2^17 lines across the square is the most that is drawn (the last scan
    // value, 0, is not above the bottom); 2^18 draws none.
    {"finestdrawn", std::ldexp(1.0, -17), unitsquare, 131071},
    {"toofine", std::ldexp(1.0, -18), unitsquare, 0},
    // 1024 lines' worth of height, but at 1e9 a 32-bit float cannot step down
    // by 1: the scan would stand still.
    {"beyondfloatsteps", 1, square1e9, 0},
    {"hugepolygon", 0.1, square1e30, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, Pitch, ::testing::ValuesIn(pitchcases),
                         [](const auto &info) { return std::string(info.param.name); });

// A vertex without a position makes no crossings, and the loop still ends.
TEST_F(Hatching, NonFiniteVertexEndsTheScan) {
  setclip(0);
  const float inf = INFINITY;
  float v[4][2] = {{0, 0}, {1, 0}, {inf, 1}, {0, 1}};
  poly2(4, v);
  // The outline from dopoly without the vertex (3 lines), and the generator's
  // outline, whose draws to and from the vertex lose the line to it (3).
  EXPECT_EQ(drawcalls.size(), 6u);
}

class PlotterHatching : public PlotterTest {};

// The unit square under ortho2(0, 1, 0, 1), which maps 0..1 onto the whole A4
// square: every 0.1 is 732 device units. The clipped outline, nine spans
// from left to right, top first, and the outline again.
TEST_F(PlotterHatching, UnitSquareOnA4) {
  start("hpgla4");
  ortho2(0, 1, 0, 1);
  hatchmode(1);
  float square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  poly2(4, square);
  const std::string outline = "PU 0 0;\nPD 7320 0;\nPD 7320 7320;\nPD 0 7320;\nPD 0 0;\n";
  std::string spans;
  for (int y = 6588; y >= 732; y -= 732) spans += "PU 0 " + std::to_string(y) + ";\nPD 7320 " + std::to_string(y) + ";\n";
  EXPECT_EQ(body(), crlf(outline + spans + outline));
}

}  // namespace
