// Shared test helpers.
#ifndef KALTO_TESTS_SUPPORT_TESTSUPPORT_H
#define KALTO_TESTS_SUPPORT_TESTSUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kalto.h"
#include "tests/support/state.h"

namespace kaltotest {

// Plotter streams are written with CR LF line ends; tests write the expected
// text with plain \n and convert it.
std::string crlf(const std::string &text);

std::string readfile(const std::string &path);
void writefile(const std::string &path, const std::string &bytes);

// A fresh path in the temporary directory, removed by the caller.
std::string temppath(const std::string &stem);

// Matches exactly `message` (plus the line end the reporter adds when the
// message has none) as the whole of standard error, for EXPECT_EXIT.
std::string exactstderr(const std::string &message);

// Plotter output captured in a file: start() selects it with voutput before
// vstart, finish() stops the device and returns the bytes written.
class PlotterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void start(const char *device);
  std::string finish();
  // The bytes written after the start sequence and before the closing one.
  // The start-up font is the Hershey font "futura.l", which writes nothing;
  // a hardware font selected later shows its size command here.
  std::string body();

  std::string path_;
};

// The start sequence an HPGL paper size writes. It has no line end, and the
// start-up Hershey font adds no size command, so the first command follows
// on the same line.
std::string hpglstart(int p, int size);
// The closing sequence of both families.
std::string plotterend(const char *pencmd);

// A driver whose Ddraw records its calls, installed over a started plotter,
// with the surface resized to `size` device units square.
struct DrawCall {
  int fromx, fromy, x, y;
  bool operator==(const DrawCall &o) const {
    return fromx == o.fromx && fromy == o.fromy && x == o.x && y == o.y;
  }
};
std::ostream &operator<<(std::ostream &os, const DrawCall &c);

extern std::vector<DrawCall> drawcalls;

// The plotter "hpgla4" writing to nowhere, its Ddraw replaced by a recorder
// and its surface made a 400-unit square with the full viewport.
class RecordingTest : public ::testing::Test {
 protected:
  static constexpr int SIZE = 400;
  void SetUp() override;
  void TearDown() override;
};

}  // namespace kaltotest

#endif
