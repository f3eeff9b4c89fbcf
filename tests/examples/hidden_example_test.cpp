// The hidden-line example on a plotter and in an SVG document.
#include <cstdio>
#include <string>

#include "tests/examples/hiddenexample.h"
#include "tests/examples/runexample.h"
#include "tests/support/inkcompare.h"
#include "tests/support/render.h"

namespace kaltotest {

Picture HiddenExample::picture(const std::string &args) {
  const std::string out = temppath("hidden");
  EXPECT_EQ(runexample("hidden", GetParam().device, out, args), 0);
  Picture pic = GetParam().read(out);
  std::remove(out.c_str());
  return pic;
}

namespace {

// The removed lines are a small part of the ink where a fill covers much of
// the picture, so the removed share is counted on rims, one pixel close.
TEST_P(HiddenExample, DrawsPartOfWhatTheModeOffDraws) {
  const Picture on = picture(""), off = picture("off");
  ASSERT_TRUE(on.rendered());
  ASSERT_TRUE(off.rendered());
  EXPECT_GE(inkagreement(on, off, 2), 0.97) << "ink that the whole drawing lacks";
  EXPECT_LT(inkagreement(off, on, 1, InkPart::edges), 0.93) << "too little was removed";
  EXPECT_LT(on.inkcount(), off.inkcount() * 0.95);
}

const ExampleReader readers[] = {
    {"hpgla4", [](const std::string &path) { return renderhpgl(path); }},
    {"svg", [](const std::string &path) { return rendersvg(path); }},
};

INSTANTIATE_TEST_SUITE_P(Devices, HiddenExample, ::testing::ValuesIn(readers), readername);

}  // namespace
}  // namespace kaltotest
