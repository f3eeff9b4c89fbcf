// The application shell on the memory display: the argument vector, the
// entry, the key wait and key poll, the About box during a wait, the ends by
// closing the window or by a quit request, and the error box.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/scene.h"
#include "tests/support/winsupport.h"

using namespace kaltotest;
using namespace kalto;

// The application the entry runs in these tests: it keeps its arguments and
// draws a line on the window device, which it leaves running.
std::vector<std::string> applicationargs;
void kaltomain(int argc, char **argv) {
  for (int i = 0; i < argc; i++) applicationargs.push_back(argv[i]);
  if (argv && argv[argc] != nullptr) applicationargs.push_back("(vector not ended by null)");
  vstart("mswin");
  move2(-1, -1);
  draw2(1, 1);
}

namespace {

// ------------------------------------------------------------------------
// Arguments and entry
// ------------------------------------------------------------------------

struct SplitCase {
  const char *name;
  std::string line;
  std::vector<std::string> args;
};

std::ostream &operator<<(std::ostream &os, const SplitCase &c) { return os << c.name; }

class Split : public ::testing::TestWithParam<SplitCase> {
 protected:
  void TearDown() override { shellcleanup(); }
};

TEST_P(Split, WordsAreRunsOfNonBlanksAfterTheProgramName) {
  buildarguments(GetParam().line.c_str());
  std::vector<std::string> got;
  for (int i = 0; i < shell.argc; i++) got.push_back(shell.argv[i]);
  EXPECT_EQ(got, GetParam().args);
  EXPECT_EQ(shell.argv[shell.argc], nullptr);
}

const std::string longword(150, 'w');

INSTANTIATE_TEST_SUITE_P(
    Table, Split,
    ::testing::Values(SplitCase{"twoblanks", "a  bb c", {"kalto", "a", "bb", "c"}},
                      SplitCase{"empty", "", {"kalto"}},
                      SplitCase{"onlyblanks", "   ", {"kalto"}},
                      SplitCase{"outerblanks", "  lead trail  ", {"kalto", "lead", "trail"}},
                      SplitCase{"tabisnotablank", "a\tb c", {"kalto", "a\tb", "c"}},
                      SplitCase{"wordsofanylength", longword + " next", {"kalto", longword, "next"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Writes "cleaned" at exit if the shell's clean-up ran on the way out.
void reportcleanup() {
  if (!windowbuffers().backbitmap && !windowbuffers().memdc && !shell.argv) std::fputs("cleaned\n", stderr);
}

TEST(Entry, RunsTheApplicationWithItsArgumentsAndEndsWithZero) {
  inchild([](Faults &f) {
    usememorydisplay();
    char line[] = "-x  file";
    int code = WinMain(AppInstance(), nullptr, line, SW_SHOWNORMAL);
    f.expect(code == 0, "the entry returns 0");
    f.expect(applicationargs == std::vector<std::string>{"kalto", "-x", "file"}, "the arguments");
    f.expect(shell.classregistered, "the class is registered");
    f.expect(!shell.argv && !windowbuffers().backbitmap, "the shell's resources are released");
  });
}

TEST(Entry, WithoutItsClassTheApplicationNeverRuns) {
  inchild([](Faults &f) {
    usememorydisplay();
    WNDCLASS taken{};
    taken.lpfnWndProc = DefWindowProc;
    taken.lpszClassName = "kaltowclass";  // class names match without regard to case
    RegisterClass(&taken);
    char line[] = "a";
    f.expect(WinMain(AppInstance(), nullptr, line, SW_SHOWNORMAL) == 0, "the entry returns 0");
    f.expect(applicationargs.empty(), "the application did not run");
  });
}

// ------------------------------------------------------------------------
// Key wait and key poll
// ------------------------------------------------------------------------

using Keys = WindowTest;

struct PollCase {
  const char *name;
  std::function<void()> keys;
  int result;
};

std::ostream &operator<<(std::ostream &os, const PollCase &c) { return os << c.name; }

class KeyPoll : public WindowTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(KeyPoll, GivesTheCharacterWhileItsKeyIsDown) {
  GetParam().keys();
  EXPECT_EQ(checkkey(), GetParam().result);
}

using memorydisplay::key;
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPoll,
    ::testing::Values(PollCase{"none", [] {}, 0},
                      PollCase{"held", [] { key('A', 'a', true); }, 'a'},
                      PollCase{"released", [] { key('A', 'a', true); key('A', 0, false); }, 0},
                      PollCase{"shiftreleased",
                               [] {
                                 key(VK_SHIFT, 0, true);
                                 key('A', 'A', true);
                                 key(VK_SHIFT, 0, false);
                               },
                               'A'},
                      PollCase{"capsandnumlockreleased",
                               [] {
                                 key('B', 'b', true);
                                 key(VK_CAPITAL, 0, true);
                                 key(VK_CAPITAL, 0, false);
                                 key(VK_NUMLOCK, 0, true);
                                 key(VK_NUMLOCK, 0, false);
                               },
                               'b'},
                      PollCase{"otherkeyreleased",
                               [] {
                                 key('B', 'b', true);
                                 key(VK_SPACE, 0, false);
                               },
                               0},
                      PollCase{"above127", [] { key(0xDE, char(0xE9), true); }, 0xE9 - 256}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Keys, AKeyTypedWhileMinimisedDoesNotEndTheWait) {
  play({[] {
          memorydisplay::minimise(mainwindow());
          memorydisplay::type('m');
        },
        [] {
          memorydisplay::restore(mainwindow());
          memorydisplay::type('r');
        }});
  EXPECT_EQ(getkey(), 'r');
  EXPECT_EQ(movesplayed(), 2u);
}

struct AboutCase {
  const char *name;
  std::function<void(HWND)> close;
};

std::ostream &operator<<(std::ostream &os, const AboutCase &c) { return os << c.name; }

class AboutDuringWait : public WindowTest, public ::testing::WithParamInterface<AboutCase> {};

// The user opens Help, chooses About, closes the box, then types.
TEST_P(AboutDuringWait, TheBoxIsShownAndTheWaitGoesOn) {
  HWND box = nullptr;
  play({[] {
          RECT title{};
          GetMenuTitleRect(mainwindow(), 0, &title);
          memorydisplay::click(mainwindow(), (title.left + title.right) / 2, (title.top + title.bottom) / 2);
        },
        [] {
          HWND popup = GetOpenMenu(mainwindow());
          RECT item{};
          GetMenuItemRect(popup, 0, &item);
          memorydisplay::click(popup, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        },
        [&] {
          box = GetActiveWindow();
          GetParam().close(box);
        },
        [] { memorydisplay::type('k'); }});
  EXPECT_EQ(getkey(), 'k');
  EXPECT_EQ(movesplayed(), 4u);
  EXPECT_NE(box, mainwindow());
  EXPECT_FALSE(IsWindow(box));  // it was a box of its own, and it is gone
}

// The keys that choose from or leave a menu opened with Alt+H are the
// menu's: none of them is the character the wait is for.
void openhelpbykeyboard() {
  memorydisplay::key(VK_MENU, 0, true);
  memorydisplay::type('h');
  memorydisplay::key(VK_MENU, 0, false);
}

TEST_F(WindowTest, ReturnInAKeyboardMenuChoosesAboutWithoutEndingTheWait) {
  HWND box = nullptr;
  play({[] { openhelpbykeyboard(); },
        [] { memorydisplay::type('\r'); },
        [&] {
          box = GetActiveWindow();
          memorydisplay::pressbutton(box, IDOK);
        },
        [] { memorydisplay::type('k'); }});
  EXPECT_EQ(getkey(), 'k');
  EXPECT_EQ(movesplayed(), 4u);
  EXPECT_NE(box, mainwindow());
}

TEST_F(WindowTest, EscapeFromAKeyboardMenuDoesNotEndTheWait) {
  play({[] { openhelpbykeyboard(); }, [] { memorydisplay::type(27); }, [] { memorydisplay::type('k'); }});
  EXPECT_EQ(getkey(), 'k');
  EXPECT_EQ(movesplayed(), 3u);
}

// The drain after each primitive answers the menu and the About box in the
// middle of a long drawing: the menu at the first primitive after the
// user's move, the box the menu asked for (posted after that drain's
// marker) at the next; and the drawing goes on.
TEST_F(WindowTest, TheMenuAndTheAboutBoxAnswerInTheMiddleOfADrawing) {
  HWND box = nullptr;
  play({[] { memorydisplay::type('\r'); },
        [&] {
          box = GetActiveWindow();
          memorydisplay::pressbutton(box, IDOK);
        }});
  Scene scene(11);
  for (int i = 0; i < 200; i++) scene.next();
  openhelpbykeyboard();
  EXPECT_EQ(movesplayed(), 0u);
  draw2(0.5, 0.5);
  EXPECT_EQ(movesplayed(), 1u);
  draw2(-0.5, 0.5);
  EXPECT_EQ(movesplayed(), 2u);
  EXPECT_NE(box, nullptr);
  EXPECT_NE(box, mainwindow());
  EXPECT_FALSE(IsWindow(box));
  for (int i = 0; i < 200; i++) scene.next();
  EXPECT_EQ(movesplayed(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AboutDuringWait,
    ::testing::Values(AboutCase{"ok", [](HWND b) { memorydisplay::pressbutton(b, IDOK); }},
                      AboutCase{"cancel", [](HWND) { memorydisplay::type(27); }}),
    [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------
// Ends: closing the window, quit requests, fatal errors
// ------------------------------------------------------------------------

using Ends = WindowTest;

TEST_F(Ends, ClosingTheWindowDuringAKeyWaitEndsWithZeroAfterTheCleanUp) {
  EXPECT_EXIT(
      {
        std::atexit(reportcleanup);
        play({[] { memorydisplay::close(mainwindow()); }});
        getkey();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

TEST_F(Ends, ClosingTheWindowWhileDrawingEndsAtTheNextDrain) {
  EXPECT_EXIT(
      {
        std::atexit(reportcleanup);
        memorydisplay::close(mainwindow());
        move2(-1, -1);
        draw2(1, 1);  // its drain destroys the window
        draw2(1, -1);  // and this one takes the quit request
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

TEST_F(Ends, ClosingDuringAKeyPollEndsWithZero) {
  EXPECT_EXIT(
      {
        std::atexit(reportcleanup);
        memorydisplay::close(mainwindow());
        checkkey();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

// A quit request while the window is minimised: the drain still runs to its
// marker (the quit is only delivered once nothing else waits) and returns;
// the request is still there for the next key wait.
TEST_F(Ends, AQuitWhileMinimisedDoesNotEndTheDrain) {
  EXPECT_EXIT(
      {
        std::atexit(reportcleanup);
        memorydisplay::minimise(mainwindow());
        drainmessages();
        PostQuitMessage(0);
        std::fprintf(stderr, "drained %d\n", drainmessages());
        getkey();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^drained 0\ncleaned\n$");
}

// A drain whose marker cannot be posted (the queue is full) while the window
// is minimised: the quit it then takes ends it, since no marker will come.
TEST_F(Ends, ADrainWithoutItsMarkerEndsAtTheQuit) {
  EXPECT_EXIT(
      {
        alarm(30);  // a drain that waited for ever would end the child by a signal
        std::atexit(reportcleanup);
        memorydisplay::minimise(mainwindow());
        drainmessages();
        int posted = 0;
        while (posted <= MAXQUEUE && PostMessage(mainwindow(), WM_USER + 7, 0, 0)) posted++;
        PostQuitMessage(0);
        drainmessages();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

// A minimised window closed by the window manager: the drain that takes the
// close returns at its marker, and the next one, which can post no marker to
// the destroyed window, ends at the quit.
TEST_F(Ends, AMinimisedWindowClosedEndsTheNextDrain) {
  EXPECT_EXIT(
      {
        std::atexit(reportcleanup);
        memorydisplay::minimise(mainwindow());
        memorydisplay::close(mainwindow());
        drainmessages();
        drainmessages();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^cleaned\n$");
}

TEST_F(Ends, AFatalErrorShowsTheBoxAndEndsWithOneOnceItIsClosed) {
  EXPECT_EXIT(
      {
        play({[] {
          HWND box = GetActiveWindow();
          RECT ok;
          if (box != mainwindow() && GetDialogItemRect(box, IDOK, &ok)) std::fputs("box\n", stderr);
          memorydisplay::pressbutton(box, IDOK);
        }});
        popmatrix();
      },
      ::testing::ExitedWithCode(1), "^box\n$");
}

TEST_F(Ends, WithItsWindowGoneAFatalMessageGoesToStandardError) {
  EXPECT_EXIT(
      {
        DestroyWindow(mainwindow());
        posterror("gone");
        std::exit(5);
      },
      ::testing::ExitedWithCode(5), "^gone\n$");
}

using ErrorBox = WindowTest;

// The pixels of the box in front, then close it.
Picture takebox(HWND *box) {
  *box = GetActiveWindow();
  Picture p = windowpicture(*box);
  memorydisplay::pressbutton(*box, IDOK);
  return p;
}

// The error report shows the box a message box with the text, the caption
// and the exclamation mark makes, then asks for the window's end.
TEST_F(ErrorBox, TheReportShowsTheTextAndAsksToEnd) {
  const char *text = "draw: kalto not initialised";
  HWND shown = nullptr, reference = nullptr, other = nullptr;
  Picture report, expected, different;
  play({[&] { report = takebox(&shown); }});
  PostMessage(mainwindow(), ERRORREPORT, 0, reinterpret_cast<LPARAM>(text));
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  while (m.message != ERRORREPORT) {
    DispatchMessage(&m);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  }
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_DESTROY);
  EXPECT_EQ(m.hwnd, mainwindow());

  play({[&] { expected = takebox(&reference); }});
  MessageBox(mainwindow(), text, "A KALTO error has occurred!", MB_OK | MB_ICONEXCLAMATION);
  play({[&] { different = takebox(&other); }});
  MessageBox(mainwindow(), "draw: kalto not initialise", "A KALTO error has occurred!",
             MB_OK | MB_ICONEXCLAMATION);
  ASSERT_NE(shown, mainwindow());
  EXPECT_GT(report.width, 0);
  EXPECT_EQ(report.width, expected.width);
  EXPECT_EQ(report.height, expected.height);
  EXPECT_TRUE(report.pixels == expected.pixels);
  EXPECT_FALSE(report.pixels == different.pixels);
}

}  // namespace
