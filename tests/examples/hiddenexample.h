// The hidden-line example's test, shared by the devices that show it: each
// device's file is read by an independent reader, and the picture with the
// mode on must be part of the same program's picture with the mode off, with
// a good part of that gone. The png device's case is built with the png
// device only (png_examples_test.cpp).
#ifndef KALTO_TESTS_EXAMPLES_HIDDENEXAMPLE_H
#define KALTO_TESTS_EXAMPLES_HIDDENEXAMPLE_H

#include <functional>
#include <ostream>
#include <string>

#include "tests/support/picture.h"
#include "tests/support/testsupport.h"

namespace kaltotest {

struct ExampleReader {
  const char *device;
  std::function<Picture(const std::string &)> read;
};
inline std::ostream &operator<<(std::ostream &os, const ExampleReader &r) { return os << r.device; }

inline std::string readername(const ::testing::TestParamInfo<ExampleReader> &info) { return info.param.device; }

class HiddenExample : public ::testing::TestWithParam<ExampleReader> {
 protected:
  // The example's picture on the parameter's device; `args` "off" turns
  // the mode off.
  Picture picture(const std::string &args);
};

}  // namespace kaltotest

#endif
