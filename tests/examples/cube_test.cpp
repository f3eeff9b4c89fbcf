// The cube and surface examples on "hpgla4", read back by hp2xx.
#include <algorithm>
#include <cmath>
#include <cstdio>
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

P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 unit(P3 a) {
  const double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// The view the example sets up: perspective(50, 1, ...) and the eye at
// (3, 2.5, 4) looking at the origin with world y upwards. A pinhole camera
// worked out here on its own: the point in the camera's frame, divided by its
// depth and scaled by the cotangent of half the field of view.
const P3 EYE = {3, 2.5, 4};
constexpr double FOV = 50;

P2 project(P3 p) {
  const P3 ahead = unit(sub({0, 0, 0}, EYE));
  const P3 right = unit(cross(ahead, {0, 1, 0}));
  const P3 upward = cross(right, ahead);
  const P3 v = sub(p, EYE);
  const double depth = dot(v, ahead);
  const double cot = 1 / std::tan(FOV / 2 * 3.14159265358979 / 180);
  return {cot * dot(v, right) / depth, cot * dot(v, upward) / depth};
}

double distancetosegment(P2 p, P2 a, P2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST(CubeExample, Hp2xxShowsTheEdgesWhereThePerspectivePutsThem) {
  const std::string out = temppath("cube") + ".hpgl";
  ASSERT_EQ(runexample("cube", "hpgla4", out), 0);
  const Picture pic = renderhpgl(out);
  std::remove(out.c_str());
  ASSERT_TRUE(pic.rendered());

  // The twelve edges join corners that differ in one coordinate.
  P2 corner[8];
  for (int i = 0; i < 8; i++) corner[i] = project({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
  std::vector<std::pair<P2, P2>> edges;
  for (int i = 0; i < 8; i++)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) edges.push_back({corner[i], corner[i | bit]});
  ASSERT_EQ(edges.size(), 12u);

  // hp2xx crops to the ink, which is the box around the projected corners.
  double minx = corner[0].x, maxx = minx, miny = corner[0].y, maxy = miny;
  for (const P2 &c : corner) {
    minx = std::min(minx, c.x), maxx = std::max(maxx, c.x);
    miny = std::min(miny, c.y), maxy = std::max(maxy, c.y);
  }
  const auto fraction = [&](P2 p) { return P2{(p.x - minx) / (maxx - minx), (p.y - miny) / (maxy - miny)}; };
  EXPECT_NEAR(double(pic.maxx - pic.minx) / (pic.maxy - pic.miny), (maxx - minx) / (maxy - miny), 0.01);

  for (const auto &[a, b] : edges)
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
      const P2 f = fraction({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      EXPECT_TRUE(pic.inknear(f.x, f.y)) << "edge point at " << f.x << "," << f.y;
    }

  // Away from every edge the paper stays blank.
  const double pixel = (maxx - minx) / (pic.maxx - pic.minx);  // projected units per pixel
  int blank = 0;
  for (int gy = 1; gy < 20; gy++)
    for (int gx = 1; gx < 20; gx++) {
      const P2 p = {minx + (maxx - minx) * gx / 20, miny + (maxy - miny) * gy / 20};
      double nearest = 1e9;
      for (const auto &[a, b] : edges) nearest = std::min(nearest, distancetosegment(p, a, b));
      if (nearest < 8 * pixel) continue;
      blank++;
      const P2 f = fraction(p);
      EXPECT_FALSE(pic.inknear(f.x, f.y)) << "blank point at " << f.x << "," << f.y;
    }
  EXPECT_GT(blank, 100);
}

// Four views of the surface, one per quarter of the device: hp2xx reads the
// stream and finds ink in each quarter.
TEST(SurfaceExample, Hp2xxShowsASurfaceInEveryQuarter) {
  const std::string out = temppath("surface") + ".hpgl";
  ASSERT_EQ(runexample("surface", "hpgla4", out), 0);
  const Picture pic = renderhpgl(out);
  std::remove(out.c_str());
  ASSERT_TRUE(pic.rendered());
  const int midx = (pic.minx + pic.maxx) / 2, midy = (pic.miny + pic.maxy) / 2;
  long quarter[2][2] = {{0, 0}, {0, 0}};
  for (int y = pic.miny; y <= pic.maxy; y++)
    for (int x = pic.minx; x <= pic.maxx; x++) quarter[y > midy][x > midx] += pic.inkpixel(x, y);
  for (int i = 0; i < 4; i++) EXPECT_GT(quarter[i / 2][i % 2], pic.inkcount() / 10) << "quarter " << i;
}

}  // namespace
