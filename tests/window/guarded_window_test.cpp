// A fatal error in a guarded call on the window device: no error box (the
// message is kept for getfatalerror), the device stopped, and the window
// device starts and draws again in the same process.
#include <cstdio>
#include <cstdlib>

#include "tests/support/winsupport.h"

using namespace kaltotest;
using namespace kalto;

namespace {

using GuardedWindow = WindowTest;

TEST_F(GuardedWindow, FatalErrorShowsNoBoxAndTheWindowStartsAgain) {
  color(1);
  move2(-1, 0);
  draw2(1, 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(trypopmatrix(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(getfatalerror(), "popmatrix: matrix stack empty");
  EXPECT_FALSE(started());
  // The box would have waited for a move of the script.
  EXPECT_EQ(movesplayed(), 0u);

  ASSERT_EQ(tryvstart("mswin"), 0);
  ASSERT_EQ(trycolor(2), 0);
  ASSERT_EQ(trymove2(0, -1), 0);
  ASSERT_EQ(trydraw2(0, 1), 0);
  // The line across the window, in green.
  EXPECT_GE(clientpicture(mainwindow()).count(GREEN), extent().sizey - 1);
  EXPECT_EQ(tryvexit(), 0);
}

// The quit request a stop posts is for the stopped window's loop: a second
// start withdraws it, so its first key wait waits for a key instead of
// ending the program.
TEST_F(GuardedWindow, ASecondStartWaitsForItsKey) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vexit();
        play({[] { memorydisplay::type('k'); }});
        vstart("mswin");
        std::fprintf(stderr, "key %c\n", getkey());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^key k\n$");
}

}  // namespace
