// Tables of fatal paths: each case runs in a fresh child process, which must
// end with status 1 and exactly the case's message on standard error.
#ifndef KALTO_TESTS_SUPPORT_FATAL_H
#define KALTO_TESTS_SUPPORT_FATAL_H

#include <functional>
#include <ostream>
#include <string>

#include "tests/support/testsupport.h"

namespace kaltotest {

struct FatalCase {
  const char *name;
  std::function<void()> call;
  std::string message;
};

inline std::ostream &operator<<(std::ostream &os, const FatalCase &c) { return os << c.name; }

// The child re-runs the test program from the start, so every case begins
// with no device ever started.
class FatalTest : public ::testing::TestWithParam<FatalCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void expectfatal() {
    EXPECT_EXIT(GetParam().call(), ::testing::ExitedWithCode(1), exactstderr(GetParam().message));
  }
};

// Names the instantiated cases after the table's names.
inline std::string fatalcasename(const ::testing::TestParamInfo<FatalCase> &info) {
  return info.param.name;
}

// `call` after starting the A4 plotter writing to nowhere.
inline std::function<void()> started(std::function<void()> call) {
  return [call] {
    voutput("/dev/null");
    vstart("hpgla4");
    call();
  };
}

// `call` after starting the A4 plotter and stopping it again.
inline std::function<void()> stopped(std::function<void()> call) {
  return started([call] {
    vexit();
    call();
  });
}

}  // namespace kaltotest

#endif
