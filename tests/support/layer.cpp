/*
 * Test scaffolding for the window layer: a resource table with an icon, a menu and a dialog, and a
 * window procedure and dialog procedure that append every message they get to received. makewindow
 * registers the resources and window class on first use, then creates, shows and remembers each
 * window. LayerTest selects the memory backend before each test; after it, it destroys the
 * remembered windows, empties the message queue and clears received. pending and dispatchall drain
 * the queue, the first to inspect messages and the second to deliver them.
 */
#include "tests/support/layer.h"

#include <cstdlib>

namespace kaltotest {

using namespace kalto;

namespace {

const char *const iconrows[] = {
    "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "C..............................C",
    "C..............................C", "C..99999999999999999999999999..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9..BBBB..............BB..9..C", "C..9..BBBB..............BB..9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9..........AAAAAA........9..C", "C..9..........AAAAAA........9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..9........................9..C",
    "C..9........................9..C", "C..99999999999999999999999999..C",
    "C..............................C", "C..............................C",
    "C..............................C", "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"};
const ICONDATA icon{32, 32, VGAPALETTE, iconrows};

}  // namespace

// The count is kept in testresourcecount, which must match the number of entries here.
const RESOURCE testresources[] = {
    {RT_ICON, "KALTOICON", &icon},
    {RT_MENU, "KALTOMENU", &testmenu::menu},
    {RT_DIALOG, "ABOUTBOX", &testmenu::about},
};
const int testresourcecount = 3;

std::vector<Received> received;
int aboutresult = 0;

namespace {
std::vector<HWND> made;  // destroyed after each test
}  // namespace

// Every message is recorded, but without its lParam.
BOOL aboutproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  received.push_back(Received{dialog, message, wParam, 0});
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    // The result passed is the button id plus 10, e.g. IDCANCEL ends it with IDCANCEL + 10, which
    // DialogBox hands back as aboutresult.
    EndDialog(dialog, int(wParam) + 10);
    return TRUE;
  }
  return FALSE;
}

LRESULT recordingproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back(Received{hwnd, message, wParam, lParam});
  switch (message) {
    case WM_DESTROY:
      // Each destroyed window posts a quit message, which tests see through pending or which stops
      // dispatchall.
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND:
      if (wParam == IDM_ABOUT) {
        DLGPROC proc = MakeProcInstance(aboutproc, AppInstance());
        aboutresult = DialogBox(AppInstance(), "AboutBox", hwnd, proc);
        FreeProcInstance(proc);
        return 0;
      }
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND makewindow(int width, int height) {
  static bool registered = false;
  // Registration runs until RegisterClass succeeds once, then the static flag skips it for every
  // later window.
  if (!registered) {
    RegisterResources(AppInstance(), testresources, testresourcecount);
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingproc;
    wc.hInstance = AppInstance();
    wc.hIcon = LoadIcon(AppInstance(), "KaltoIcon");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = "KaltoMenu";
    wc.lpszClassName = "KaltoTestClass";
    registered = RegisterClass(&wc) != 0;
  }
  // height counts without the caption and menu bars; their heights are added to the window's.
  HWND hwnd = CreateWindow("KaltoTestClass", "Kalto Test", WS_OVERLAPPEDWINDOW, 40, 30, width,
                           height + CAPTIONHEIGHT + MENUHEIGHT, nullptr, nullptr, AppInstance(), nullptr);
  if (hwnd) {
    made.push_back(hwnd);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

namespace {
void nothing() {}
}  // namespace

void LayerTest::SetUp() {
  setenv("KALTO_BACKEND", "memory", 1);
  // Replaces the memory display's wait hook with a function that does nothing; TearDown sets it
  // the same way again.
  memorydisplay::setwaithook(nothing);
  received.clear();
}

void LayerTest::TearDown() {
  memorydisplay::setwaithook(nothing);
  // Destroying windows still records messages and posts quits, so the queue is drained and
  // received cleared after it, leaving the next test an empty start.
  for (HWND w : made) DestroyWindow(w);
  made.clear();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  received.clear();
}

std::vector<MSG> LayerTest::pending() {
  std::vector<MSG> all;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    all.push_back(m);
    // The quit message is included and ends the collection, so messages posted after it stay in
    // the queue.
    if (m.message == WM_QUIT) break;
  }
  return all;
}

void LayerTest::dispatchall() {
  MSG m;
  // A WM_QUIT is removed but not dispatched, and it ends the loop.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

}  // namespace kaltotest
