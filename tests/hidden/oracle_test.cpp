// The library's hidden-line removal against an independent z-buffer
// (tests/support/zbuffer.h) on meshes and intersecting polygons: every point
// sampled along a drawn piece must be visible in the z-buffer, and every point
// along a removed piece hidden, wherever the z-buffer is sure and not within
// a few device units of a cut.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "tests/hidden/hiddentest.h"
#include "tests/support/exactview.h"
#include "tests/support/zbuffer.h"

namespace kaltotest {
namespace {

using Face = std::vector<WorldPoint>;
using Line = std::pair<WorldPoint, WorldPoint>;

// A fixed pseudo-random sequence: uniform in [lo, hi).
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  double next(double lo, double hi) {
    state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
    return lo + (hi - lo) * static_cast<double>((state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
  }
  WorldPoint point(double r) { return {next(-r, r), next(-r, r), next(-r, r)}; }
};

std::vector<Line> randomlines(int n, double r, Random &rnd) {
  std::vector<Line> lines;
  for (int i = 0; i < n; i++) lines.emplace_back(rnd.point(r), rnd.point(r));
  return lines;
}

// A sphere of radius 1 from bands of latitude, each quad as two triangles
// turned the same way.
std::vector<Face> sphere(int bands, int sectors) {
  const auto at = [&](int b, int s) {
    const double th = M_PI * b / bands, ph = 2 * M_PI * s / sectors;
    return WorldPoint{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
  };
  std::vector<Face> faces;
  for (int b = 0; b < bands; b++)
    for (int s = 0; s < sectors; s++) {
      const WorldPoint p = at(b, s), q = at(b + 1, s), r = at(b + 1, s + 1), t = at(b, s + 1);
      if (b > 0) faces.push_back({p, q, t});
      if (b + 1 < bands) faces.push_back({q, r, t});
    }
  return faces;
}

// Triangles over [-2, 2]^2 with a rolling height.
std::vector<Face> terrain(int n) {
  const auto at = [&](int i, int k) {
    const double x = -2 + 4.0 * i / n, y = -2 + 4.0 * k / n;
    return WorldPoint{x, y, 0.5 * std::sin(1.7 * x) * std::cos(1.3 * y) + 0.2 * std::sin(3 * y)};
  };
  std::vector<Face> faces;
  for (int i = 0; i < n; i++)
    for (int k = 0; k < n; k++) {
      faces.push_back({at(i, k), at(i + 1, k), at(i + 1, k + 1)});
      faces.push_back({at(i, k), at(i + 1, k + 1), at(i, k + 1)});
    }
  return faces;
}

// Random triangles, none with an angle under 20 degrees: the edges of a
// needle lie too close together to tell which one a stroke belongs to.
std::vector<Face> soup(int n, Random &rnd) {
  const auto angle = [](const WorldPoint &p, const WorldPoint &q, const WorldPoint &r) {
    double dot = 0, lq = 0, lr = 0;
    for (int k = 0; k < 3; k++) {
      dot += (q[k] - p[k]) * (r[k] - p[k]);
      lq += (q[k] - p[k]) * (q[k] - p[k]);
      lr += (r[k] - p[k]) * (r[k] - p[k]);
    }
    return std::acos(dot / std::sqrt(lq * lr)) * 180 / M_PI;
  };
  std::vector<Face> faces;
  while (static_cast<int>(faces.size()) < n) {
    const WorldPoint a = rnd.point(1), b = rnd.point(1), c = rnd.point(1);
    if (std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)}) >= 20) faces.push_back({a, b, c});
  }
  return faces;
}

// A star of the largest polygon, 128 vertices, in a tilted plane, among
// random triangles that cross it.
std::vector<Face> star(Random &rnd) {
  Face f;
  for (int i = 0; i < 128; i++) {
    const double a = 2 * M_PI * i / 128, r = i % 2 ? 0.45 : 1.1;
    f.push_back({r * std::cos(a), r * std::sin(a), 0.3 * r * std::cos(a)});
  }
  std::vector<Face> faces = soup(8, rnd);
  faces.insert(faces.begin(), f);
  return faces;
}

struct OracleScene {
  const char *name;
  std::function<void()> view;
  std::vector<Face> faces;
  std::vector<Line> lines;
  int atleast;  // decided samples of each kind the scene must give
};
std::ostream &operator<<(std::ostream &os, const OracleScene &s) { return os << s.name; }

OracleScene withlines(OracleScene s, int n, double r, uint64_t seed) {
  Random rnd{seed};
  s.lines = randomlines(n, r, rnd);
  return s;
}

std::vector<OracleScene> scenes() {
  Random rnd{7};
  return {
      withlines({"Sphere", [] { perspective(40, 1, 1, 10), polarview(5, 30, 60, 0); }, sphere(12, 24), {}, 2000},
                40, 1.5, 11),
      withlines({"Terrain", [] { perspective(45, 1, 1, 20), polarview(7, 20, 70, 0); }, terrain(16), {}, 1000},
                40, 2.0, 13),
      withlines({"IntersectingTriangles", [] { perspective(50, 1, 1, 10), polarview(4, 40, 50, 0); },
                 soup(25, rnd), {}, 1000},
                25, 1.0, 17),
      withlines({"Star128", [] { perspective(50, 1, 1, 10), polarview(4, 20, 30, 0); }, star(rnd), {}, 1000},
                30, 1.2, 19),
  };
}

double segmentdistance(double px, double py, const Stroke &s) {
  return distancetosegment({px, py}, {double(s.x0), double(s.y0)}, {double(s.x1), double(s.y1)});
}

// Whether a stroke of the item's colour runs through the point in the item's
// direction (dx, dy): the other edges of a polygon meet it at its corners.
bool drawnat(const std::vector<Stroke> &drawn, double px, double py, double dx, double dy) {
  for (const Stroke &s : drawn) {
    if (segmentdistance(px, py, s) > 1.5) continue;
    const double ex = s.x1 - s.x0, ey = s.y1 - s.y0, el = std::hypot(ex, ey), dl = std::hypot(dx, dy);
    if (el < 3 || std::fabs(ex * dy - ey * dx) <= 0.1 * el * dl) return true;
  }
  return false;
}

struct Tally {
  int visible = 0, hidden = 0, wrong = 0;
  std::ostringstream examples;
};

// Samples every half unit along a - b; a sample counts where the z-buffer
// gives the same sure verdict over 2.5 units on either side of it, and where
// none of `others` (the polygon's other edges, in the picture) passes within
// 3 units, as then a stroke could be either's.
void check(const ZBuffer &z, const WorldPoint &a, const WorldPoint &b, const std::vector<Stroke> &others,
           const std::vector<Stroke> &drawn, Tally &t) {
  const Pictured pa = z.picture(a), pb = z.picture(b);
  const double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
  const int n = std::max(2, static_cast<int>(std::ceil(len / 0.5)));
  const auto at = [&](int k) {
    const double u = static_cast<double>(k) / n;
    return WorldPoint{a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])};
  };
  std::vector<ZBuffer::Seen> seen(n + 1);
  for (int k = 0; k <= n; k++) seen[k] = z.seen(at(k));
  const int reach = static_cast<int>(std::ceil(2.5 / (len / n)));
  for (int k = 0; k <= n; k++) {
    bool sure = seen[k] != ZBuffer::Seen::unsure;
    for (int j = std::max(0, k - reach); sure && j <= std::min(n, k + reach); j++) sure = seen[j] == seen[k];
    if (!sure) continue;
    const Pictured p = z.picture(at(k));
    bool apart = true;
    for (const Stroke &o : others) apart = apart && segmentdistance(p.x, p.y, o) >= 3;
    if (!apart) continue;
    const bool shown = drawnat(drawn, p.x, p.y, pb.x - pa.x, pb.y - pa.y);
    const bool visible = seen[k] == ZBuffer::Seen::visible;
    (visible ? t.visible : t.hidden)++;
    if (shown != visible) {
      if (t.wrong++ < 10)
        t.examples << (visible ? "visible but not drawn" : "hidden but drawn") << " at (" << p.x << ", " << p.y
                   << ")\n";
    }
  }
}

class Oracle : public HiddenTest, public ::testing::WithParamInterface<OracleScene> {
 protected:
  // Draws the scene with each face and line in a colour of its own and
  // returns the z-buffer of the same scene.
  ZBuffer drawscene(bool filled) {
    const OracleScene &s = GetParam();
    s.view();
    Matrix m;
    getmatrix(m);
    fillmode(filled ? 1 : 0);
    hiddenlines(1);
    int c = 1;
    for (const Face &f : s.faces) {
      color(c++);
      Polygon3 p;
      for (const WorldPoint &w : f) p.push_back({float(w[0]), float(w[1]), float(w[2])});
      drawpolygon(p);
    }
    for (const Line &l : s.lines) {
      color(c++);
      drawline({float(l.first[0]), float(l.first[1]), float(l.first[2])},
               {float(l.second[0]), float(l.second[1]), float(l.second[2])});
    }
    hiddenlines(0);
    // The z-buffer takes the vertices as the library stored them.
    ZBuffer z(m, 500, 500, 500, 500, SIZE, 2.0);
    for (const Face &f : s.faces) {
      Face stored;
      for (const WorldPoint &w : f) stored.push_back({float(w[0]), float(w[1]), float(w[2])});
      z.add(stored);
    }
    z.render();
    return z;
  }
};

TEST_P(Oracle, DrawnPiecesAreVisibleAndRemovedOnesHidden) {
  const OracleScene &s = GetParam();
  const ZBuffer z = drawscene(false);
  std::map<int, std::vector<Stroke>> bycolor;
  for (const Stroke &st : strokes) bycolor[st.color].push_back(st);
  const auto stored = [](const WorldPoint &w) { return WorldPoint{float(w[0]), float(w[1]), float(w[2])}; };
  Tally t;
  int c = 1;
  for (const Face &f : s.faces) {
    const std::size_t n = f.size();
    for (std::size_t i = 0; i < n; i++) {
      std::vector<Stroke> others;
      for (std::size_t k = 0; k < n; k++) {
        if (k == i) continue;
        const Pictured u = z.picture(stored(f[k])), v = z.picture(stored(f[(k + 1) % n]));
        others.push_back(Stroke{0, int(std::lround(u.x)), int(std::lround(u.y)), int(std::lround(v.x)), int(std::lround(v.y))});
      }
      check(z, stored(f[i]), stored(f[(i + 1) % n]), others, bycolor[c], t);
    }
    c++;
  }
  for (const Line &l : s.lines) check(z, stored(l.first), stored(l.second), {}, bycolor[c++], t);
  EXPECT_EQ(t.wrong, 0) << t.examples.str();
  EXPECT_GE(t.visible, s.atleast);
  EXPECT_GE(t.hidden, s.atleast);
}

// Filled, every face in its own colour: painting the fills the library drew
// gives each place the colour of the face the z-buffer has in front there.
TEST_P(Oracle, FillsShowTheFrontFace) {
  const OracleScene &s = GetParam();
  const ZBuffer z = drawscene(true);
  const int faces = static_cast<int>(s.faces.size());
  int agree = 0, wrong = 0;
  std::ostringstream examples;
  for (int y = 1; y < SIZE; y += 3)
    for (int x = 1; x < SIZE; x += 3) {
      const int front = z.frontat(x + 0.5, y + 0.5);
      if (front == -2) continue;
      // The last fill over the point's centre, nonzero winding.
      int painted = -1;
      for (const FillCall &f : fillcalls) {
        int w = 0;
        const std::size_t n = f.points.size();
        for (std::size_t i = 0; i < n; i++) {
          const auto &a = f.points[i], &b = f.points[(i + 1) % n];
          const double side = double(b.first - a.first) * (y + 0.5 - a.second) - double(b.second - a.second) * (x + 0.5 - a.first);
          if (a.second <= y + 0.5 && b.second > y + 0.5 && side > 0) w++;
          if (a.second > y + 0.5 && b.second <= y + 0.5 && side < 0) w--;
        }
        if (w != 0 && f.color <= faces) painted = f.color - 1;
      }
      if (painted == front) {
        agree++;
      } else if (wrong++ < 10) {
        examples << "at (" << x << ", " << y << ") face " << front << " in front, " << painted << " painted\n";
      }
    }
  EXPECT_EQ(wrong, 0) << examples.str();
  EXPECT_GE(agree, 5000);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Oracle, ::testing::ValuesIn(scenes()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltotest
