// Faults of the output: a write that fails, a fatal error in the middle of a
// plotter drawing, and the window closed in the middle of a drawing.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/testsupport.h"
#include "tests/window/winsupport.h"

using namespace kaltotest;

namespace {

// Standard output goes to `path` from here on.
void stdoutto(const char *path) {
  std::fflush(stdout);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);
}

// Where the device writes: a file chosen with voutput, or standard output.
void plotterto(bool tostdout, const char *path) {
  if (tostdout)
    stdoutto(path);
  else
    voutput(path);
}

std::string writeerror() { return std::string("kalto: error writing output: ") + std::strerror(ENOSPC); }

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
std::ostream &operator<<(std::ostream &os, const WriteErrorCase &c) { return os << c.name; }

class WriteError : public ::testing::TestWithParam<WriteErrorCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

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
void stop() { vexit(); }
void switchdevice() { vnewdev("dxy"); }
void endwithoutvexit() { std::exit(0); }

// The PNG picture is written only when the device stops or the program ends.
const WriteErrorCase writecases[] = {
    {"fileatvexit", "hpgla4", false, stop},
    {"stdoutatvexit", "hpgla4", true, stop},
    {"filewhiledrawing", "hpgla4", false, drawmuch},
    {"stdoutwhiledrawing", "hpgla4", true, drawmuch},
    {"fileatvnewdev", "hpgla4", false, switchdevice},
    {"stdoutatvnewdev", "hpgla4", true, switchdevice},
    {"fileatexit", "hpgla4", false, endwithoutvexit},
    {"stdoutatexit", "hpgla4", true, endwithoutvexit},
    {"pngfileatvexit", "png", false, stop},
    {"pngstdoutatvexit", "png", true, stop},
    {"pngfileatvnewdev", "png", false, switchdevice},
    {"pngstdoutatvnewdev", "png", true, switchdevice},
    {"pngfileatexit", "png", false, endwithoutvexit},
    {"pngstdoutatexit", "png", true, endwithoutvexit},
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

// ------------------------------------------------------------------------
// The window closed in the middle of a long drawing: the program ends with
// status 0 at the drain of the draw that follows the one whose drain took the
// close, after the shell's clean-up; it draws on into nothing no longer.
// ------------------------------------------------------------------------

using WindowClosed = WindowTest;

int drawn = 0;  // draws that returned
void reportdrawn() {
  const bool cleaned = !kalto::windowbuffers().backbitmap && !kalto::windowbuffers().memdc;
  std::fprintf(stderr, "drew %d%s\n", drawn, cleaned ? ", cleaned" : "");
}

TEST_F(WindowClosed, InTheMiddleOfADrawingEndsWithZero) {
  EXPECT_EXIT(
      {
        std::atexit(reportdrawn);
        move2(-1, -1);
        for (drawn = 0; drawn < 20000; drawn++) {
          if (drawn == 5000) kalto::memorydisplay::close(kalto::mainwindow());
          draw2(drawn % 2 == 0 ? 1 : -1, (drawn % 200) / 100.0 - 1);
        }
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^drew 5001, cleaned\n$");
}

}  // namespace
