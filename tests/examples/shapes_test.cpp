// The shapes example on "hpgla4", read back by hp2xx. The frame around the
// whole device square is the extent of the ink, so a point (x, y) of the
// full viewport lies at the fractions ((x + 1) / 2, (y + 1) / 2).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/examples/runexample.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct P2 {
  double x, y;
};
struct P3 {
  double x, y, z;
};

// A point of the quarter viewport (qx, qy in 0, 1 from the lower left), in
// that viewport's -1..1 units, as fractions of the whole picture.
P2 quarter(int qx, int qy, P2 p) { return {qx * 0.5 + (p.x + 1) / 4, qy * 0.5 + (p.y + 1) / 4}; }

P2 along(P2 a, P2 b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

class ShapesExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string out = temppath("shapes") + ".hpgl";
    ASSERT_EQ(runexample("shapes", "hpgla4", out), 0);
    pic = renderhpgl(out);
    std::remove(out.c_str());
  }
  void SetUp() override { ASSERT_TRUE(pic.rendered()); }

  static int px(double fx) { return pic.minx + static_cast<int>(fx * (pic.maxx - pic.minx) + 0.5); }
  static int py(double fy) { return pic.maxy - static_cast<int>(fy * (pic.maxy - pic.miny) + 0.5); }

  // Counts the pixels of the box between the fractions lo and hi for which
  // `test` holds.
  static long count(P2 lo, P2 hi, const std::function<bool(int, int)> &test) {
    long n = 0;
    for (int y = py(hi.y); y <= py(lo.y); y++)
      for (int x = px(lo.x); x <= px(hi.x); x++) n += test(x, y);
    return n;
  }
  static bool ink(int x, int y) { return pic.inkpixel(x, y); }

  static void expectoutline(const std::vector<P2> &corners) {
    for (std::size_t i = 0; i < corners.size(); i++)
      for (double t : {0.25, 0.5, 0.75}) {
        const P2 f = along(corners[i], corners[(i + 1) % corners.size()], t);
        EXPECT_TRUE(pic.inknear(f.x, f.y)) << "edge point at " << f.x << "," << f.y;
      }
  }

  static Picture pic;
};

Picture ShapesExample::pic;

TEST_F(ShapesExample, FrameIsTheExtentOfThePicture) {
  EXPECT_NEAR(pic.maxx - pic.minx, pic.maxy - pic.miny, 2);
  for (double f : {0.1, 0.5, 0.9}) {
    EXPECT_TRUE(pic.inknear(f, 0));
    EXPECT_TRUE(pic.inknear(0, f));
  }
}

// On a plotter the filled triangle is its outline, like the outlined diamond;
// both are empty inside.
TEST_F(ShapesExample, FilledAndOutlinedPolygonsAreOutlines) {
  const std::vector<P2> triangle = {quarter(0, 1, {-0.9, -0.6}), quarter(0, 1, {-0.1, -0.6}),
                                    quarter(0, 1, {-0.5, 0.6})};
  const std::vector<P2> diamond = {quarter(0, 1, {0.5, -0.6}), quarter(0, 1, {0.9, 0}), quarter(0, 1, {0.5, 0.6}),
                                   quarter(0, 1, {0.1, 0})};
  expectoutline(triangle);
  expectoutline(diamond);
  EXPECT_EQ(count(quarter(0, 1, {-0.6, -0.4}), quarter(0, 1, {-0.4, 0.1}), ink), 0);
  EXPECT_EQ(count(quarter(0, 1, {0.35, -0.2}), quarter(0, 1, {0.65, 0.2}), ink), 0);
}

// The hatched square: its lines fall to the right at 45 degrees (in the
// picture, whose rows run downwards: an inked pixel's neighbour three rows
// down and three columns right is inked too, the one three rows up is not).
TEST_F(ShapesExample, SquareIsHatchedAtFortyFiveDegrees) {
  const P2 lo = quarter(1, 1, {-0.7, -0.7}), hi = quarter(1, 1, {0.7, 0.7});
  expectoutline({quarter(1, 1, {-0.8, -0.8}), quarter(1, 1, {0.8, -0.8}), quarter(1, 1, {0.8, 0.8}),
                 quarter(1, 1, {-0.8, 0.8})});
  const long falling = count(lo, hi, [](int x, int y) { return ink(x, y) && ink(x + 3, y + 3); });
  const long rising = count(lo, hi, [](int x, int y) { return ink(x, y) && ink(x + 3, y - 3); });
  EXPECT_GT(falling, 500);
  EXPECT_LT(rising * 10, falling);
}

// The U: horizontal hatch lines in its arms and base, none in its notch.
TEST_F(ShapesExample, ConcaveUIsHatchedAcrossButNotInItsNotch) {
  const P2 lo = quarter(0, 0, {-0.75, -0.75}), hi = quarter(0, 0, {-0.35, 0.75});
  const long level = count(lo, hi, [](int x, int y) { return ink(x, y) && ink(x + 3, y); });
  const long upright = count(lo, hi, [](int x, int y) { return ink(x, y) && ink(x, y + 3); });
  EXPECT_GT(level, 200);
  EXPECT_LT(upright * 10, level);
  EXPECT_EQ(count(quarter(0, 0, {-0.25, -0.1}), quarter(0, 0, {0.25, 0.75}), ink), 0);
  EXPECT_GT(count(quarter(0, 0, {-0.25, -0.75}), quarter(0, 0, {0.25, -0.3}), ink), 100);  // the base
}

// The cube in the lower right quarter, projected here with a pinhole camera of
// its own: perspective(50, 1, ...) and the eye at (3, 2.5, 4) looking at the
// origin, world y up. The three faces turned away meet at the corner
// (-1, -1, -1); its three edges are drawn by no visible face.
P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 unit(P3 a) {
  const double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

P2 project(P3 p) {
  const P3 eye = {3, 2.5, 4};
  const P3 ahead = unit(sub({0, 0, 0}, eye));
  const P3 right = unit(cross(ahead, {0, 1, 0}));
  const P3 upward = cross(right, ahead);
  const P3 v = sub(p, eye);
  const double cot = 1 / std::tan(25 * 3.14159265358979 / 180);
  return quarter(1, 0, {cot * dot(v, right) / dot(v, ahead), cot * dot(v, upward) / dot(v, ahead)});
}

double distancetosegment(P2 p, P2 a, P2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST_F(ShapesExample, CubeShowsOnlyTheFacesTurnedTowardsTheEye) {
  P2 corner[8];
  for (int i = 0; i < 8; i++) corner[i] = project({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
  std::vector<std::pair<P2, P2>> visible, hidden;
  for (int i = 0; i < 8; i++)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) (i == 0 ? hidden : visible).push_back({corner[i], corner[i | bit]});
  ASSERT_EQ(visible.size(), 9u);

  for (const auto &[a, b] : visible)
    for (double t : {0.2, 0.5, 0.8}) {
      const P2 f = along(a, b, t);
      EXPECT_TRUE(pic.inknear(f.x, f.y)) << "visible edge at " << f.x << "," << f.y;
    }
  const double pixel = 1.0 / (pic.maxx - pic.minx);  // fraction per pixel
  int checked = 0;
  for (const auto &[a, b] : hidden)
    for (double t = 0.1; t < 0.95; t += 0.1) {
      const P2 f = along(a, b, t);
      double nearest = 1;
      for (const auto &[c, d] : visible) nearest = std::min(nearest, distancetosegment(f, c, d));
      if (nearest < 8 * pixel) continue;
      checked++;
      EXPECT_FALSE(pic.inknear(f.x, f.y)) << "hidden edge at " << f.x << "," << f.y;
    }
  EXPECT_GT(checked, 10);
}

}  // namespace
