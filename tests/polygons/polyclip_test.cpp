// Polygon clipping, back faces and output. Filled polygons are recorded as
// they reach Dfill; identity matrices make world x, y the clip x, y, and the
// 400-unit device maps them to trunc(200 * x + 200.5).
#include <array>
#include <cmath>
#include <functional>
#include <random>

#include "tests/support/polytest.h"

using namespace kaltotest;

namespace {

using Points = std::vector<std::array<float, 2>>;

void drawpoly2(Points pts) {
  poly2(static_cast<int>(pts.size()), reinterpret_cast<float(*)[2]>(pts.data()));
}

struct ClipCase {
  const char *name;
  std::function<void()> setup;
  Points vertices;
  std::vector<DevPolygon> fills;
};

std::ostream &operator<<(std::ostream &os, const ClipCase &c) { return os << c.name; }

class Clipping : public PolygonTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, FillsTheVisiblePart) {
  fillmode(1);
  GetParam().setup();
  drawpoly2(GetParam().vertices);
  EXPECT_EQ(fills, GetParam().fills);
  EXPECT_TRUE(drawcalls.empty());
}

void nothing() {}

const ClipCase clipcases[] = {
    {"inside", nothing, {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}},
     {{{100, 100}, {300, 100}, {300, 300}, {100, 300}}}},
    // The vertex beyond x = 1 is replaced by the crossings of its two edges.
    {"crossingoneplane", nothing, {{0, 0}, {2, 0}, {0, 1}}, {{{200, 200}, {400, 200}, {400, 300}, {200, 400}}}},
    // The first vertex is outside: the crossing of the closing edge comes last.
    {"firstvertexoutside", nothing, {{2, 0}, {0, 1}, {0, 0}}, {{{400, 300}, {200, 400}, {200, 200}, {400, 200}}}},
    // The first vertex is beyond x = 1 and y = 1: the closing crossings of
    // both planes arrive after all the vertices, x = 1's before y = 1's.
    {"closingstagebystage", nothing, {{1.5, 1.5}, {-0.5, 0.5}, {0.5, -0.5}},
     {{{300, 400}, {100, 300}, {300, 100}, {400, 300}, {400, 400}}}},
    // On the plane is inside, and makes no crossing of its own.
    {"vertexonplane", nothing, {{0, 0}, {1, 0}, {2, 1}}, {{{200, 200}, {400, 200}, {400, 300}}}},
    {"touchingatavertex", nothing, {{1, 0}, {2, -1}, {2, 1}}, {}},
    {"edgeonplane", nothing, {{1, -0.5}, {2, 0}, {1, 0.5}}, {}},
    {"whollybeyond", nothing, {{2, 0}, {3, 0}, {3, 1}}, {}},
    {"enclosingtheview", nothing, {{-1000, -1000}, {1000, -1000}, {0, 1000}},
     {{{400, 0}, {400, 400}, {0, 400}, {0, 0}}}},
    {"clippingoff", [] { setclip(0); }, {{0, 0}, {2, 0}, {0, 1}}, {{{200, 200}, {600, 200}, {200, 400}}}},
    // Cut along the border of a quarter viewport (device 0..200).
    {"viewport", [] { viewport(-1, 0, -1, 0); }, {{0, 0}, {2, 0}, {0, 1}},
     {{{100, 100}, {200, 100}, {200, 150}, {100, 200}}}},
};

INSTANTIATE_TEST_SUITE_P(Table, Clipping, ::testing::ValuesIn(clipcases),
                         [](const auto &info) { return std::string(info.param.name); });

// A polygon beyond a plane that the polygon before it crossed: the stages
// were emptied, so closing them adds nothing.
TEST_F(Clipping, NoStrayVertexAfterAnEarlierCrossing) {
  fillmode(1);
  drawpoly2({{0, 0}, {2, 0}, {0, 1}});
  drawpoly2({{2, 0}, {3, 0}, {3, 1}});
  drawpoly2({{-0.5, -0.5}, {0.5, -0.5}, {0, 0.5}});
  EXPECT_EQ(fills, (std::vector<DevPolygon>{{{200, 200}, {400, 200}, {400, 300}, {200, 400}},
                                            {{100, 100}, {300, 100}, {200, 300}}}));
}

// Nothing visible is still an output polygon: only a back face reports 0.
TEST_F(Clipping, InvisiblePolygonIsReportedAsOutput) {
  for (int i = 0; i < 3; i++) {
    const Vector p = {3.0f + i, static_cast<float>(i % 2), 0, 1};
    copyvector(kalto::polyverts[i], p);
  }
  EXPECT_EQ(kalto::dopoly(3), 1);
  EXPECT_EQ(kalto::ndev, 0);
  EXPECT_TRUE(drawcalls.empty());
}

// A comb whose 128 teeth cross both x planes: every edge is cut twice, so the
// clipped polygon has twice as many vertices as the original, far more than
// 128 + 6, and all of them reach the device.
TEST_F(Clipping, ConcavePolygonCanDoubleItsVertices) {
  Points comb;
  for (int i = 0; i < 128; i++) comb.push_back({i % 2 == 0 ? -2.0f : 2.0f, -0.9f + i * (1.8f / 127)});
  fillmode(1);
  drawpoly2(comb);
  ASSERT_EQ(fills.size(), 1u);
  const DevPolygon &out = fills[0];
  ASSERT_EQ(out.size(), 256u);
  // Entering at x = -1, out to x = 1, back from x = 1, in again at x = -1.
  for (std::size_t i = 0; i < out.size(); i++) {
    EXPECT_EQ(out[i].first, (i % 4 == 0 || i % 4 == 3) ? 0 : 400) << i;
    EXPECT_GE(out[i].second, 0);
    EXPECT_LE(out[i].second, 400);
  }
}

// Random polygons of every size, from just outside the view to far beyond it:
// every vertex that reaches the device lies in the viewport, and no plane
// adds more than half its input.
TEST_F(Clipping, RandomPolygonsStayInsideTheViewport) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> count(1, kalto::MAXVERTS);
  std::uniform_real_distribution<float> near(-3.0f, 3.0f), exponent(-3.0f, 30.0f), sign(-1.0f, 1.0f);
  fillmode(1);
  for (int round = 0; round < 400; round++) {
    const bool far = round % 2 == 1;
    const int n = count(rng);
    float v[kalto::MAXVERTS][3];
    for (int i = 0; i < n; i++)
      for (float &c : v[i])
        c = far ? std::copysign(std::pow(10.0f, exponent(rng)), sign(rng)) : near(rng);
    fills.clear();
    poly(n, v);
    if (fills.empty()) continue;
    EXPECT_LE(static_cast<int>(fills[0].size()), kalto::clippedbound(n, kalto::NCLIPPLANES));
    if (far) continue;  // float error of the crossings grows with the coordinates
    for (const DevPoint &p : fills[0]) {
      ASSERT_TRUE(p.first >= 0 && p.first <= 400 && p.second >= 0 && p.second <= 400)
          << "round " << round << ": " << p.first << "," << p.second;
    }
  }
}

// Points without a device image, with clipping on and off.
TEST_F(Clipping, NonFiniteVerticesNeverReachTheDevice) {
  const float inf = INFINITY, nan = NAN;
  fillmode(1);
  drawpoly2({{-0.5, -0.5}, {0.5, -0.5}, {nan, 0.5}, {0.5, 0.5}, {-0.5, 0.5}});
  setclip(0);
  drawpoly2({{-0.5, -0.5}, {0.5, -0.5}, {inf, 0}, {0.5, 0.5}, {-0.5, 0.5}});
  const DevPolygon square = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
  EXPECT_EQ(fills, (std::vector<DevPolygon>{square, square}));
}

struct BackCase {
  const char *name;
  int clockwiseisback;
  bool clip;
  Points vertices;
  bool drawn;
};

std::ostream &operator<<(std::ostream &os, const BackCase &c) { return os << c.name; }

class BackFaces : public PolygonTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackFaces, RemovesTheWrongTurn) {
  fillmode(1);
  backfacemode(1);
  backfaceclockwise(GetParam().clockwiseisback);
  setclip(GetParam().clip);
  drawpoly2(GetParam().vertices);
  EXPECT_EQ(fills.size(), GetParam().drawn ? 1u : 0u);
}

const Points ccw = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
const Points cw = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}};
const Points collinear = {{-0.5, -0.5}, {0, -0.5}, {0.5, -0.5}, {0, 0.5}};
// Collinear at the start as given, counterclockwise at the start once the
// first two vertices (beyond x = 1) have been clipped away.
const Points turnsafterclipping = {{3, 0.5}, {2, 0.5}, {0, 0.5}, {0, -0.5}};
// Device vertices 59600 units apart: the turn overflows 32-bit arithmetic.
const Points huge = {{-149, -149}, {149, -149}, {149, 149}, {-149, 149}};

const BackCase backcases[] = {
    {"counterclockwise", 1, true, ccw, true},
    {"clockwise", 1, true, cw, false},
    {"counterclockwiseflipped", 0, true, ccw, false},
    {"clockwiseflipped", 0, true, cw, true},
    {"collinear", 1, true, collinear, false},
    {"collinearflipped", 0, true, collinear, true},
    {"firstthreeafterclipping", 1, true, turnsafterclipping, true},
    {"beyond32bits", 1, false, huge, true},
    {"beyond32bitsclockwise", 1, false, {huge[0], huge[3], huge[2], huge[1]}, false},
};

INSTANTIATE_TEST_SUITE_P(Table, BackFaces, ::testing::ValuesIn(backcases),
                         [](const auto &info) { return std::string(info.param.name); });

// A polygon left with fewer than three device vertices has no turn and counts
// as collinear: removed by default, so it is not hatched; kept when
// counterclockwise polygons are the back faces, and hatched (here the hatch
// generator's outline of a two-vertex polygon).
TEST_F(BackFaces, FewerThanThreeVerticesCountAsCollinear) {
  hatchmode(1);
  backfacemode(1);
  float segment[2][2] = {{0, 0}, {0.5, 0}};
  poly2(2, segment);
  EXPECT_TRUE(drawcalls.empty());
  backfaceclockwise(0);
  poly2(2, segment);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{line(200, 200, 300, 200), line(300, 200, 200, 200)}));
}

class PlotterPolygons : public PlotterTest {};

// The plotter outlines a filled polygon itself, with a move to its first
// vertex; the next line starts at the polygon's first vertex, where the
// closing stroke left the pen.
TEST_F(PlotterPolygons, FillIsAClosedOutline) {
  start("hpgla4");
  fillmode(1);
  float square[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  poly2(4, square);
  draw2(0, 0);
  EXPECT_EQ(body(), crlf("PU 1830 1830;\nPD 5490 1830;\nPD 5490 5490;\nPD 1830 5490;\nPD 1830 1830;\n"
                         "PD 3660 3660;\n"));
}

// An outlined polygon is drawn from its clipped vertices: the cut edge runs
// along the border of the view.
TEST_F(PlotterPolygons, OutlineShowsTheCutEdge) {
  start("hpgla4");
  float triangle[3][2] = {{0, 0}, {2, 0}, {0, 1}};
  poly2(3, triangle);
  EXPECT_EQ(body(), crlf("PU 3660 3660;\nPD 7320 3660;\nPD 7320 5490;\nPD 3660 7320;\nPD 3660 3660;\n"));
}

// A triangle of far clip points with w of both signs: exactly, nothing of it
// is in the view (the float sums once made it a strip along the right edge).
TEST_F(PolygonTest, FarPolygonOutsideTheViewFillsNothing) {
  fillmode(1);
  const Matrix rows = {{4e10, 5e10, -2e10, 1e10}, {7e10, -5e10, 8e10, 7e10}, {0, 2e10, -1e10, -9}, {}};
  loadmatrix(rows);
  float v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  poly(3, v);
  EXPECT_TRUE(fills.empty());
}

}  // namespace
