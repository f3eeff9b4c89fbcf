// Every example on the "svg" and "postscript" devices, rendered by
// rsvg-convert and Ghostscript; the cube, the shapes and the font specimen
// have their ink where hp2xx's rendering of the "hpgla4" stream has it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/examples/runexample.h"
#include "tests/support/render.h"
#include "tests/support/inkcompare.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct PageDevice {
  const char *device;
  Picture (*render)(const std::string &, int);
};
void PrintTo(const PageDevice &d, std::ostream *os) { *os << d.device; }

const PageDevice pagedevices[] = {{"svg", rendersvg}, {"postscript", renderps}};

Picture runandrender(const std::string &example, const PageDevice &d) {
  const std::string out = temppath(example) + "." + d.device;
  Picture pic;
  if (runexample(example, d.device, out) == 0) pic = d.render(out, 72);
  std::remove(out.c_str());
  return pic;
}

Picture hpglpicture(const std::string &example) {
  const std::string out = temppath(example) + ".hpgl";
  Picture pic;
  if (runexample(example, "hpgla4", out) == 0) pic = renderhpgl(out);
  std::remove(out.c_str());
  return pic;
}

class EveryExample : public ::testing::TestWithParam<std::tuple<const char *, PageDevice>> {};

TEST_P(EveryExample, RunsAndRenders) {
  const auto &[example, device] = GetParam();
  const Picture pic = runandrender(example, device);
  ASSERT_TRUE(pic.rendered());
  EXPECT_GT(pic.inkcount(), 500);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryExample,
                         ::testing::Combine(::testing::Values("figure", "cube", "surface", "shapes", "specimen"),
                                            ::testing::ValuesIn(pagedevices)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).device;
                         });

// How far two pictures agree: the least of the share of the plotter's ink
// that the page has and the share of the page's ink (by its outlines, since
// the plotter draws only those of a filled polygon) that the plotter has.
double agreement(const Picture &plot, const Picture &page) {
  return std::min(inkagreement(plot, page, 2), inkagreement(page, plot, 2, InkPart::edges));
}

// What a right picture reaches; a wrong one stays clearly below.
constexpr double AGREE = 0.9, WRONG = AGREE - 0.1;

class LikeThePlotter : public ::testing::TestWithParam<std::tuple<const char *, PageDevice>> {};

TEST_P(LikeThePlotter, InkWhereHp2xxHasIt) {
  const auto &[example, device] = GetParam();
  const Picture page = runandrender(example, device), plot = hpglpicture(example);
  ASSERT_TRUE(page.rendered());
  ASSERT_TRUE(plot.rendered());
  const double same = agreement(plot, page);
  EXPECT_GE(same, AGREE);
  // The same comparison fails for the page turned over or mirrored.
  const double upsidedown = agreement(plot, flippedvertically(page)),
               mirrored = agreement(plot, flippedhorizontally(page));
  EXPECT_LT(upsidedown, WRONG);
  EXPECT_LT(mirrored, WRONG);
}

INSTANTIATE_TEST_SUITE_P(Table, LikeThePlotter,
                         ::testing::Combine(::testing::Values("cube", "shapes", "specimen"),
                                            ::testing::ValuesIn(pagedevices)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).device;
                         });

}  // namespace
