// Clipping on exact plotter bytes: "hpgla4" with identity matrices, so world
// coordinates are clip coordinates and device = 3660 * (x + 1), rounded.
#include <array>
#include <functional>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct ClipCase {
  const char *name;
  std::function<void()> drawing;
  std::string stream;  // between the start and the closing sequence
  int cpdevvalid;      // after the drawing
};

std::ostream &operator<<(std::ostream &os, const ClipCase &c) { return os << c.name; }

class Clipping : public PlotterTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, WritesOnlyTheVisiblePieces) {
  start("hpgla4");
  GetParam().drawing();
  EXPECT_EQ(position().onpen, GetParam().cpdevvalid);
  EXPECT_EQ(body(), crlf(GetParam().stream));
}

void line(double x0, double y0, double x1, double y1) {
  move2(x0, y0);
  draw2(x1, y1);
}

// The segment between two clip points given as they are: the matrix's first
// two rows are the points, and world (1, 0, 0) and (0, 1, 0) select them.
void clipsegment(std::array<float, 4> from, std::array<float, 4> to) {
  const Matrix rows = {{from[0], from[1], from[2], from[3]}, {to[0], to[1], to[2], to[3]}, {}, {}};
  loadmatrix(rows);
  move(1, 0, 0);
  draw(0, 1, 0);
}

const ClipCase cases[] = {
    {"inside", [] { line(-0.5, -0.5, 0.5, 0.5); }, "PU 1830 1830;\nPD 5490 5490;\n", 1},
    {"leaving", [] { line(0, 0, 2, 0); }, "PU 3660 3660;\nPD 7320 3660;\n", 0},
    {"entering", [] { line(-2, 0, 0, 0); }, "PU 0 3660;\nPD 3660 3660;\n", 1},
    {"bothbeyondoneplane", [] { line(2, 0, 3, 1); }, "", 0},
    {"pastacorner", [] { line(0.5, 1.5, 1.5, 0.5 + 0.25); }, "", 0},
    {"touchingacorner", [] { line(0.5, 1.5, 1.5, 0.5); }, "PU 7320 7320;\nPD 7320 7320;\n", 0},
    {"endingonaplane",
     [] {
       line(0, 0, 1, 0);
       draw2(1, 1);
     },
     "PU 3660 3660;\nPD 7320 3660;\nPD 7320 7320;\n", 1},
    {"beyondthenearplane", [] { move(0, 0, -2); draw(0, 0, 2); }, "PU 3660 3660;\nPD 3660 3660;\n", 0},
    {"leavingandcomingback",
     [] {
       line(0, 0, 2, 0);
       draw2(2, 0.5);
       draw2(0, 0.5);
       draw2(0, 0);
     },
     "PU 3660 3660;\nPD 7320 3660;\nPU 7320 5490;\nPD 3660 5490;\nPD 3660 3660;\n", 1},
    {"clippingoff",
     [] {
       setclip(0);
       line(0, 0, 2, 0);
     },
     "PU 3660 3660;\nPD 10980 3660;\n", 0},
    // Far ends, w changing sign along the way: the float parameters leave
    // the crossings to their rounding. Nothing of this one is visible (the
    // float sums once made it a line across the whole view); the next one
    // passes close to the volume's apex, and its visible piece is exact.
    {"farendsmissingtheview", [] { clipsegment({-4e9, -6e9, -2e9, -2}, {6e9, 9e9, 3e9, 9}); }, "", 0},
    {"farendspassingtheapex",
     [] {
       clipsegment({-9.73428654e+10f, -1.4522368e+10f, 2.6354348e+10f, 1.91584666e+10f},
                   {2.87957221e+11f, 4.29597041e+10f, -7.79607736e+10f, -5.6674091e+10f});
     },
     "PU 0 2758;\nPD 6456 3567;\n", 0},
    {"viewportcut",
     [] {
       viewport(-1, 0, -1, 0);
       line(-0.5, -0.5, 3, -0.5);
     },
     "PU 915 915;\nPD 3660 915;\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, Clipping, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Clip coordinates are homogeneous: a segment is cut before the division, so
// a piece with w of either sign that crosses the volume still lands inside.
TEST_F(Clipping, CutsInHomogeneousCoordinates) {
  start("hpgla4");
  const Matrix wfromz = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};  // w = z
  loadmatrix(wfromz);
  move(0.5, 0, 1);   // clip (0.5, 0, 0, 1): inside
  draw(0.5, 0, -1);  // clip (0.5, 0, 0, -1): beyond; cut where w = x
  EXPECT_EQ(body(), crlf("PU 5490 3660;\nPD 7320 3660;\n"));
}

// Under this perspective the segment's far ends lie on either side of the
// eye and its clip points miss the view volume, though the float parameters
// put their crossings on opposite planes, a whole width apart.
TEST_F(Clipping, FarEndsBehindTheEyeDrawNothing) {
  start("dxy");
  window(-0.66, -0.26, -0.2, 1.19, 1.57, 9.93);
  up(-0.25, 1, -0.17);
  lookat(-3.392, 0.596, -3.125, 0.05, 0.48, 0.11, 0);
  rotate(180, 'Y');
  move2(-2.63e10, -2.786);
  draw2(7.78e10, -2.786);
  EXPECT_EQ(body(), "");
}

}  // namespace
