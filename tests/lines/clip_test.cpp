// Clipping on exact plotter bytes: "hpgla4" with identity matrices, so world
// coordinates are clip coordinates and device = 3660 * (x + 1), rounded.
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

}  // namespace
