// What the fault tables share: where the output goes, the message of a
// write that fails, and the write-error case, whose table each device group
// fills in its own file.
#ifndef KALTO_TESTS_RELIABILITY_WRITEERROR_H
#define KALTO_TESTS_RELIABILITY_WRITEERROR_H

#include <functional>
#include <ostream>
#include <string>

#include "tests/support/testsupport.h"

namespace kaltotest {

// Standard output goes to `path` from here on.
void stdoutto(const char *path);
// Where the device writes: a file chosen with voutput, or standard output.
void plotterto(bool tostdout, const char *path);

// ------------------------------------------------------------------------
// A write that fails: reported with its cause, and the program ends with 1,
// whenever the failure shows (the flush of a full buffer while drawing, the
// flush and close at vexit or at a device switch, the flush at exit when the
// program never called vexit). Nothing after the failing call runs.
// ------------------------------------------------------------------------

struct WriteErrorCase {
  const char *name;
  const char *device;
  bool tostdout;
  std::function<void()> after;  // what follows a short drawing
};
inline std::ostream &operator<<(std::ostream &os, const WriteErrorCase &c) { return os << c.name; }

class WriteError : public ::testing::TestWithParam<WriteErrorCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// What may follow the drawing: stopping the device, switching to the DXY
// plotter, ending the program without either.
void stop();
void switchdevice();
void endwithoutvexit();

}  // namespace kaltotest

#endif
