// Where the viewing transformations put the eye and the reference point, and
// lines taken through a perspective and clipped at its near and far planes.
#include <cmath>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

constexpr double DEG = 3.14159265358979 / 180;

struct Point {
  double x, y, z;
};

// The world point p through the current matrix, divided by w.
Point eyespace(Point p) {
  Matrix m;
  getmatrix(m);
  const Vector v = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1};
  Vector r;
  multvector(r, v, m);
  return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

double length(Point d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

void expectpoint(Point got, Point want, double tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct LookatCase {
  Point eye, ref;
  double twist;
};

std::ostream &operator<<(std::ostream &os, const LookatCase &c) {
  return os << "eye (" << c.eye.x << "," << c.eye.y << "," << c.eye.z << ") ref (" << c.ref.x << "," << c.ref.y
            << "," << c.ref.z << ") twist " << c.twist;
}

class Lookat : public RecordingTest, public ::testing::WithParamInterface<LookatCase> {
 protected:
  void view() {
    const LookatCase &c = GetParam();
    lookat(c.eye.x, c.eye.y, c.eye.z, c.ref.x, c.ref.y, c.ref.z, c.twist);
  }
  // The eye goes to the origin and the reference point straight ahead, on -z
  // at its distance from the eye, whatever the twist.
  void expectlineofsight() {
    const LookatCase &c = GetParam();
    const double dist = length({c.ref.x - c.eye.x, c.ref.y - c.eye.y, c.ref.z - c.eye.z});
    const Point e = eyespace(c.eye);  // w stays 1: no projection is loaded
    expectpoint(e, {0, 0, 0}, 1e-5 * dist);
    expectpoint(eyespace(c.ref), {0, 0, -dist}, 1e-5 * dist);
  }
  // The image of the world direction d: which way it points in eye space.
  Point direction(Point d) {
    const Point o = eyespace(GetParam().eye);
    const LookatCase &c = GetParam();
    const Point p = eyespace({c.eye.x + d.x, c.eye.y + d.y, c.eye.z + d.z});
    return {p.x - o.x, p.y - o.y, p.z - o.z};
  }
};

// Without an up vector the view does not roll: world y points up in the
// picture (x 0, y positive) unless twisted, and a twist turns it clockwise.
TEST_P(Lookat, WithoutUpWorldYStaysUpright) {
  view();
  expectlineofsight();
  const Point y = direction({0, 1, 0});
  const double t = GetParam().twist * DEG;
  const double up = std::hypot(y.x, y.y);
  EXPECT_GT(up, 0.01);
  EXPECT_NEAR(y.x, up * std::sin(t), 1e-5);
  EXPECT_NEAR(y.y, up * std::cos(t), 1e-5);
}

// With an up vector, that vector points up in the picture instead.
TEST_P(Lookat, WithUpTheUpVectorPointsUp) {
  const Point upvector = {1, -2, 3};
  up(upvector.x, upvector.y, upvector.z);
  view();
  expectlineofsight();
  const Point u = direction(upvector);
  const double t = GetParam().twist * DEG;
  const double up = std::hypot(u.x, u.y);
  EXPECT_GT(up, 0.01);
  EXPECT_NEAR(u.x, up * std::sin(t), 1e-5);
  EXPECT_NEAR(u.y, up * std::cos(t), 1e-5);
  // The eye-space axes stay a right-handed set of unit vectors.
  const Point x = direction({1, 0, 0}), y = direction({0, 1, 0}), z = direction({0, 0, 1});
  for (const Point &a : {x, y, z}) EXPECT_NEAR(length(a), 1, 1e-5);
  const double det = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x) + x.z * (y.x * z.y - y.y * z.x);
  EXPECT_NEAR(det, 1, 1e-5);
}

const LookatCase lookatcases[] = {
    {{0, 0, 5}, {0, 0, 0}, 0},   {{3, 4, 5}, {1, -2, 0.5}, 0}, {{-7, 1, -2}, {4, 2.5, 3}, 0},
    {{3, 4, 5}, {1, -2, 0.5}, 30}, {{10, 0, 0}, {0, 0, 0}, -75},
};

INSTANTIATE_TEST_SUITE_P(Views, Lookat, ::testing::ValuesIn(lookatcases));

using Viewing = RecordingTest;

// polarview puts the eye at distance dist, inc degrees from the z axis and
// at azimuth azim from -y towards x, looking at the origin.
TEST_F(Viewing, PolarviewLooksAtTheOriginFromItsEyePoint) {
  struct {
    double dist, azim, inc, twist;
  } const views[] = {{5, 0, 0, 0}, {5, 90, 90, 0}, {8, 30, 60, 0}, {3, -120, 20, 45}, {2, 200, 135, -10}};
  for (const auto &v : views) {
    SCOPED_TRACE(testing::Message() << "polarview(" << v.dist << "," << v.azim << "," << v.inc << "," << v.twist << ")");
    Matrix ident;
    identmatrix(ident);
    loadmatrix(ident);
    polarview(v.dist, v.azim, v.inc, v.twist);
    const double a = v.azim * DEG, i = v.inc * DEG;
    const Point eye = {v.dist * std::sin(i) * std::sin(a), -v.dist * std::sin(i) * std::cos(a), v.dist * std::cos(i)};
    expectpoint(eyespace(eye), {0, 0, 0}, 1e-5 * v.dist);
    expectpoint(eyespace({0, 0, 0}), {0, 0, -v.dist}, 1e-5 * v.dist);
  }
}

// up needs no device, but every device start forgets it: after a restart
// the eye straight above the reference point, which an up vector (0, 1, 0)
// refuses, is viewed without one.
TEST(UpVector, NeedsNoDeviceAndIsForgottenAtTheNextStart) {
  voutput("/dev/null");
  vstart("hpgla4");
  vexit();
  up(0, 1, 0);
  voutput("/dev/null");
  vstart("hpgla4");
  lookat(0, 5, 0, 0, 0, 0, 0);
  expectpoint(eyespace({0, 0, 0}), {0, 0, -5}, 1e-6);
  vexit();
}

// A perspective on "hpgla4" (device = 3660 * (x/w + 1)): field of view 90,
// near plane at z = -1, far plane at z = -3. A line along the line of sight
// is cut to the piece between the planes; a polyline that leaves through the
// far plane is cut there; a segment from beyond the far plane to behind the
// eye comes back in through the far plane and ends at the near one; one
// wholly behind the eye is not drawn, not even mirrored.
class PerspectiveClip : public PlotterTest {};

TEST_F(PerspectiveClip, CutsAtTheNearAndFarPlanes) {
  start("hpgla4");
  perspective(90, 1, 1, 3);
  move(0.5, 0.25, 0);
  draw(0.5, 0.25, -5);  // enters at the near plane (w 1), leaves at the far one (w 3)
  move(-0.5, -0.5, -2);
  draw(0.5, -0.5, -2);  // inside, at w 2
  draw(0.5, -0.5, -6);  // leaves through the far plane
  draw(0.5, -0.5, 1);   // back in at the far plane, out at the near one
  move(0, 0, 1);
  draw(0.5, 0.5, 2);  // behind the eye
  EXPECT_EQ(body(), crlf("PU 5490 4575;\nPD 4270 3965;\n"
                         "PU 2745 2745;\nPD 4575 2745;\nPD 4270 3050;\nPD 5490 1830;\n"));
}

}  // namespace
