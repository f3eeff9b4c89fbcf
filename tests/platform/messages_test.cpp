// The message queue: arrival order, the quit rule, posting rules, key
// translation, and waits that nothing can end.
#include "tests/support/layer.h"

namespace kaltotest {

using namespace kalto;

namespace {

using Queue = LayerTest;

// Keeps only the message ids, in order, for comparing against an expected list.
std::vector<UINT> kinds(const std::vector<MSG> &ms) {
  std::vector<UINT> k;
  for (const MSG &m : ms) k.push_back(m.message);
  return k;
}

TEST_F(Queue, PostedMessagesAndInputComeInArrivalOrderAndQuitComesLast) {
  HWND w = makewindow(200, 100);
  ASSERT_TRUE(w);
  PostQuitMessage(7);  // requested first, delivered only once nothing waits
  ASSERT_TRUE(PostMessage(w, WM_USER + 5, 1, 2));
  memorydisplay::key('A', 'a', true);
  ASSERT_TRUE(PostMessage(nullptr, WM_USER, 0, 0));
  // A click gives three entries: a move to the point, then button down and up.
  memorydisplay::click(w, 10, MENUHEIGHT + 10);
  std::vector<MSG> got = pending();
  EXPECT_EQ(kinds(got), (std::vector<UINT>{WM_USER + 5, WM_KEYDOWN, WM_USER, WM_MOUSEMOVE,
                                           WM_LBUTTONDOWN, WM_LBUTTONUP, WM_QUIT}));
  EXPECT_EQ(got[0].hwnd, w);
  EXPECT_EQ(got[0].wParam, 1u);
  EXPECT_EQ(got[0].lParam, 2);
  EXPECT_EQ(got[2].hwnd, nullptr);  // a null window posts to the application
  EXPECT_EQ(got[6].wParam, 7u);
}

TEST_F(Queue, QuitIsReportedOnlyWhenNothingElseWaitsAndPeekCanLeaveIt) {
  PostQuitMessage(3);
  PostMessage(nullptr, WM_USER, 0, 0);
  MSG m;
  // PM_NOREMOVE shows the first waiting message without taking it, so the GetMessage after it gets
  // the same one.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));  // still there for GetMessage
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));  // taken once only
}

TEST_F(Queue, ADestroyedWindowRefusesPostsButWhatWasQueuedStillArrives) {
  HWND w = makewindow(100, 100);
  ASSERT_TRUE(PostMessage(w, WM_USER, 0, 0));
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, WM_USER + 1, 0, 0));
  std::vector<MSG> got = pending();
  // The marker posted before the destruction is still taken (so a drain
  // waiting for it ends), and dispatching it calls nobody.
  ASSERT_EQ(kinds(got), (std::vector<UINT>{WM_USER, WM_QUIT}));
  // Cleared so the dispatch below is the only thing that could add a record.
  received.clear();
  EXPECT_EQ(DispatchMessage(&got[0]), 0);
  EXPECT_TRUE(received.empty());
}

TEST_F(Queue, AWaitThatNothingCanEndReturnsTheQuitMessage) {
  MSG m;
  // No window at all.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  // A window, but nothing drives the display.
  HWND w = makewindow(100, 100);
  dispatchall();
  PostQuitMessage(4);
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 4u);
  // A second wait with nothing new returns the same quit code again.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));  // again, with the last code
  EXPECT_EQ(m.wParam, 4u);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(Queue, TheQueueIsBoundedAndPostingToAFullQueueFails) {
  int posted = 0;
  while (PostMessage(nullptr, WM_USER, 0, 0) && posted <= MAXQUEUE) posted++;
  EXPECT_EQ(posted, MAXQUEUE);
  EXPECT_EQ(pending().size(), size_t(MAXQUEUE));
}

TEST_F(Queue, PointerMovesAtTheTailShareOneEntry) {
  HWND w = makewindow(100, 100);
  dispatchall();
  // Three moves with nothing queued between them become one WM_MOUSEMOVE carrying the last
  // position, (3, 4).
  memorydisplay::clientpointer(w, 1, 1);
  memorydisplay::clientpointer(w, 2, 2);
  memorydisplay::clientpointer(w, 3, 4);
  std::vector<MSG> got = pending();
  ASSERT_EQ(kinds(got), (std::vector<UINT>{WM_MOUSEMOVE}));
  EXPECT_EQ(got[0].lParam, MAKELPARAM(3, 4));
}

struct KeyCase {
  const char *name;
  UINT vk;
  char ch;
  bool alt;
  std::vector<UINT> expected;  // messages after TranslateMessage of each
};

// Lets gtest name a case by its name field in failure output instead of printing its bytes.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class Keys : public LayerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, TranslateMessageQueuesTheCharacterRightAfterItsKey) {
  const KeyCase &c = GetParam();
  HWND w = makewindow(100, 100);
  dispatchall();
  if (c.alt) memorydisplay::key(VK_MENU, 0, true);
  memorydisplay::key(c.vk, c.ch, true);
  memorydisplay::key(c.vk, 0, false);
  if (c.alt) memorydisplay::key(VK_MENU, 0, false);
  std::vector<UINT> got;
  MSG m;
  // TranslateMessage on each message taken queues its WM_CHAR or WM_SYSCHAR directly behind it, so
  // the next Peek takes the character before the key up.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    got.push_back(m.message);
    EXPECT_EQ(m.hwnd, w);
    // The character is compared as unsigned char, so char(0xE9) matches 0xE9 and not a negative
    // value.
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) EXPECT_EQ(m.wParam, WPARAM((unsigned char)c.ch));
    else EXPECT_TRUE(m.wParam == c.vk || m.wParam == VK_MENU);
    TranslateMessage(&m);
  }
  EXPECT_EQ(got, c.expected);
}

// Test names come from the name field, so each name must be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"letter", 'A', 'a', false, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}},
        KeyCase{"high", 0xC0, char(0xE9), false, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}},
        KeyCase{"shift", VK_SHIFT, 0, false, {WM_KEYDOWN, WM_KEYUP}},
        KeyCase{"numlock", VK_NUMLOCK, 0, false, {WM_KEYDOWN, WM_KEYUP}},
        KeyCase{"alth", 'H', 'h', true, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP}}),
    [](const ::testing::TestParamInfo<KeyCase> &i) { return std::string(i.param.name); });

TEST_F(Queue, KeyMessagesCarryRepeatAndTransitionBits) {
  HWND w = makewindow(100, 100);
  dispatchall();
  memorydisplay::key('B', 'b', true);
  memorydisplay::key('B', 'b', true);  // held: repeats
  memorydisplay::key('B', 0, false);
  std::vector<MSG> got = pending();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].hwnd, w);
  // The low 16 bits are the repeat count, 1 for each entry.
  EXPECT_EQ(got[0].lParam & 0xffff, 1);
  // Bit 30 is the previous key state and bit 31 the transition, so 3 means both are set: a
  // release.
  EXPECT_EQ((got[0].lParam >> 30) & 3, 0);  // was up, going down
  EXPECT_EQ((got[1].lParam >> 30) & 3, 1);  // was already down
  EXPECT_EQ((got[2].lParam >> 30) & 3, 3);  // released
}

}  // namespace
}  // namespace kaltotest
