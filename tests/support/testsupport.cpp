/*
 * Provides file helpers, expected HPGL strings and the two fixtures the suites build on.
 * PlotterTest writes a device's output to a temporary file and reads it back after vexit;
 * RecordingTest starts hpgla4 into /dev/null and swaps its Ddraw for a recorder that logs each
 * line together with the pen position it starts from.
 */
#include "tests/support/testsupport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kaltotest {

// Example: "a\nb" becomes "a\r\nb".
std::string crlf(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string readfile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writefile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string temppath(const std::string &stem) {
  static int serial = 0;
  const char *dir = std::getenv("TMPDIR");
  std::ostringstream p;
  // The process id and the counter keep names distinct across processes and within one.
  p << (dir != nullptr ? dir : "/tmp") << "/kalto-" << stem << "-" << getpid() << "-" << serial++;
  return p.str();
}

std::string exactstderr(const std::string &message) {
  std::string re = "^";
  for (char c : message) {
    // Each regex metacharacter gets a backslash, so "a.b" yields ^a\.b, then a line end and $.
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  if (message.empty() || message.back() != '\n') re += '\n';
  return re + "$";
}

void PlotterTest::SetUp() {
  // In threadsafe style, a death test's child re-executes the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  path_ = temppath("plot");
}

void PlotterTest::TearDown() {
  // Calls vexit only when a device runs, so a test that already called finish() does not stop the
  // device twice.
  if (started()) vexit();
  std::remove(path_.c_str());
}

void PlotterTest::start(const char *device) {
  voutput(path_.c_str());
  vstart(device);
}

std::string PlotterTest::finish() {
  vexit();
  return readfile(path_);
}

std::string PlotterTest::body() {
  std::string all = finish();
  // The HPGL start sequence ends with its scaling command and no line end;
  // the DXY start writes nothing.
  std::size_t from = 0;
  const std::size_t scale = all.find(";SC 0,");
  // Begins after the semicolon that ends the SC command; in hpglstart's output that is the last
  // character.
  if (scale != std::string::npos) from = all.find(';', scale + 1) + 1;
  std::size_t to = all.rfind("SP 0;\r\n\x1b.)");
  if (to == std::string::npos) to = all.rfind("J 0\r\n\x1b.)");
  // Without a recognised end sequence, everything after the start is kept.
  return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string hpglstart(int p, int size) {
  std::ostringstream s;
  s << "\x1b.(;\x1b.I81;;17;\x1b.N;19:IN;IP 0,0," << p << "," << p << ";SC 0," << size << ",0," << size << ";";
  return s.str();
}

std::string plotterend(const char *pencmd) { return std::string(pencmd) + "\r\n\x1b.)"; }

std::ostream &operator<<(std::ostream &os, const DrawCall &c) {
  return os << "(" << c.fromx << "," << c.fromy << ")->(" << c.x << "," << c.y << ")";
}

std::vector<DrawCall> drawcalls;

namespace {
// The pen still holds the previous point when Ddraw runs, so it records the line's start.
int recorddraw(int x, int y) {
  drawcalls.push_back({position().penx, position().peny, x, y});
  return 0;
}
}  // namespace

void RecordingTest::SetUp() {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  voutput("/dev/null");
  vstart("hpgla4");
  driver().Ddraw = recorddraw;
  // Setting both extents to SIZE makes the full viewport and the whole surface the same square.
  extent().sizex = extent().sizey = SIZE;
  extent().sizesx = extent().sizesy = SIZE;
  viewport(-1, 1, -1, 1);
  drawcalls.clear();
}

void RecordingTest::TearDown() {
  if (started()) vexit();
}

}  // namespace kaltotest
