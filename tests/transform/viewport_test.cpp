// Viewports and the mapping between clip and device coordinates.
#include "tests/support/testsupport.h"
#include "transform/mapping.h"

using namespace kaltotest;

namespace {

// The expected edges show the fixture's device as 400 units across, with the viewport covering all
// of it by default.
class Viewports : public RecordingTest {};

// Clip x maps to cx + sx * x = 200 + 200x, so the centre 0 goes to 200 and the corner 1 goes to
// 400.
TEST_F(Viewports, FullViewportMapping) {
  EXPECT_EQ(viewportedges().minx, 0);
  EXPECT_EQ(viewportedges().maxx, 400);
  EXPECT_EQ(viewportedges().cx, 200.0f);
  EXPECT_EQ(viewportedges().sx, 200.0f);
  const Vector centre = {0, 0, 0, 1}, corner = {1, 1, 0, 1};
  EXPECT_EQ(kalto::worldtodevx(centre), 200);
  EXPECT_EQ(kalto::worldtodevy(centre), 200);
  EXPECT_EQ(kalto::worldtodevx(corner), 400);
  EXPECT_EQ(kalto::worldtodevy(corner), 400);
}

// One point's clip x and w, and the device x expected after dividing, scaling, adding half and
// clamping to 16 bits.
struct RoundCase {
  float x, w;
  int expected;
};

void PrintTo(const RoundCase &c, std::ostream *os) { *os << c.x << "/" << c.w; }

class Rounding : public Viewports, public ::testing::WithParamInterface<RoundCase> {};

// Half is added and the sum truncated toward zero: k + 0.5 goes up, and a
// negative value before the half truncates toward zero, not down.
TEST_P(Rounding, HalfUpThenTruncateTowardZero) {
  // Only x is checked; y is 0. The w of 400 turns x = 1 into 0.0025 and then into 200.5.
  const Vector p = {GetParam().x, 0, 0, GetParam().w};
  EXPECT_EQ(kalto::worldtodevx(p), GetParam().expected);
}

// In the table, a w of 0 gives the same clamped 32767 as an overflow, and 0 over 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, Rounding,
                         ::testing::Values(RoundCase{1, 400, 201},        // 200.5 -> 201
                                           RoundCase{0.5f, 2, 250},       // divided by w
                                           RoundCase{-1.0085f, 1, -1},    // -1.7 + 0.5 -> -1
                                           RoundCase{-1.0125f, 1, -2},    // -2.5 + 0.5 -> -2
                                           RoundCase{1e6f, 1, 32767},     // clamped, never wrapped
                                           RoundCase{-1e6f, 1, -32768},
                                           RoundCase{1, 0, 32767},        // w = 0
                                           RoundCase{0, 0, 0}),           // 0 / 0
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// The viewport (-1, 0, -1, 0) is the lower-left quarter, with edges 0 to 200 and centre 100. After
// the pop, pushing again hands back the node that was popped.
TEST_F(Viewports, QuarterViewportAndStack) {
  pushviewport();
  kalto::ViewportNode *pushed = viewporttop();
  viewport(-1, 0, -1, 0);
  EXPECT_EQ(viewportedges().minx, 0);
  EXPECT_EQ(viewportedges().maxx, 200);
  EXPECT_EQ(viewportedges().maxy, 200);
  EXPECT_EQ(viewportedges().cx, 100.0f);
  EXPECT_EQ(viewportedges().cy, 100.0f);
  popviewport();
  EXPECT_EQ(viewportedges().maxx, 400);
  EXPECT_EQ(viewportedges().cx, 200.0f);
  EXPECT_EQ(viewportedges().sy, 200.0f);
  pushviewport();
  EXPECT_EQ(viewporttop(), pushed);
  popviewport();
}

TEST_F(Viewports, GetviewportReturnsWhatWasSet) {
  viewport(-0.5, 0.25, -1, 1);
  float l, r, b, t;
  getviewport(&l, &r, &b, &t);
  EXPECT_EQ(l, -0.5f);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(t, 1.0f);
  // Edge = 400 * (fraction + 1) / 2: (-0.5 + 1) / 2 * 400 = 100.
  EXPECT_EQ(viewportedges().minx, 100);
  EXPECT_EQ(viewportedges().maxx, 250);  // trunc(400 * 0.625), no half added
}

// Edges 21360 * (1 + 1) / 2 and 21360 * (2 + 1) / 2. Then cx = 53400 / 2 = 26700 and sx = 10680 /
// 2 = 5340.
TEST_F(Viewports, CentreOfALargeDeviceIsFormedWiderThan16Bits) {
  extent().sizex = extent().sizey = 21360;
  viewport(1, 2, -1, 1);  // edges 21360 and 32040: their sum exceeds 32767
  EXPECT_EQ(viewportedges().minx, 21360);
  EXPECT_EQ(viewportedges().maxx, 32040);
  EXPECT_EQ(viewportedges().cx, 26700.0f);
  EXPECT_EQ(viewportedges().sx, 5340.0f);
}

TEST_F(Viewports, EdgesBeyond16BitsAreClamped) {
  extent().sizex = extent().sizey = 21360;
  // The raw edges are -96120 and 117480, and each clamps to its 16-bit limit.
  viewport(-10, 10, -1, 1);
  EXPECT_EQ(viewportedges().minx, -32768);
  EXPECT_EQ(viewportedges().maxx, 32767);
}

// With the default matrix the device centre 200 is clip 0. The ortho matrix is clip = 0.2 * world
// - 1, so world = (clip + 1) * 5: device 400 is clip 1, giving 10, and device 300 is clip 0.5,
// giving 7.5.
TEST_F(Viewports, DevtoworldInvertsTheLoadedMatrix) {
  float x, y;
  kalto::devtoworld(200, 200, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // ortho2(0, 10, 0, 10): the device centre is the world point (5, 5).
  const Matrix ortho = {{0.2f, 0, 0, 0}, {0, 0.2f, 0, 0}, {0, 0, -1, 0}, {-1, -1, 0, 1}};
  loadmatrix(ortho);
  kalto::devtoworld(200, 200, &x, &y);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_FLOAT_EQ(y, 5.0f);
  kalto::devtoworld(400, 300, &x, &y);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_FLOAT_EQ(y, 7.5f);
  // Modelling transforms after the load take no part.
  matrixtop()->mat[3][0] = 50;
  kalto::devtoworld(200, 200, &x, &y);
  EXPECT_FLOAT_EQ(x, 5.0f);
}

// The zero y scale cannot be inverted. The expected results are the normalised device position
// itself: (300 - 200) / 200 = 0.5 and (100 - 200) / 200 = -0.5.
TEST_F(Viewports, DevtoworldOfADegenerateMatrixGivesTheNormalisedPosition) {
  const Matrix flat = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // y collapses
  loadmatrix(flat);
  float x, y;
  kalto::devtoworld(300, 100, &x, &y);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, -0.5f);
}

// calcmapping runs after the edges are written directly, so that the mapping follows them. x has
// no width to divide by and reads 0, while y still maps as (300 - 200) / 200 = 0.5.
TEST_F(Viewports, DevtoworldOfAZeroWidthViewportReadsItsCentre) {
  viewportedges().maxx = viewportedges().minx = 100;
  kalto::calcmapping();
  float x, y;
  kalto::devtoworld(300, 300, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.5f);
}

}  // namespace
