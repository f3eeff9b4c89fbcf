// The window closed in the middle of a long drawing: the program ends with
// status 0 at the drain of the draw that follows the one whose drain took the
// close, after the shell's clean-up; it draws on into nothing no longer.
#include <cstdio>
#include <cstdlib>

#include "tests/support/winsupport.h"

using namespace kaltotest;

namespace {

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
