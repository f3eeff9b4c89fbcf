// A build without an optional part (KALTO_WINDOW or KALTO_PNG off) keeps the
// part's device name: starting it, however it is started, ends the program
// with status 1 and a message saying the part was left out.
#include <cstdlib>
#include <vector>

#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

constexpr const char *NOWINDOW = "kalto: the window device is not part of this build";
constexpr const char *NOPNG = "kalto: the png device is not part of this build";

void fromvdevice(const char *device) {
  setenv("VDEVICE", device, 1);
  vstart(nullptr);
}

struct AbsentCase {
  bool absent;  // the build leaves the part out (its option is off)
  FatalCase fatal;
};
const AbsentCase cases[] = {
    {WINDOWABSENT, {"mswinstart", [] { vstart("mswin"); }, NOWINDOW}},
    {WINDOWABSENT, {"mswinnewdev", started([] { vnewdev("mswin"); }), NOWINDOW}},
    {WINDOWABSENT, {"mswinfromvdevice", [] { fromvdevice("mswin"); }, NOWINDOW}},
    {PNGABSENT, {"pngstart", [] { vstart("png"); }, NOPNG}},
    {PNGABSENT, {"pngnewdev", started([] { vnewdev("png"); }), NOPNG}},
    {PNGABSENT, {"pngfromvdevice", [] { fromvdevice("png"); }, NOPNG}},
};

std::vector<FatalCase> absentcases() {
  std::vector<FatalCase> left;
  for (const AbsentCase &c : cases)
    if (c.absent) left.push_back(c.fatal);
  return left;
}

class AbsentDevice : public FatalTest {};

TEST_P(AbsentDevice, EndsWithItsMessage) { expectfatal(); }

INSTANTIATE_TEST_SUITE_P(Table, AbsentDevice, ::testing::ValuesIn(absentcases()), fatalcasename);

}  // namespace
