// Modal loops: the About box, the message box and the menu, driven through
// the memory display's wait hook, which plays the user's part.
#include <functional>

#include "tests/support/layer.h"

namespace kaltotest {

using namespace kalto;

namespace {

// The user's moves, one per wait of the application.
std::vector<std::function<void()>> script;
size_t step = 0;
// Runs as the memory display's wait hook: each time a loop of the application waits, the next move
// runs once, and once the script is used up a wait does nothing, so no further input ever arrives.
void playscript() {
  if (step < script.size()) script[step++]();
}

class Modal : public LayerTest {
 protected:
  // The script is cleared before the hook is installed, so no move left from an earlier test can
  // run; the new window's own messages are dispatched and then dropped from received, leaving each
  // test only its own traffic.
  void SetUp() override {
    LayerTest::SetUp();
    script.clear();
    step = 0;
    memorydisplay::setwaithook(playscript);
    main = makewindow(300, 200);
    ASSERT_TRUE(main);
    dispatchall();
    received.clear();
    aboutresult = 0;
  }
  // The About box or message box in front, after checking it is one.
  static HWND box() {
    HWND b = GetActiveWindow();
    EXPECT_NE(b, main);
    return b;
  }

 public:
  // Static so that the static box() and the free dialogmessages() can compare against it.
  static HWND main;
};
HWND Modal::main = nullptr;

// Messages taken by any window other than the main one, in order, skipping those with no window
// handle, so a box's own traffic can be checked.
std::vector<UINT> dialogmessages() {
  std::vector<UINT> m;
  for (const Received &r : received)
    if (r.hwnd != Modal::main && r.hwnd) m.push_back(r.message);
  return m;
}

struct Answer {
  const char *name;
  std::function<void(HWND)> act;
  int result;  // aboutproc ends with the command + 10
};

void PrintTo(const Answer &a, std::ostream *os) { *os << a.name; }

class AboutAnswers : public Modal, public ::testing::WithParamInterface<Answer> {};

TEST_P(AboutAnswers, TheAboutBoxEndsWithItsButtonOrKeyboardOrClose) {
  const Answer &a = GetParam();
  // The single move runs at the About loop's first wait, by which time the box is the active
  // window.
  script = {[&] { a.act(box()); }};
  // Posting leaves the command to dispatchall, and dispatching it is what opens the modal loop.
  PostMessage(main, WM_COMMAND, IDM_ABOUT, 0);
  dispatchall();
  EXPECT_EQ(aboutresult, a.result);
  ASSERT_GE(dialogmessages().size(), 2u);
  EXPECT_EQ(dialogmessages()[0], WM_INITDIALOG);
  EXPECT_EQ(GetActiveWindow(), main);  // gone, and the owner takes input again
}

INSTANTIATE_TEST_SUITE_P(
    Table, AboutAnswers,
    ::testing::Values(
        Answer{"ok", [](HWND d) { memorydisplay::pressbutton(d, IDOK); }, IDOK + 10},
        Answer{"enter", [](HWND) { memorydisplay::type('\r'); }, IDOK + 10},
        Answer{"space", [](HWND) { memorydisplay::type(' '); }, IDOK + 10},
        Answer{"escape", [](HWND) { memorydisplay::type(27); }, IDCANCEL + 10},
        Answer{"close", [](HWND d) { memorydisplay::close(d); }, IDCANCEL + 10}),
    [](const ::testing::TestParamInfo<Answer> &i) { return std::string(i.param.name); });

TEST_F(Modal, TheAboutBoxIsLaidOutInDialogUnitsOfTheSystemFont) {
  HWND dialog = nullptr;
  RECT screen{}, ok{}, mainrect{};
  script = {[&] {
    dialog = box();
    GetWindowScreenRect(dialog, &screen);
    GetDialogItemRect(dialog, IDOK, &ok);
    memorydisplay::pressbutton(dialog, IDOK);
  }};
  PostMessage(main, WM_COMMAND, IDM_ABOUT, 0);
  dispatchall();
  GetWindowScreenRect(main, &mainrect);
  HDC dc = GetDC(main);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(main, dc);
  // Example: with an average width of 8 and a height of 16, the box is 144 * 8 / 4 = 288 wide and
  // 75 * 16 / 8 = 150 high; multiplying before dividing truncates only once.
  int ux = tm.tmAveCharWidth, uy = tm.tmHeight;  // four and eight dialog units
  EXPECT_EQ(screen.right - screen.left, 144 * ux / 4);
  EXPECT_EQ(screen.bottom - screen.top, 75 * uy / 8);
  EXPECT_EQ(screen.left - mainrect.left, 22 * ux / 4);  // from the owner's client area
  // The offset is taken from the window's top, so the menu bar's height comes before the 17 dialog
  // units.
  EXPECT_EQ(screen.top - mainrect.top, MENUHEIGHT + 17 * uy / 8);
  // The button's rectangle is in the box's own coordinates, unlike the screen rectangles above.
  EXPECT_EQ(ok.left, 53 * ux / 4);
  EXPECT_EQ(ok.top, 59 * uy / 8);
  EXPECT_EQ(ok.right, (53 + 32) * ux / 4);
  EXPECT_EQ(ok.bottom, (59 + 14) * uy / 8);
}

TEST_F(Modal, TheOwnerTakesNoInputWhileTheBoxIsOpenButPaintsAndLeavesPrivateMessages) {
  // Posted before the box opens; it must still be pending afterwards, untouched by the modal loop.
  PostMessage(main, WM_USER, 0, 0);  // a drain's marker, say
  // The first move tries input on the disabled owner, asks for a repaint and posts a second
  // private message; the second move ends the box.
  script = {[&] {
              memorydisplay::click(main, 20, MENUHEIGHT + 20);  // ignored: the owner is disabled
              memorydisplay::close(main);                        // also ignored
              InvalidateRect(main, nullptr, FALSE);              // painting still happens
              PostMessage(main, WM_USER + 1, 0, 0);
            },
            [&] { memorydisplay::pressbutton(box(), IDOK); }};
  PostQuitMessage(0);  // pending all along: a modal loop never takes it
  EXPECT_EQ(MessageBox(main, "Something went wrong\n", "A KALTO error has occurred!",
                       MB_OK | MB_ICONEXCLAMATION),
            IDOK);
  std::vector<UINT> tomain;
  for (const Received &r : received)
    if (r.hwnd == main) tomain.push_back(r.message);
  // Of everything aimed at the owner while the box was open, only the repaint got through.
  EXPECT_EQ(tomain, (std::vector<UINT>{WM_PAINT}));
  EXPECT_TRUE(IsWindow(main));
  std::vector<MSG> left = pending();
  // The queue keeps the two posted messages in order and puts WM_QUIT after both, though the quit
  // was requested before WM_USER + 1 was posted.
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].message, WM_USER);
  EXPECT_EQ(left[1].message, WM_USER + 1);
  EXPECT_EQ(left[2].message, WM_QUIT);
}

TEST_F(Modal, AMessageBoxShowsItsTextIconAndButton) {
  HWND b = nullptr;
  RECT ok{}, rect{};
  COLORREF iconpixel = 0;
  script = {[&] {
    b = box();
    GetDialogItemRect(b, IDOK, &ok);
    GetWindowScreenRect(b, &rect);
    iconpixel = GetWindowPixel(b, 12 + 8, 12 + 27);  // inside the yellow triangle
    memorydisplay::type('\r');
  }};
  EXPECT_EQ(MessageBox(main, "first line\nsecond line", "Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
  ASSERT_TRUE(b);
  EXPECT_EQ(iconpixel, RGB(255, 255, 0));
  // The button is centred under the text.
  int width = rect.right - rect.left;
  // The left margin (ok.left) is set against the right margin (width - ok.right), with one pixel
  // allowed for an odd leftover.
  EXPECT_LE(std::abs(ok.left - (width - ok.right)), 1);
  // Two lines of text lie above the button, so its top must be below 12 + 2 * 10.
  EXPECT_GT(ok.top, 12 + 2 * 10);
}

TEST_F(Modal, AModalLoopThatNothingCanAnswerGivesUp) {
  // With no moves, no wait brings input: the message box ends with 0, and both dialog calls end
  // with -1, for the real template and for an unknown name alike.
  script = {};
  EXPECT_EQ(MessageBox(main, "nobody reads this", "c", MB_OK), 0);
  EXPECT_EQ(DialogBox(AppInstance(), "AboutBox", main, aboutproc), -1);
  EXPECT_EQ(DialogBox(AppInstance(), "NoSuchBox", main, aboutproc), -1);
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(Modal, TheHelpMenuOpensWithTheMouseAndItsItemSendsTheAboutCommand) {
  RECT title{}, item{};
  ASSERT_TRUE(GetMenuTitleRect(main, 0, &title));
  HWND popup = nullptr;
  // The first move clicks the centre of the popup's first item, which sends IDM_ABOUT; the second
  // ends the About box that command opens.
  script = {[&] {
              popup = GetOpenMenu(main);
              ASSERT_TRUE(popup);
              ASSERT_TRUE(GetMenuItemRect(popup, 0, &item));
              memorydisplay::click(popup, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
            },
            [&] { memorydisplay::pressbutton(box(), IDOK); }};
  // Clicking the centre of menu 0's title opens the popup, whose loop then waits and so runs the
  // first move.
  memorydisplay::click(main, (title.left + title.right) / 2, (title.top + title.bottom) / 2);
  dispatchall();
  EXPECT_EQ(aboutresult, IDOK + 10);
  EXPECT_FALSE(IsWindow(popup));
  bool command = false;
  for (const Received &r : received) command = command || (r.message == WM_COMMAND && r.wParam == IDM_ABOUT);
  EXPECT_TRUE(command);
}

TEST_F(Modal, AltHOpensTheHelpMenuAndItsMnemonicChoosesAbout) {
  // Alt with H opens the menu, whose loop receives the mnemonic 'a'; Escape then cancels the About
  // box, hence IDCANCEL + 10.
  script = {[&] { memorydisplay::type('a'); }, [&] { memorydisplay::type(27); }};
  memorydisplay::key(VK_MENU, 0, true);
  memorydisplay::key('H', 'h', true);
  memorydisplay::key('H', 0, false);
  memorydisplay::key(VK_MENU, 0, false);
  dispatchall();
  EXPECT_EQ(aboutresult, IDCANCEL + 10);
}

TEST_F(Modal, EscapeOrAClickElsewhereLeavesTheMenuWithoutACommand) {
  RECT title{};
  GetMenuTitleRect(main, 0, &title);
  HWND open1 = nullptr, open2 = nullptr;
  // Each click on the title opens the menu afresh: the first visit leaves by Escape, the second by
  // a click in the client area.
  script = {[&] {
              open1 = GetOpenMenu(main);
              memorydisplay::type(27);
            },
            [&] {
              open2 = GetOpenMenu(main);
              memorydisplay::click(main, 200, MENUHEIGHT + 100);
            }};
  // The two title clicks are each dispatched before the next, so the first menu is closed before
  // the second opens.
  memorydisplay::click(main, title.left + 2, 5);
  dispatchall();
  memorydisplay::click(main, title.left + 2, 5);
  dispatchall();
  EXPECT_TRUE(open1);
  EXPECT_TRUE(open2);
  EXPECT_EQ(GetOpenMenu(main), nullptr);
  for (const Received &r : received) {
    EXPECT_NE(r.message, WM_COMMAND);
    EXPECT_NE(r.message, WM_LBUTTONDOWN);  // the click that left the menu is not passed on
  }
}

}  // namespace
}  // namespace kaltotest
