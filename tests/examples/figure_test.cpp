// The example figure on "hpgla4", read back by hp2xx.
#include <cstdlib>
#include <string>

#include "tests/examples/runexample.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

TEST(FigureExample, Hp2xxSeesTheFrameTheStarAndTheClippedSpiral) {
  const std::string out = temppath("figure") + ".hpgl";
  ASSERT_EQ(runexample("figure", "hpgla4", out), 0);
  const Picture pic = renderhpgl(out);
  ASSERT_TRUE(pic.rendered());
  // The frame of the full viewport is the extent of the picture: square.
  EXPECT_NEAR(pic.maxx - pic.minx, pic.maxy - pic.miny, 2);
  for (double f : {0.0, 0.3, 1.0}) {
    EXPECT_TRUE(pic.inknear(f, 0)) << f;
    EXPECT_TRUE(pic.inknear(0, f)) << f;
    EXPECT_TRUE(pic.inknear(f, 1)) << f;
    EXPECT_TRUE(pic.inknear(1, f)) << f;
  }
  // The star's top point at world (0, 0.5), and the empty middle of the star
  // at (0, 0.1), above the corner of the quarter viewport.
  EXPECT_TRUE(pic.inknear(0.5, 0.75));
  EXPECT_FALSE(pic.inknear(0.5, 0.55, 4));
  // The spiral fills the lower right quarter but nothing crosses into the
  // upper right one (away from the star).
  EXPECT_TRUE(pic.inknear(0.75, 0.25, 6));
  int above = 0;
  for (int y = pic.miny + 4; y < pic.miny + (pic.maxy - pic.miny) * 4 / 10; y++)
    for (int x = pic.minx + (pic.maxx - pic.minx) * 8 / 10; x < pic.maxx - 4; x++) above += pic.inkpixel(x, y);
  EXPECT_EQ(above, 0);
  std::remove(out.c_str());
}

}  // namespace
