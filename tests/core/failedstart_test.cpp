// A device that cannot start ends the program, from vstart as from vnewdev.
// Only the window device can fail to start (every plotter and picture file
// can), so this needs a build with it.
#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

class FailedStart : public FatalTest {};

TEST_P(FailedStart, EndsWithItsMessage) { expectfatal(); }

// No window can be as large as asked, so the window device cannot start.
const FatalCase failedstarts[] = {
    {"failedstart",
     [] {
       prefsize(20000, 20000);
       vstart("mswin");
     },
     "kalto: error while setting up device\n"},
    {"failedswitch",
     started([] {
       prefsize(20000, 20000);
       vnewdev("mswin");
     }),
     "kalto: error while setting up device\n"},
};
INSTANTIATE_TEST_SUITE_P(Table, FailedStart, ::testing::ValuesIn(failedstarts), fatalcasename);

}  // namespace
