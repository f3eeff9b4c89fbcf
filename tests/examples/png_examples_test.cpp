// Every example on the "png" device, the pictures decoded with libpng. The
// cube, the polygons and the font specimen must have their ink where hp2xx,
// an independent reader, puts the ink of the same program's HPGL; the
// hidden-line example's picture with the mode on is part of its picture with
// the mode off.
#include <cstdio>
#include <string>

#include "drivers/png/pngdevice.h"
#include "tests/examples/hiddenexample.h"
#include "tests/examples/runexample.h"
#include "tests/support/inkcompare.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// Ink rims of two pictures of one drawing agree at least this much, both
// ways, within AGREEMENTRADIUS pixels.
constexpr double AGREEMENT = 0.9;
constexpr int AGREEMENTRADIUS = 3;

Picture pngpicture(const char *example) {
  const std::string out = temppath(example) + ".png";
  EXPECT_EQ(runexample(example, "png", out), 0) << example;
  Picture pic = readpngink(out, BLACKSCREEN, 0);
  std::remove(out.c_str());
  return pic;
}

Picture hpglpicture(const char *example) {
  const std::string out = temppath(example) + ".hpgl";
  EXPECT_EQ(runexample(example, "hpgla4", out), 0) << example;
  Picture pic = renderhpgl(out);
  std::remove(out.c_str());
  return pic;
}

class EveryExampleAsPng : public ::testing::TestWithParam<const char *> {};

TEST_P(EveryExampleAsPng, WritesAPictureOfTheDefaultSizeWithInk) {
  const Picture pic = pngpicture(GetParam());
  ASSERT_TRUE(pic.rendered());
  EXPECT_EQ(pic.width, kalto::PNGDEFAULTWIDTH);
  EXPECT_EQ(pic.height, kalto::PNGDEFAULTHEIGHT);
  // Everything the examples draw lies in the square of viewport -1..1,
  // the left 600 columns of the default picture.
  EXPECT_LT(pic.maxx, kalto::PNGDEFAULTHEIGHT);
  EXPECT_GT(pic.inkcount(), 500);
}

INSTANTIATE_TEST_SUITE_P(PngExamples, EveryExampleAsPng,
                         ::testing::Values("figure", "cube", "surface", "shapes", "specimen"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

class LikeHpgl : public ::testing::TestWithParam<const char *> {};

// Filled areas are compared by their rims, which is what the plotter draws.
TEST_P(LikeHpgl, InkIsWhereTheHpglRenderingHasIt) {
  const Picture png = pngpicture(GetParam());
  const Picture hpgl = hpglpicture(GetParam());
  ASSERT_TRUE(png.rendered());
  ASSERT_TRUE(hpgl.rendered());
  EXPECT_NEAR(double(png.maxx - png.minx) / (png.maxy - png.miny),
              double(hpgl.maxx - hpgl.minx) / (hpgl.maxy - hpgl.miny), 0.03);
  EXPECT_GE(inkagreement(png, hpgl, AGREEMENTRADIUS, InkPart::edges), AGREEMENT) << "our ink without HPGL ink";
  EXPECT_GE(inkagreement(hpgl, png, AGREEMENTRADIUS, InkPart::edges), AGREEMENT) << "HPGL ink without ours";
}

INSTANTIATE_TEST_SUITE_P(PngExamples, LikeHpgl, ::testing::Values("cube", "shapes", "specimen"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// The comparison fails for a wrong picture: the cube's PNG against its own
// flips, whose ink box is the same.
TEST(PngExamplesAgreement, AFlippedPictureDisagrees) {
  const Picture png = pngpicture("cube"), hpgl = hpglpicture("cube");
  ASSERT_TRUE(png.rendered());
  for (const Picture &wrong : {flippedvertically(png), flippedhorizontally(png)}) {
    EXPECT_LT(inkagreement(wrong, hpgl, AGREEMENTRADIUS, InkPart::edges), AGREEMENT);
    EXPECT_LT(inkagreement(hpgl, wrong, AGREEMENTRADIUS, InkPart::edges), AGREEMENT);
  }
}

// The hidden-line example paints white paper first.
INSTANTIATE_TEST_SUITE_P(Png, HiddenExample,
                         ::testing::Values(ExampleReader{
                             "png", [](const std::string &path) { return readpngink(path, WHITEPAPER, 0); }}),
                         readername);

}  // namespace
