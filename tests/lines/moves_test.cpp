// The current position, moves and draws, on a recording 400-unit device.
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

class Lines : public RecordingTest {};

void expectcpw(float x, float y, float z) {
  EXPECT_EQ(position().world[0], x);
  EXPECT_EQ(position().world[1], y);
  EXPECT_EQ(position().world[2], z);
  EXPECT_EQ(position().world[3], 1.0f);
}

TEST_F(Lines, ConnectedDrawsSkipTheStartTransform) {
  move(0, 0, 0);
  draw(0.5, 0, 0);
  EXPECT_EQ(position().onpen, 1);
  // A changed matrix does not move the start of the next connected line.
  matrixtop()->mat[3][0] = 0.25f;
  draw(0.5, 0.5, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 200, 300, 200}, {300, 200, 350, 300}}));
}

TEST_F(Lines, LeavingTheViewCutsTheEndAndKeepsTheWorldPoint) {
  move(0, 0, 0);
  draw(2, 0, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 200, 400, 200}}));
  EXPECT_EQ(position().onpen, 0);
  expectcpw(2, 0, 0);
  EXPECT_EQ(position().clip[0], 1.0f);
  EXPECT_EQ(position().clip[3], 1.0f);
}

TEST_F(Lines, TwoDimensionalAndRelativeForms) {
  move(5, 5, 5);
  move2(1, 2);
  expectcpw(1, 2, 0);
  move(1, 1, 1);
  rmove2(1, 1);
  expectcpw(2, 2, 0);
  rmove(1, 1, 1);
  expectcpw(3, 3, 1);
  move(0, 0, 5);
  draw2(1, 1);
  expectcpw(1, 1, 0);
  move(1, 1, 1);
  rdraw2(1, 1);
  expectcpw(2, 2, 0);
  rdraw(-1, 0, 0.5);
  expectcpw(1, 2, 0.5);
}

TEST_F(Lines, MovesWithClippingOnAreLazy) {
  position().penx = position().peny = 7;
  move(0, 0, 0);
  EXPECT_EQ(position().penx, 7);
  setclip(0);
  move(0, 0, 0);
  EXPECT_EQ(position().penx, 200);
  EXPECT_EQ(position().peny, 200);
  draw(2, 0, 0);  // not kept on the device
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 200, 600, 200}}));
  EXPECT_EQ(position().onpen, 0);
}

// With clipping off a point at infinity has no device image: it is not drawn
// to and the pen stays; a finite point beyond 16 bits is clamped.
TEST_F(Lines, UnclippedPointsWithoutADeviceImage) {
  setclip(0);
  move(0, 0, 0);
  matrixtop()->mat[3][3] = 0;  // every point gets w = 0
  draw(1, 0, 0);
  move(1, 1, 0);
  EXPECT_TRUE(drawcalls.empty());
  EXPECT_EQ(position().penx, 200);
  matrixtop()->mat[3][3] = 1;
  draw(1e6, -1e6, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 200, 32767, -32768}}));
  EXPECT_EQ(position().penx, 32767);
}

TEST_F(Lines, ScreenUnitsIgnoreTheViewportPosition) {
  viewport(0, 1, 0, 1);  // device 200..400
  smove2(-1, -1);
  sdraw2(1, 1);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{0, 0, 200, 200}}));
  smove2(0.5, 0);
  EXPECT_EQ(position().penx, 150);
  rsmove2(0.5, 0);
  EXPECT_EQ(position().penx, 200);
  expectcpw(0, 0, 0);  // the world position is untouched
}

TEST_F(Lines, ScreenOffsetsTruncateDifferently) {
  extent().sizex = 1000;
  viewport(-1, 1, -1, 1);
  position().penx = 10;
  position().peny = 200;
  rsmove2(-0.001, 0);  // 9.5 truncates to 9
  EXPECT_EQ(position().penx, 9);
  rsdraw2(-0.001, 0);  // the offset -0.5 truncates to 0
  rsdraw2(0.5, 0);
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{9, 200, 9, 200}, {9, 200, 259, 200}}));
  EXPECT_EQ(position().penx, 259);
}

TEST_F(Lines, PolygonModeHandsPointsToTheHooks) {
  static std::vector<std::vector<double>> seen;
  static float cpwxwhencalled;
  seen.clear();
  switches().polymovehook = [](double x, double y, double z) { seen.push_back({0, x, y, z}); };
  switches().polydrawhook = [](double x, double y, double z) {
    cpwxwhencalled = position().world[0];
    seen.push_back({1, x, y, z});
  };
  move(0.25, 0, 0);
  switches().inpolymode = 1;
  position().penx = position().peny = 11;
  move(0.5, 0.5, 0);
  draw(0.75, 0.5, 1);
  switches().inpolymode = 0;
  EXPECT_EQ(seen, (std::vector<std::vector<double>>{{0, 0.5, 0.5, 0}, {1, 0.75, 0.5, 1}}));
  EXPECT_EQ(cpwxwhencalled, 0.5f);  // the hook sees the previous point
  expectcpw(0.75f, 0.5f, 1);
  EXPECT_TRUE(drawcalls.empty());
  EXPECT_EQ(position().penx, 11);
  EXPECT_EQ(position().onpen, 0);
}

TEST_F(Lines, SetclipBeforeStartHasNoLastingEffect) {
  setclip(0);
  vexit();
  voutput("/dev/null");
  vstart("hpgla4");
  EXPECT_EQ(switches().noclip, 0);
  setclip(65536);  // a 16-bit value: 0
  EXPECT_EQ(switches().noclip, 1);
}

}  // namespace
