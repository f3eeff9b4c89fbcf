// Segments and polygons with far ends, under random projections and views:
// whatever the clippers draw lies in the exactly visible part of what was
// drawn, found by clipping the same float clip points in rational
// arithmetic. Far ends are where the float sums fail: a crossing computed
// from ends 1e10 away, or near the volume's apex where w changes sign, can
// land anywhere, and the clippers must then draw only what is visible.
#include <cmath>
#include <random>
#include <sstream>

#include "polygons/polygon.h"
#include "tests/support/exactview.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

std::string text(const ClipPoint &p) {
  std::ostringstream s;
  s << "(" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ")";
  return s.str();
}

// Rounding puts each drawn end within half a unit of its real position, and
// the clippers keep float ends within one unit of the exact ones.
constexpr double TOLERANCE = 1.5 + 1e-6;

struct DrawnSegment {
  int x0, y0, x1, y1;
};
std::vector<DrawnSegment> segments;
std::vector<std::vector<RealPoint>> filled;

int recordsegment(int x, int y) {
  segments.push_back({position().penx, position().peny, x, y});
  return 0;
}
int recordfill(int n, const int16_t *xs, const int16_t *ys) {
  std::vector<RealPoint> p;
  for (int i = 0; i < n; i++) p.push_back({double(xs[i]), double(ys[i])});
  filled.push_back(p);
  return 0;
}

// The A1 plotter, its largest device: 10680 units across half the view, so
// a float crossing's error shows in device units.
class FarClipping : public ::testing::Test {
 protected:
  void SetUp() override {
    voutput("/dev/null");
    vstart("hpgla1");
    driver().Ddraw = recordsegment;
    driver().Dfill = recordfill;
  }
  void TearDown() override { vexit(); }

  // A random projection and view, loaded afresh.
  void randomview() {
    std::uniform_real_distribution<double> u(0, 1);
    auto in = [&](double lo, double hi) { return lo + (hi - lo) * u(rng); };
    const double n = in(0.05, 3), f = n + in(0.1, 40);
    switch (rng() % 4) {
      case 0:
        perspective(in(5, 175), in(0.2, 4), n, f);
        break;
      case 1:
        window(in(-2, 0), in(0.1, 2), in(-2, 0), in(0.1, 2), n, f);
        break;
      case 2:
        ortho(in(-5, 0), in(0.1, 5), in(-5, 0), in(0.1, 5), in(-5, 5), in(6, 20));
        break;
      default:
        ortho2(in(-5, 0), in(0.1, 5), in(-5, 0), in(0.1, 5));
        break;
    }
    if (rng() % 2) up(in(-1, 1), 1, in(-1, 1));
    lookat(in(-5, 5), in(-5, 5), in(-5, 5), in(-1, 1), in(-1, 1), in(-1, 1), in(0, 360));
  }

  // A coordinate near the view or up to 1e30 away from it.
  double coordinate() {
    std::uniform_real_distribution<double> u(0, 1);
    const double scale = std::pow(10.0, -1 + u(rng) * (rng() % 2 ? 31 : 4));
    return (rng() % 2 ? 1 : -1) * scale * u(rng);
  }

  // A clip point given as it is: small integers times a power of ten up to
  // 1e10, w often small, so that segments and polygons pass near the
  // volume's apex and the float crossings lose their places.
  ClipPoint rawclippoint() {
    std::uniform_int_distribution<int> digit(-9, 9);
    const float scale = std::pow(10.0f, float(rng() % 11));
    ClipPoint c;
    for (int k = 0; k < 4; k++) c[k] = float(digit(rng)) * (k == 3 && rng() % 2 ? 1.0f : scale);
    return c;
  }

  // Draws through a matrix whose first three rows are the given clip points,
  // selected by the world points (1, 0, 0), (0, 1, 0) and (0, 0, 1).
  static void loadrows(const ClipPoint *p, int n) {
    Matrix rows = {};
    for (int r = 0; r < n; r++)
      for (int k = 0; k < 4; k++) rows[r][k] = p[r][k];
    loadmatrix(rows);
  }

  ClipPoint clippoint(double x, double y, double z) {
    Matrix m;
    getmatrix(m);
    const Vector world = {float(x), float(y), float(z), 1};
    ClipPoint c;
    multvector(c.data(), world, m);
    return c;
  }

  std::mt19937 rng{20261213};
};

TEST_F(FarClipping, SegmentsDrawOnlyTheExactlyVisiblePiece) {
  int drawnfar = 0;
  for (int i = 0; i < 40000; i++) {
    randomview();
    const double x0 = coordinate(), y0 = coordinate(), z0 = coordinate();
    const double x1 = coordinate(), y1 = coordinate(), z1 = coordinate();
    segments.clear();
    move(x0, y0, z0);
    draw(x1, y1, z1);
    const auto exact = exactvisiblesegment(clippoint(x0, y0, z0), clippoint(x1, y1, z1));
    if (!exact) {
      ASSERT_TRUE(segments.empty()) << "case " << i << ": drew where nothing is visible";
      continue;
    }
    for (const DrawnSegment &s : segments) {
      for (RealPoint p : {RealPoint{double(s.x0), double(s.y0)}, RealPoint{double(s.x1), double(s.y1)}})
        ASSERT_LE(distancetosegment(p, exact->first, exact->second), TOLERANCE)
            << "case " << i << ": (" << p.x << ", " << p.y << ") from (" << exact->first.x << ", "
            << exact->first.y << ")-(" << exact->second.x << ", " << exact->second.y << ")";
    }
    drawnfar += !segments.empty() && std::fmax(std::fabs(x0), std::fabs(x1)) > 1e6;
  }
  EXPECT_GT(drawnfar, 100);  // the table reached what it is about
}

TEST_F(FarClipping, SegmentsBetweenRawClipPointsDrawOnlyTheExactlyVisiblePiece) {
  int drawn = 0;
  for (int i = 0; i < 100000; i++) {
    const ClipPoint ends[2] = {rawclippoint(), rawclippoint()};
    loadrows(ends, 2);
    segments.clear();
    move(1, 0, 0);
    draw(0, 1, 0);
    const auto exact = exactvisiblesegment(ends[0], ends[1]);
    if (!exact) {
      ASSERT_TRUE(segments.empty()) << "case " << i << ": drew where nothing is visible";
      continue;
    }
    for (const DrawnSegment &s : segments)
      for (RealPoint p : {RealPoint{double(s.x0), double(s.y0)}, RealPoint{double(s.x1), double(s.y1)}})
        ASSERT_LE(distancetosegment(p, exact->first, exact->second), TOLERANCE)
            << "case " << i << ": " << text(ends[0]) << " to " << text(ends[1]) << " drew (" << p.x << ", " << p.y << ")";
    drawn += !segments.empty();
  }
  EXPECT_GT(drawn, 1000);
}

TEST_F(FarClipping, PolygonsFillOnlyTheExactlyVisiblePart) {
  fillmode(1);
  int filledfar = 0;
  for (int i = 0; i < 10000; i++) {
    randomview();
    const int n = 3 + int(rng() % 6);
    float v[8][3];
    std::vector<ClipPoint> clip;
    double farthest = 0;
    for (int k = 0; k < n; k++) {
      for (float &c : v[k]) {
        c = float(coordinate());
        farthest = std::fmax(farthest, std::fabs(c));
      }
      clip.push_back(clippoint(v[k][0], v[k][1], v[k][2]));
    }
    filled.clear();
    poly(n, v);
    const std::vector<RealPoint> exact = exactvisiblepolygon(clip);
    if (exact.empty()) {
      ASSERT_TRUE(filled.empty()) << "case " << i << ": filled where nothing is visible";
      continue;
    }
    for (const auto &fill : filled)
      for (RealPoint p : fill)
        ASSERT_LE(distancetoregion(p, exact), TOLERANCE) << "case " << i << ": vertex (" << p.x << ", " << p.y << ")";
    filledfar += !filled.empty() && farthest > 1e6;
  }
  EXPECT_GT(filledfar, 100);
}

TEST_F(FarClipping, PolygonsOfRawClipPointsFillOnlyTheExactlyVisiblePart) {
  fillmode(1);
  int drawn = 0;
  for (int i = 0; i < 100000; i++) {
    const ClipPoint corners[3] = {rawclippoint(), rawclippoint(), rawclippoint()};
    loadrows(corners, 3);
    float v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    filled.clear();
    poly(3, v);
    const std::vector<RealPoint> exact = exactvisiblepolygon({corners[0], corners[1], corners[2]});
    if (exact.empty()) {
      ASSERT_TRUE(filled.empty()) << "case " << i << ": filled where nothing is visible";
      continue;
    }
    for (const auto &fill : filled)
      for (RealPoint p : fill)
        ASSERT_LE(distancetoregion(p, exact), TOLERANCE)
            << "case " << i << ": " << text(corners[0]) << ", " << text(corners[1]) << ", " << text(corners[2]) << " filled (" << p.x
            << ", " << p.y << ")";
    drawn += !filled.empty();
  }
  EXPECT_GT(drawn, 1000);
}

}  // namespace
