// What the platform tests share: an application's resources (the same menu
// and About box the shell describes), a window procedure that records what
// it receives, and a fixture that leaves the layer as it found it.
#ifndef KALTO_TESTS_SUPPORT_LAYER_H
#define KALTO_TESTS_SUPPORT_LAYER_H

#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/memory/memory.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "tests/support/testmenu.h"

namespace kaltotest {

using testmenu::IDM_ABOUT;

extern const kalto::RESOURCE testresources[];
extern const int testresourcecount;

struct Received {
  kalto::HWND hwnd;
  kalto::UINT message;
  kalto::WPARAM wParam;
  kalto::LPARAM lParam;
};
// Everything the recording procedure received, in order.
extern std::vector<Received> received;
// Records the message; WM_DESTROY posts the quit request 0; WM_PAINT
// validates; WM_COMMAND IDM_ABOUT runs the About box; everything else goes to
// DefWindowProc.
kalto::LRESULT recordingproc(kalto::HWND, kalto::UINT, kalto::WPARAM, kalto::LPARAM);
kalto::BOOL aboutproc(kalto::HWND, kalto::UINT, kalto::WPARAM, kalto::LPARAM);
extern int aboutresult;  // what the last About box returned

// Register the test class (once) with the menu, and make a shown window of
// client width x height.
kalto::HWND makewindow(int width, int height);

// Tests run on the memory display with nothing typing: a wait that nothing
// answers ends with the quit message.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Take messages until none waits; returns them (quit included, as
  // WM_QUIT) without dispatching.
  std::vector<kalto::MSG> pending();
  // Take and dispatch messages until none waits.
  void dispatchall();
};

}  // namespace kaltotest

#endif
