// Modelling transforms, projections and viewing, read back through getmatrix.
#include <cmath>
#include <functional>
#include <sstream>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

constexpr double DEG = 0.017453292519943278;  // the library's degrees-to-radians factor

void expectmatrix(const Matrix got, const Matrix want, float tolerance) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_NEAR(got[r][c], want[r][c], tolerance) << "element (" << r << "," << c << ")";
}

struct MatrixCase {
  const char *name;
  std::function<void()> calls;  // on a freshly started device: identity matrix, no up vector
  Matrix expected;
};

std::ostream &operator<<(std::ostream &os, const MatrixCase &c) { return os << c.name; }

class Matrices : public RecordingTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(Matrices, GetmatrixReturnsTheExpectedMatrix) {
  GetParam().calls();
  Matrix got;
  getmatrix(got);
  // Rotations by multiples of 90 degrees leave cosines of about 1e-16 where
  // the exact matrix has 0.
  expectmatrix(got, GetParam().expected, 1e-6f);
}

const float C30 = 0.8660254f;  // cos 30
const float COT100 = -0.17632698f;  // cot 100: a field of view of 200 degrees

const MatrixCase matrixcases[] = {
    // Modelling transforms. Rows 0..2 are the images of the axes, row 3 the
    // translation.
    {"translate", [] { translate(1, 2, 3); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}},
    {"translatetwice",
     [] {
       translate(1, 2, 3);
       translate(1, 0, 0);
     },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 2, 3, 1}}},
    {"rotatez90", [] { rotate(90, 'z'); }, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    // The translation given last acts first and is then turned: x becomes y.
    {"translateafterrotate",
     [] {
       rotate(90, 'z');
       translate(1, 0, 0);
     },
     {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}}},
    {"rotateaftertranslate",
     [] {
       translate(1, 0, 0);
       rotate(90, 'z');
     },
     {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}}},
    {"rotatex", [] { rotate(30, 'x'); }, {{1, 0, 0, 0}, {0, C30, 0.5f, 0}, {0, -0.5f, C30, 0}, {0, 0, 0, 1}}},
    {"rotateX", [] { rotate(30, 'X'); }, {{1, 0, 0, 0}, {0, C30, 0.5f, 0}, {0, -0.5f, C30, 0}, {0, 0, 0, 1}}},
    {"rotatey", [] { rotate(30, 'y'); }, {{C30, 0, -0.5f, 0}, {0, 1, 0, 0}, {0.5f, 0, C30, 0}, {0, 0, 0, 1}}},
    {"rotateY", [] { rotate(30, 'Y'); }, {{C30, 0, -0.5f, 0}, {0, 1, 0, 0}, {0.5f, 0, C30, 0}, {0, 0, 0, 1}}},
    {"rotatez", [] { rotate(30, 'z'); }, {{C30, 0.5f, 0, 0}, {-0.5f, C30, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    {"rotateZ", [] { rotate(30, 'Z'); }, {{C30, 0.5f, 0, 0}, {-0.5f, C30, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    // The axis is a character: bits above the low 8 are dropped.
    {"rotateaxislowbyte", [] { rotate(30, 'x' + 256); },
     {{1, 0, 0, 0}, {0, C30, 0.5f, 0}, {0, -0.5f, C30, 0}, {0, 0, 0, 1}}},

    // Projections.
    {"ortho2unit", [] { ortho2(-1, 1, -1, 1); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}},
    {"ortho2", [] { ortho2(0, 10, 0, 10); }, {{0.2f, 0, 0, 0}, {0, 0.2f, 0, 0}, {0, 0, -1, 0}, {-1, -1, 0, 1}}},
    {"ortho", [] { ortho(0, 4, -1, 1, -1, 3); }, {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -0.5f, 0}, {-1, 0, -0.5f, 1}}},
    {"perspective", [] { perspective(90, 1, 1, 3); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -1}, {0, 0, -3, 0}}},
    {"perspectiveaspect", [] { perspective(90, 2, 1, 3); },
     {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -1}, {0, 0, -3, 0}}},
    {"perspective200", [] { perspective(200, 1, 1, 3); },
     {{COT100, 0, 0, 0}, {0, COT100, 0, 0}, {0, 0, -2, -1}, {0, 0, -3, 0}}},
    {"windowlikeperspective", [] { window(-1, 1, -1, 1, 1, 3); },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -1}, {0, 0, -3, 0}}},
    // Off centre: x and y are sheared with the depth (row 2).
    {"windowoffcentre", [] { window(0, 2, -1, 3, 1, 5); },
     {{1, 0, 0, 0}, {0, 0.5f, 0, 0}, {1, 0.5f, -1.5f, -1}, {0, 0, -2.5f, 0}}},
    {"projectiondiscardswhatcamebefore",
     [] {
       translate(1, 2, 3);
       rotate(30, 'y');
       ortho2(-1, 1, -1, 1);
     },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}},

    // Viewing.
    {"lookatalongz", [] { lookat(0, 0, 5, 0, 0, 0, 0); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}}},
    {"lookatalongx", [] { lookat(0, 0, 0, 1, 0, 0, 0); }, {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},
    // Straight down the y axis only the turn about x is made.
    {"lookatalongy", [] { lookat(0, 5, 0, 0, 0, 0, 0); }, {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, -5, 1}}},
    {"lookatsamepoint", [] { lookat(1, 2, 3, 1, 2, 3, 0); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, -3, 1}}},
    {"lookattwist", [] { lookat(0, 0, 5, 0, 0, 0, 90); }, {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}}},
    // From +x with z up: world y runs to the right, z up, and the origin is
    // 5 in front of the eye.
    {"lookatwithup",
     [] {
       up(0, 0, 1);
       lookat(5, 0, 0, 0, 0, 0, 0);
     },
     {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -5, 1}}},
    {"lookatwithupalongz",
     [] {
       up(0, 3, 0);
       lookat(0, 0, 5, 0, 0, 0, 0);
     },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}}},
    {"polarviewstraightdown", [] { polarview(5, 0, 0, 0); }, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}}},
    // The same view as lookatwithup: eye on the x axis, z up.
    {"polarviewfromx", [] { polarview(5, 90, 90, 0); }, {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -5, 1}}},
    // The viewing transformation acts before the projection loaded first.
    {"perspectivethenlookat",
     [] {
       perspective(90, 1, 1, 3);
       lookat(0, 0, 5, 0, 0, 0, 0);
     },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -1}, {0, 0, 7, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Table, Matrices, ::testing::ValuesIn(matrixcases),
                         [](const auto &info) { return std::string(info.param.name); });

using Projections = RecordingTest;

// A frustum given by its edges on the near plane is the same perspective as
// one given by its field of view and aspect ratio.
TEST_F(Projections, WindowEqualsPerspectiveForTheSameFrustum) {
  struct {
    double fov, aspect, near, far;
  } const frusta[] = {{90, 1, 1, 3}, {60, 1.5, 2, 10}, {20, 0.5, 0.1, 1000}, {140, 3, 5, 4}};
  for (const auto &f : frusta) {
    SCOPED_TRACE(testing::Message() << "fov " << f.fov << " aspect " << f.aspect);
    const double top = f.near * std::tan(f.fov / 2 * DEG), right = top * f.aspect;
    perspective(f.fov, f.aspect, f.near, f.far);
    Matrix p, w;
    getmatrix(p);
    window(-right, right, -top, top, f.near, f.far);
    getmatrix(w);
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) EXPECT_NEAR(w[r][c], p[r][c], 2e-6 * std::fabs(p[r][c])) << r << "," << c;
  }
}

using Modelling = RecordingTest;

// cos and sin are rounded to float before they enter the sums: at 37 degrees
// c + s and c - s come out differently when they are summed from the double
// values. Angles go to radians with the library's factor, which is not
// exactly pi / 180: it shows in the sine of 180 degrees.
TEST_F(Modelling, RotateRoundsCosineAndSineBeforeUse) {
  const Matrix tworows = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(tworows);
  rotate(37, 'z');
  const double a = 37 * DEG;
  const double c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  ASSERT_NE(static_cast<float>(c + s), static_cast<float>(std::cos(a) + std::sin(a)));
  ASSERT_NE(static_cast<float>(c - s), static_cast<float>(std::cos(a) - std::sin(a)));
  Matrix got;
  getmatrix(got);
  EXPECT_EQ(got[0][0], static_cast<float>(c + s));
  EXPECT_EQ(got[1][0], static_cast<float>(c - s));

  identmatrix(got);
  loadmatrix(got);
  rotate(180, 'z');
  getmatrix(got);
  ASSERT_NE(static_cast<float>(std::sin(180 * DEG)), static_cast<float>(std::sin(M_PI)));
  EXPECT_EQ(got[0][1], static_cast<float>(std::sin(180 * DEG)));
  EXPECT_EQ(got[1][0], -static_cast<float>(std::sin(180 * DEG)));
}

// translate and rotate change only the current matrix: loadedmat keeps the
// last loaded one, and a line drawn after them still starts at the device
// position the previous visible line ended at. A projection reloads the
// matrix, so the next line starts again from the transformed world position.
TEST_F(Modelling, TransformsKeepTheConnectedLineAProjectionRestartsIt) {
  move(0, 0, 0);
  draw(0.5, 0, 0);
  translate(0, 0.5, 0);
  rotate(90, 'x');
  draw(0.5, 0, 0);  // (0.5, 0, 0) turned onto itself, then moved up by 0.5
  Matrix ident;
  identmatrix(ident);
  expectmatrix(matrixtop()->loadedmat, ident, 0);
  ASSERT_EQ(position().onpen, 1);

  ortho2(-2, 2, -2, 2);
  EXPECT_EQ(position().onpen, 0);
  Matrix loaded;
  getmatrix(loaded);
  expectmatrix(matrixtop()->loadedmat, loaded, 0);
  draw(1, 0, 0);  // from (0.5, 0, 0) again, now at clip x 0.25
  const std::vector<DrawCall> expected = {{200, 200, 300, 200}, {300, 200, 300, 300}, {250, 200, 300, 200}};
  EXPECT_EQ(drawcalls, expected);
}


// Every floating-point argument is rounded to a float on entry, and matrix
// elements and positions are formed from the rounded values: a call given
// 7.32 must act exactly as the same call given the float nearest 7.32. The
// table gives each call decimals that floats do not hold, and compares what
// a program can see afterwards (the matrix, the viewport and the stream of a
// small drawing) with the same call on the pre-rounded arguments.
struct RoundingCase {
  const char *name;
  std::function<void(double (*)(double))> call;  // arguments pass through the given rounding
};

std::ostream &operator<<(std::ostream &os, const RoundingCase &c) { return os << c.name; }

double asgiven(double v) { return v; }
double asfloat(double v) { return static_cast<float>(v); }

class RoundedOnEntry : public PlotterTest, public ::testing::WithParamInterface<RoundingCase> {
 protected:
  // The call on a fresh A4 plotter, then what it left behind.
  std::string observe(double (*r)(double)) {
    start("hpgla4");
    ortho2(-1.25, 1.375, -1.125, 1.5);  // edges floats hold: each row tests its own call
    GetParam().call(r);
    Matrix m;
    getmatrix(m);
    float vp[4];
    getviewport(&vp[0], &vp[1], &vp[2], &vp[3]);
    // A small figure through whatever the call set up.
    move(0.11, 0.23, 0.05);
    draw(0.71, -0.37, 0.13);
    draw(-0.53, 0.61, -0.07);
    std::ostringstream seen;
    seen.precision(9);
    for (auto &row : m)
      for (float e : row) seen << e << ' ';
    for (float e : vp) seen << e << ' ';
    return seen.str() + body();
  }
};

TEST_P(RoundedOnEntry, ActsAsTheRoundedArguments) { EXPECT_EQ(observe(asgiven), observe(asfloat)); }

const RoundingCase roundingcases[] = {
    {"translate", [](auto r) { translate(r(0.31), r(-0.17), r(0.23)); }},
    {"rotate", [](auto r) { rotate(r(33.3), 'z'); }},
    {"perspective", [](auto r) { perspective(r(61.7), r(1.13), r(0.37), r(9.91)); }},
    {"window", [](auto r) { window(r(-0.73), r(1.1), r(-0.3), r(0.9), r(0.7), r(3.3)); }},
    {"ortho", [](auto r) { ortho(r(-1.37), r(1.21), r(-1.13), r(1.43), r(-0.7), r(3.3)); }},
    {"ortho2", [](auto r) { ortho2(r(7.32), r(2.42), r(1.46), r(8.82)); }},
    {"lookat", [](auto r) { lookat(r(0.3), r(0.7), r(2.9), r(0.1), r(-0.1), r(0.3), r(11.1)); }},
    {"lookatwithup",
     [](auto r) {
       up(r(0.1), r(0.9), r(0.3));
       lookat(r(0.3), r(0.7), r(2.9), r(0.1), r(-0.1), r(0.3), r(11.1));
     }},
    {"polarview", [](auto r) { polarview(r(2.7), r(31.1), r(17.3), r(7.7)); }},
    {"viewport", [](auto r) { viewport(r(-0.93), r(0.71), r(-0.87), r(0.77)); }},
    {"relativemoves",
     [](auto r) {
       move(0.1, 0.1, 0);
       rdraw(r(0.33), r(0.27), r(0.11));
       rmove(r(-0.13), r(0.21), r(0.07));
       rdraw2(r(0.17), r(-0.41));
       rmove2(r(0.29), r(0.03));
     }},
    {"screenunits",
     [](auto r) {
       smove2(r(-0.33), r(0.47));
       sdraw2(r(0.61), r(-0.19));
       rsmove2(r(0.13), r(0.37));
       rsdraw2(r(-0.53), r(0.11));
     }},
    {"hatching",
     [](auto r) {
       hatchmode(1);
       hatchang(r(33.3));
       hatchpitch(r(0.13));
       rect(r(-0.71), r(-0.63), r(0.69), r(0.57));
     }},
    {"text",
     [](auto r) {
       textsize(r(0.13), r(0.17));
       textang(r(23.3));
       move2(r(-0.71), r(0.13));
       drawstr("Kalto");
       boxtext(r(-0.9), r(-0.8), r(0.73), r(0.31), "box");
       boxfit(r(0.37), r(0.11), 3);
       drawstr("fit");
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, RoundedOnEntry, ::testing::ValuesIn(roundingcases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two projections whose edges floats do not hold, element for element.
TEST_F(Projections, ElementsAreFormedFromTheRoundedEdges) {
  Matrix m;
  ortho2(7.32, 2.42, 1.46, 8.82);
  getmatrix(m);
  EXPECT_EQ(m[1][1], 0.271739155f);  // from the unrounded edges: 0.271739125
  window(-0.73, 1.1, -0.3, 0.9, 0.7, 3.3);
  getmatrix(m);
  EXPECT_EQ(m[2][1], 0.49999997f);  // from the unrounded edges: 0.5
}

using RoundedProjection = PlotterTest;

// y = 3.04 maps to clip y 1.0000001 once the top edge is rounded as the
// point is: above the top plane, so nothing is drawn.
TEST_F(RoundedProjection, APointJustAboveTheTopPlaneIsNotDrawn) {
  start("hpgl");
  ortho2(-2.98, 0.42, -0.45, 3.04);
  move2(0, 4);
  draw2(0, 3.04);
  EXPECT_EQ(body(), "");
}

}  // namespace
