// Every example on the "png" device, the pictures decoded with libpng. The
// cube, the polygons and the font specimen must have their ink where hp2xx,
// an independent reader, puts the ink of the same program's HPGL.
#include <cstdio>
#include <string>

#include "drivers/png/pngdevice.h"
#include "tests/examples/runexample.h"
#include "tests/support/inkcompare.h"
#include "tests/support/pngink.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// Ink rims of two pictures of one drawing agree at least this much, both
// ways, within AGREEMENTRADIUS pixels.
constexpr double AGREEMENT = 0.9;
constexpr int AGREEMENTRADIUS = 3;

InkPicture pngpicture(const char *example) {
  const std::string out = temppath(example) + ".png";
  EXPECT_EQ(runexample(example, "png", out), 0) << example;
  InkPicture pic = readpngink(out, BLACKSCREEN, 0);
  std::remove(out.c_str());
  return pic;
}

InkPicture hpglpicture(const char *example) {
  const std::string out = temppath(example) + ".hpgl";
  EXPECT_EQ(runexample(example, "hpgla4", out), 0) << example;
  InkPicture pic = renderhpgl(out);
  std::remove(out.c_str());
  return pic;
}

class EveryExample : public ::testing::TestWithParam<const char *> {};

TEST_P(EveryExample, WritesAPictureOfTheDefaultSizeWithInk) {
  const InkPicture pic = pngpicture(GetParam());
  ASSERT_TRUE(pic.rendered());
  EXPECT_EQ(pic.width, kalto::PNGDEFAULTWIDTH);
  EXPECT_EQ(pic.height, kalto::PNGDEFAULTHEIGHT);
  // Everything the examples draw lies in the square of viewport -1..1,
  // the left 600 columns of the default picture.
  EXPECT_LT(pic.maxx, kalto::PNGDEFAULTHEIGHT);
  EXPECT_GT(pic.inkcount(), 500);
}

INSTANTIATE_TEST_SUITE_P(PngExamples, EveryExample,
                         ::testing::Values("figure", "cube", "surface", "shapes", "specimen"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

class LikeHpgl : public ::testing::TestWithParam<const char *> {};

TEST_P(LikeHpgl, InkIsWhereTheHpglRenderingHasIt) {
  const InkPicture png = inkoutline(pngpicture(GetParam()));
  const InkPicture hpgl = inkoutline(hpglpicture(GetParam()));
  ASSERT_TRUE(png.rendered());
  ASSERT_TRUE(hpgl.rendered());
  EXPECT_NEAR(double(png.maxx - png.minx) / (png.maxy - png.miny),
              double(hpgl.maxx - hpgl.minx) / (hpgl.maxy - hpgl.miny), 0.03);
  EXPECT_GE(inkagreement(png, hpgl, AGREEMENTRADIUS), AGREEMENT) << "our ink without HPGL ink";
  EXPECT_GE(inkagreement(hpgl, png, AGREEMENTRADIUS), AGREEMENT) << "HPGL ink without ours";
}

INSTANTIATE_TEST_SUITE_P(PngExamples, LikeHpgl, ::testing::Values("cube", "shapes", "specimen"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// The comparison itself: a picture agrees with itself and not with its
// mirror images, whose ink box is the same.
InkPicture mirrored(const InkPicture &pic, bool across, bool upright) {
  InkPicture m = pic;
  for (int y = 0; y < pic.height; y++)
    for (int x = 0; x < pic.width; x++) {
      const int mx = across ? pic.minx + pic.maxx - x : x, my = upright ? pic.miny + pic.maxy - y : y;
      m.ink[std::size_t(y) * pic.width + x] = pic.inkpixel(mx, my);
    }
  return m;
}

TEST(InkAgreement, APictureAgreesWithItselfAndNotWithItsMirrorImages) {
  const InkPicture cube = inkoutline(hpglpicture("cube"));
  ASSERT_TRUE(cube.rendered());
  EXPECT_EQ(inkagreement(cube, cube, 0), 1.0);
  EXPECT_LT(inkagreement(mirrored(cube, true, false), cube, AGREEMENTRADIUS), AGREEMENT);
  EXPECT_LT(inkagreement(mirrored(cube, false, true), cube, AGREEMENTRADIUS), AGREEMENT);
  EXPECT_LT(inkagreement(cube, mirrored(cube, true, true), AGREEMENTRADIUS), AGREEMENT);
}

TEST(InkAgreement, TheOutlineOfAFilledBoxIsItsRim) {
  InkPicture box;
  box.width = 10;
  box.height = 8;
  box.ink.assign(80, 0);
  for (int y = 2; y <= 6; y++)
    for (int x = 1; x <= 7; x++) box.ink[std::size_t(y) * 10 + x] = 1;
  box.minx = 1, box.maxx = 7, box.miny = 2, box.maxy = 6;
  const InkPicture rim = inkoutline(box);
  EXPECT_EQ(rim.inkcount(), 7 * 5 - 5 * 3);
  EXPECT_FALSE(rim.inkpixel(4, 4));
  EXPECT_TRUE(rim.inkpixel(1, 4));
  EXPECT_TRUE(rim.inkpixel(7, 6));
  EXPECT_EQ(rim.minx, 1);
  EXPECT_EQ(rim.maxy, 6);
}

}  // namespace
