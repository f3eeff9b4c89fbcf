// Scenes whose visible pieces are known exactly: each case draws polygons
// and probe lines in colours of their own, and the strokes of each probed
// colour must be the expected pieces, every end within one device unit.
#include <cmath>
#include <functional>
#include <map>

#include "hidden/geometry.h"
#include "tests/hidden/hiddentest.h"

namespace kaltotest {
namespace {

// Device position of x under identity matrices on the 1000-unit square.
int dev(double x) { return static_cast<int>(500.0 * x + 500.5); }

Polygon3 square(double x0, double x1, double y0, double y1, double z) {
  return {{float(x0), float(y0), float(z)}, {float(x1), float(y0), float(z)}, {float(x1), float(y1), float(z)},
          {float(x0), float(y1), float(z)}};
}

struct CutCase {
  const char *name;
  std::function<void()> scene;
  std::map<int, std::vector<Stroke>> expected;  // colour -> its strokes
};
std::ostream &operator<<(std::ostream &os, const CutCase &c) { return os << c.name; }

Stroke piece(int c, int x0, int y0, int x1, int y1) { return Stroke{c, x0, y0, x1, y1}; }

// The cube [-0.5, 0.5]^2 x [-5.5, -4.5] as six faces, seen head-on from the
// origin: only the face at z = -4.5 shows.
void cube() {
  const float a = -0.5f, b = 0.5f, n = -4.5f, f = -5.5f;
  const Polygon3 faces[] = {{{a, a, n}, {b, a, n}, {b, b, n}, {a, b, n}}, {{a, a, f}, {a, b, f}, {b, b, f}, {b, a, f}},
                            {{a, a, n}, {a, b, n}, {a, b, f}, {a, a, f}}, {{b, a, n}, {b, a, f}, {b, b, f}, {b, b, n}},
                            {{a, a, n}, {a, a, f}, {b, a, f}, {b, a, n}}, {{a, b, n}, {b, b, n}, {b, b, f}, {a, b, f}}};
  for (const Polygon3 &face : faces) drawpolygon(face);
}

const double depthtol = kalto::DEPTHTOL, edgetol = kalto::EDGETOL / 500.0;  // the latter in world units

const CutCase cutcases[] = {
    {"SquareInFrontOfLine",
     [] {
       drawpolygon(square(-0.2, 0.3, -0.5, 0.5, 0.0));
       color(2);
       drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
     },
     {{2, {piece(2, dev(-0.8), 500, dev(-0.2), 500), piece(2, dev(0.3), 500, dev(0.8), 500)}}}},
    {"LineInFrontOfSquare",
     [] {
       drawpolygon(square(-0.2, 0.3, -0.5, 0.5, 0.0));
       color(2);
       drawline({-0.8f, 0, -0.5f}, {0.8f, 0, -0.5f});
     },
     {{2, {piece(2, dev(-0.8), 500, dev(0.8), 500)}}}},
    {"OverlappingSquares",
     [] {
       color(2);
       drawpolygon(square(-0.6, 0.2, -0.6, 0.2, 0.5));
       color(1);
       drawpolygon(square(-0.2, 0.6, -0.2, 0.6, 0.0));
     },
     {{2,
       {piece(2, 200, 200, 600, 200), piece(2, 600, 200, 600, 400), piece(2, 400, 600, 200, 600),
        piece(2, 200, 600, 200, 200)}},
      {1,
       {piece(1, 400, 400, 800, 400), piece(1, 800, 400, 800, 800), piece(1, 800, 800, 400, 800),
        piece(1, 400, 800, 400, 400)}}}},
    {"CubeInFrontOfPlane",
     [] {
       perspective(90, 1, 1, 20);
       color(3);
       drawpolygon(square(-3, 3, -3, 3, -8));
       color(2);
       drawline({-3, 0, -8}, {3, 0, -8});  // on the plane, behind the cube
       color(1);
       cube();
     },
     {{2, {piece(2, 313, 500, 444, 500), piece(2, 556, 500, 688, 500)}},
      // The front face, and each side face's edge along it; nothing else.
      {1,
       {piece(1, 444, 444, 556, 444), piece(1, 556, 444, 556, 556), piece(1, 556, 556, 444, 556),
        piece(1, 444, 556, 444, 444), piece(1, 444, 444, 444, 556), piece(1, 556, 556, 556, 444),
        piece(1, 556, 444, 444, 444), piece(1, 444, 556, 556, 556)}}}},
    {"IntersectingPolygons",
     [] {
       drawpolygon({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}});
       color(2);
       // In the plane z = x: it passes through the triangle at x = 0.
       drawpolygon({{-0.6f, -0.2f, -0.6f}, {0.6f, -0.2f, 0.6f}, {0.6f, 0.2f, 0.6f}, {-0.6f, 0.2f, -0.6f}});
     },
     {{1,
       {piece(1, 250, 250, 750, 250), piece(1, 750, 250, 500, 750), piece(1, 500, 750, dev(-0.15), 600),
        piece(1, dev(-0.35), 400, 250, 250)}},
      {2,
       {piece(2, 200, 400, 500, 400), piece(2, dev(0.35), 400, 800, 400), piece(2, 800, 400, 800, 600),
        piece(2, 800, 600, dev(0.15), 600), piece(2, 500, 600, 200, 600), piece(2, 200, 600, 200, 400)}}}},
    {"LineOnSurface",
     [] {
       drawpolygon(square(-0.5, 0.5, -0.5, 0.5, 0.0));
       color(2);
       drawline({-0.4f, -0.3f, 0}, {0.4f, 0.3f, 0});
       color(3);
       drawline({-0.4f, 0.3f, float(depthtol / 2)}, {0.4f, -0.3f, float(depthtol / 2)});
       color(4);
       drawline({-0.4f, 0.1f, float(depthtol * 2)}, {0.4f, 0.1f, float(depthtol * 2)});
     },
     {{2, {piece(2, 300, 350, 700, 650)}}, {3, {piece(3, 300, 650, 700, 350)}}, {4, {}}}},
    {"LineAlongEdge",
     [] {
       drawpolygon(square(-0.5, 0.5, -0.5, 0.5, 0.0));
       color(2);
       drawline({-0.8f, 0.5f, 0.3f}, {0.8f, 0.5f, 0.3f});
       color(3);
       drawline({-0.8f, float(0.5 - edgetol / 2), 0.3f}, {0.8f, float(0.5 - edgetol / 2), 0.3f});
       color(4);
       drawline({-0.8f, float(0.5 - edgetol * 2), 0.3f}, {0.8f, float(0.5 - edgetol * 2), 0.3f});
     },
     {{2, {piece(2, 100, 750, 900, 750)}},
      {3, {piece(3, 100, 750, 900, 750)}},
      {4, {piece(4, 100, 749, 250, 749), piece(4, 750, 749, 900, 749)}}}},
    {"NonPlanarQuadHidesAsTwoTriangles",
     [] {
       // One corner raised: it hides as (v0, v1, v2) and (v0, v2, v3). Over
       // the second, in the plane z = 0.4 (x + 0.5), the line is in front
       // from x = -0.125 on.
       drawpolygon({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0.4f}, {-0.5f, 0.5f, 0}});
       color(2);
       drawline({-0.8f, 0.3f, 0.15f}, {0.8f, 0.3f, 0.15f});
     },
     {{2, {piece(2, 100, 650, 250, 650), piece(2, dev(-0.125), 650, 900, 650)}}}},
    {"BackFaceHidesUndrawn",
     [] {
       backfacemode(1);
       drawpolygon({{-0.2f, -0.5f, 0}, {-0.2f, 0.5f, 0}, {0.3f, 0.5f, 0}, {0.3f, -0.5f, 0}});  // clockwise
       color(2);
       drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
     },
     {{1, {}}, {2, {piece(2, dev(-0.8), 500, dev(-0.2), 500), piece(2, dev(0.3), 500, dev(0.8), 500)}}}},
    {"OutlinedRectHides",
     [] {
       rect(-0.2, -0.5, 0.3, 0.5);
       color(2);
       drawline({-0.8f, 0, 0.5f}, {0.8f, 0, 0.5f});
     },
     {{1, {piece(1, 400, 250, 650, 250), piece(1, 650, 250, 650, 750), piece(1, 650, 750, 400, 750),
           piece(1, 400, 750, 400, 250)}},
      {2, {piece(2, dev(-0.8), 500, dev(-0.2), 500), piece(2, dev(0.3), 500, dev(0.8), 500)}}}},
    {"PolygonEdgeOn",
     [] {
       drawpolygon({{0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}});
       color(2);
       drawline({-0.8f, 0, 0.8f}, {0.8f, 0, 0.8f});
     },
     {{2, {piece(2, 100, 500, 900, 500)}}}},
    {"CrossingTheNearPlane",
     [] {
       perspective(90, 1, 1, 20);
       // A floor from behind the eye to z = -6: only its part beyond the
       // near plane hides. Another lies wholly before the near plane.
       drawpolygon({{-2, -0.5f, 1}, {2, -0.5f, 1}, {2, -0.5f, -6}, {-2, -0.5f, -6}});
       color(4);
       drawpolygon({{-2, -0.5f, -0.2f}, {2, -0.5f, -0.2f}, {2, -0.5f, -0.9f}, {-2, -0.5f, -0.9f}});
       // Under the floors, from behind the eye (w < 0) to the far plane.
       color(2);
       drawline({0, -1, 1}, {0, -1, -20});
       color(3);
       drawline({0.2f, -1, -1.2f}, {0.2f, -1, -1.9f});
     },
     {{2, {piece(2, 500, 0, 500, 250), piece(2, 500, 458, 500, 475)}}, {3, {piece(3, 583, 83, 553, 237)}}}},
};

class Cuts : public HiddenTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(Cuts, EveryPieceEndsWithinOneUnitOfTheExactCut) {
  hiddenlines(1);
  GetParam().scene();
  hiddenlines(0);
  for (const auto &[c, want] : GetParam().expected) {
    const std::vector<Stroke> got = ofcolor(c);
    ASSERT_EQ(got.size(), want.size()) << "colour " << c << ": " << ::testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); i++) {
      EXPECT_NEAR(got[i].x0, want[i].x0, 1) << got[i] << " for " << want[i];
      EXPECT_NEAR(got[i].y0, want[i].y0, 1) << got[i] << " for " << want[i];
      EXPECT_NEAR(got[i].x1, want[i].x1, 1) << got[i] << " for " << want[i];
      EXPECT_NEAR(got[i].y1, want[i].y1, 1) << got[i] << " for " << want[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Cuts, ::testing::ValuesIn(cutcases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltotest
