// The hidden-line example on a plotter and both picture-file kinds, each read
// by an independent reader: with the mode on, its ink is part of the same
// program's ink with the mode off, and a good part of that is gone.
#include <cstdio>
#include <functional>
#include <string>

#include "tests/examples/runexample.h"
#include "tests/support/inkcompare.h"
#include "tests/support/pagerender.h"
#include "tests/support/pngink.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct Reader {
  const char *device;
  std::function<InkPicture(const std::string &)> read;
};
std::ostream &operator<<(std::ostream &os, const Reader &r) { return os << r.device; }

const Reader readers[] = {
    {"hpgla4", [](const std::string &path) { return renderhpgl(path); }},
    {"svg", [](const std::string &path) { return rendersvg(path); }},
    {"png", [](const std::string &path) { return readpngink(path, WHITEPAPER, 0); }},
};

class HiddenExample : public ::testing::TestWithParam<Reader> {
 protected:
  InkPicture picture(const std::string &args) {
    const std::string out = temppath("hidden");
    EXPECT_EQ(runexample("hidden", GetParam().device, out, args), 0);
    InkPicture pic = GetParam().read(out);
    std::remove(out.c_str());
    return pic;
  }
};

// The removed lines are a small part of the ink where a fill covers much of
// the picture, so the removed share is counted on rims, one pixel close.
TEST_P(HiddenExample, DrawsPartOfWhatTheModeOffDraws) {
  const InkPicture on = picture(""), off = picture("off");
  ASSERT_TRUE(on.rendered());
  ASSERT_TRUE(off.rendered());
  EXPECT_GE(inkagreement(on, off, 2), 0.97) << "ink that the whole drawing lacks";
  EXPECT_LT(inkagreement(off, on, 1, InkPart::edges), 0.93) << "too little was removed";
  EXPECT_LT(on.inkcount(), off.inkcount() * 0.95);
}

INSTANTIATE_TEST_SUITE_P(Devices, HiddenExample, ::testing::ValuesIn(readers),
                         [](const ::testing::TestParamInfo<Reader> &i) { return std::string(i.param.device); });

}  // namespace
