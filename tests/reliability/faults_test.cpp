// Faults of the output: a write that fails and a fatal error in the middle
// of a plotter drawing.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/reliability/writeerror.h"

namespace kaltotest {

void stdoutto(const char *path) {
  std::fflush(stdout);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);
}

void plotterto(bool tostdout, const char *path) {
  if (tostdout)
    stdoutto(path);
  else
    voutput(path);
}

void stop() { vexit(); }
void switchdevice() { vnewdev("dxy"); }
void endwithoutvexit() { std::exit(0); }

namespace {

std::string writeerror() { return std::string("kalto: error writing output: ") + std::strerror(ENOSPC); }

TEST_P(WriteError, IsReportedAndEndsWithOne) {
  EXPECT_EXIT(
      {
        plotterto(GetParam().tostdout, "/dev/full");
        vstart(GetParam().device);
        move2(-1, -1);
        draw2(1, 1);
        GetParam().after();
        std::fputs("went on\n", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), exactstderr(writeerror()));
}

// Far more than the sink's buffer holds, so it is handed on while drawing.
void drawmuch() {
  for (int i = 0; i < 100000; i++) {
    move2(-1, -1);
    draw2(i % 2, 1);
  }
}

const WriteErrorCase writecases[] = {
    {"fileatvexit", "hpgla4", false, stop},
    {"stdoutatvexit", "hpgla4", true, stop},
    {"filewhiledrawing", "hpgla4", false, drawmuch},
    {"stdoutwhiledrawing", "hpgla4", true, drawmuch},
    {"fileatvnewdev", "hpgla4", false, switchdevice},
    {"stdoutatvnewdev", "hpgla4", true, switchdevice},
    {"fileatexit", "hpgla4", false, endwithoutvexit},
    {"stdoutatexit", "hpgla4", true, endwithoutvexit},
};
INSTANTIATE_TEST_SUITE_P(Table, WriteError, ::testing::ValuesIn(writecases),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------
// A fatal error in the middle of a drawing: the device is stopped, so the
// stream ends with its closing commands, and a file is closed before the
// program ends.
// ------------------------------------------------------------------------

struct StreamCase {
  const char *name;
  const char *device;
  bool tostdout;
  std::string stream;
};
std::ostream &operator<<(std::ostream &os, const StreamCase &c) { return os << c.name; }

class FatalMidDrawing : public ::testing::TestWithParam<StreamCase> {};

std::string watched;  // the output file the exit handler looks for

// Run at exit, after vfail has stopped the device: no descriptor of the
// process may still refer to the output file.
void reportopenfile() {
  DIR *d = opendir("/proc/self/fd");
  if (d == nullptr) return;
  while (dirent *e = readdir(d)) {
    char link[4096];
    const std::string fd = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(fd.c_str(), link, sizeof link - 1);
    if (n > 0 && std::string(link, static_cast<std::size_t>(n)) == watched) std::fputs("still open\n", stderr);
  }
  closedir(d);
}

TEST_P(FatalMidDrawing, LeavesACompleteStream) {
  // The child is a fork of this process, so both see the same file name.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string path = temppath("middrawing");
  EXPECT_EXIT(
      {
        watched = path;
        plotterto(GetParam().tostdout, path.c_str());
        if (!GetParam().tostdout) std::atexit(reportopenfile);
        vstart(GetParam().device);
        move2(-1, -1);
        draw2(0, 0);
        popmatrix();
        std::fputs("went on\n", stderr);
      },
      ::testing::ExitedWithCode(1), exactstderr("popmatrix: matrix stack empty"));
  EXPECT_EQ(readfile(path), GetParam().stream);
  std::remove(path.c_str());
}

const std::string hpglstream =
    hpglstart(7721, 7320) + crlf("PU 0 0;\nPD 3660 3660;\n") + plotterend("SP 0;");
const std::string dxystream = crlf("M 0,0\nD 960,960\n") + plotterend("J 0");

const StreamCase streamcases[] = {
    {"hpglfile", "hpgla4", false, hpglstream},
    {"hpglstdout", "hpgla4", true, hpglstream},
    {"dxyfile", "dxy", false, dxystream},
    {"dxystdout", "dxy", true, dxystream},
};
INSTANTIATE_TEST_SUITE_P(Table, FatalMidDrawing, ::testing::ValuesIn(streamcases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltotest
