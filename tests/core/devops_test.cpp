// Device-level operations and queries.
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

class DeviceQueries : public PlotterTest {};

// Run in a fresh process: exits 0 when the defaults hold.
void checkdefaults() {
  int x, y, w, h;
  getprefgeometry(&x, &y, &w, &h);
  float fx, fy;
  getsurfacefactors(&fx, &fy);
  // Unset geometry reads -1 in every field, and the aspect ratio and both factors read 1.
  const bool ok = x == -1 && y == -1 && w == -1 && h == -1 && getaspectratio() == 1.0f && fx == 1.0f && fy == 1.0f;
  std::exit(ok ? 0 : 2);
}

TEST_F(DeviceQueries, DefaultsBeforeAnyStart) {
  EXPECT_EXIT(checkdefaults(), ::testing::ExitedWithCode(0), "");
}

// Zero is stored as a real value, not taken as "unset".
TEST_F(DeviceQueries, PreferredGeometryAcceptsZero) {
  prefposition(0, 0);
  prefsize(600, 0);
  int x, y, w, h;
  getprefgeometry(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 0);
}

TEST_F(DeviceQueries, SurfaceOfA4Plotter) {
  start("hpgla4");
  float x, y;
  getsurfacesize(&x, &y);
  EXPECT_EQ(x, 10200.0f);
  EXPECT_EQ(y, 7320.0f);
  getsurfacefactors(&x, &y);
  // The factors are relative to the shorter side: 10200 / 7320 across and 1 down. The aspect ratio
  // is height over width.
  EXPECT_FLOAT_EQ(x, 10200.0f / 7320.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_FLOAT_EQ(getaspectratio(), 7320.0f / 10200.0f);
  EXPECT_EQ(getdepth(), 4);
}

TEST_F(DeviceQueries, DxyKeepsTheDepthOfTheDeviceBefore) {
  start("hpgla4");
  vexit();
  start("dxy");
  // dxy sets no depth of its own, so the 4 left by hpgla4 remains.
  EXPECT_EQ(getdepth(), 4);
}

// The plotter has no pointer: the position reads as the device origin.
TEST_F(DeviceQueries, LocatorOnAPlotter) {
  start("hpgla4");
  float x = 7, y = 7;
  // Both locators return -1 and overwrite the position with -1.
  EXPECT_EQ(slocator(&x, &y), -1);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
  x = y = 7;
  EXPECT_EQ(locator(&x, &y), -1);
  EXPECT_FLOAT_EQ(x, -1.0f);
  EXPECT_FLOAT_EQ(y, -1.0f);
}

TEST_F(DeviceQueries, PlotterDoNothingSlots) {
  start("hpgla4");
  EXPECT_EQ(getkey(), -1);
  EXPECT_EQ(checkkey(), -1);
  clear();
  mapcolor(1, 255, 0, 0);
  vflush();
  // None of these four calls writes anything to the plotter output.
  EXPECT_EQ(body(), "");
}

TEST_F(DeviceQueries, AutosyncKeepsTheLowEightBits) {
  // Only the low eight bits are kept: 256 becomes 0 and 257 becomes 1.
  setautosync(256);
  EXPECT_EQ(switches().autosync, 0);
  setautosync(257);
  EXPECT_EQ(switches().autosync, 1);
  setautosync(0);
  EXPECT_EQ(switches().autosync, 0);
}

TEST_F(DeviceQueries, ColorIsKeptInTheAttributes) {
  start("hpgla4");
  color(3);
  EXPECT_EQ(attributes().color, 3);
  // Besides being stored, the colour is sent at once as a pen select.
  EXPECT_EQ(body(), crlf("SP 3;\n"));
}

}  // namespace
