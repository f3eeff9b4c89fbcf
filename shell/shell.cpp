// The shell's message handling: the main window's procedure, the About box,
// the drain that every window-driver operation runs, the two key waits, the
// error display, and the clean-up on the way out.
#include "shell/shell.h"

#include <cstdlib>

#include "core/fatal.h"
#include "drivers/window/buffers.h"

namespace kalto {

ShellState shell;

namespace {

// Keys whose release leaves the last character in place: a character typed
// with Shift held is still "down" after Shift alone comes up.
bool isshiftlike(WPARAM key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL ||
         key == VK_NUMLOCK;
}

// A quit request taken by the pump, a key wait or the key poll ends the
// application at once; no driver exit runs on this path.
[[noreturn]] void endapplication(const MSG &quit) {
  shellcleanup();
  std::exit(int(quit.wParam));
}

void showabout(HWND window) {
  DLGPROC about = MakeProcInstance(ABOUT, shell.hinstance);
  DialogBox(shell.hinstance, "AboutBox", window, about);
  FreeProcInstance(about);
}

}  // namespace

int saveinstance(HINSTANCE instance, int show) {
  shell.hinstance = instance;
  shell.cmdshow = int16_t(show);
  return 1;
}

int registerwindowclass(HINSTANCE instance) {
  // The icon, the menu and the About box are looked up in the instance's
  // resources, so they must be there before the class names them.
  if (!RegisterResources(instance, shellresources, shellresourcecount)) return 0;
  WNDCLASS wc{};
  wc.style = 0;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "KALTOICON");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = "KaltoMenu";
  wc.lpszClassName = WINDOWCLASS;
  int registered = RegisterClass(&wc);
  if (registered) {
    shell.classregistered = true;
    seterrorreporter(posterror);
  }
  return registered;
}

void shellstart() {
  if (!shell.hinstance) saveinstance(AppInstance(), SW_SHOWNORMAL);
  if (!shell.classregistered) registerwindowclass(shell.hinstance);
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      shell.notminimised = IsIconic(window) ? 0 : 1;
      return 0;
    case WM_PAINT:
      if (!repaintwindow(window)) return DefWindowProc(window, message, wParam, lParam);
      return 0;
    case WM_KEYUP:
      if (!isshiftlike(wParam)) shell.lastkey = 0;
      return 0;
    case WM_CHAR:
      shell.lastkey = char(wParam & 0xff);
      return 0;
    case WM_COMMAND:
      if (wParam != IDM_ABOUT) return DefWindowProc(window, message, wParam, lParam);
      showabout(window);
      return 0;
    case WM_MOUSEMOVE:
      shell.mousex = int16_t(LOWORD(lParam));
      shell.mousey = int16_t(HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN: shell.leftdown = 1; return 0;
    case WM_LBUTTONUP: shell.leftdown = 0; return 0;
    case WM_MBUTTONDOWN: shell.middledown = 1; return 0;
    case WM_MBUTTONUP: shell.middledown = 0; return 0;
    case WM_RBUTTONDOWN: shell.rightdown = 1; return 0;
    case WM_RBUTTONUP: shell.rightdown = 0; return 0;
    case ERRORREPORT:
      MessageBox(mainwindow(), reinterpret_cast<const char *>(lParam), ERRORCAPTION,
                 MB_OK | MB_ICONEXCLAMATION);
      // Closing the box ends the application: the destroy handler asks to quit.
      PostMessage(mainwindow(), WM_DESTROY, 0, 0);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wParam == WPARAM(IDOK) || wParam == WPARAM(IDCANCEL))) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

int drainmessages() {
  // With nothing waiting, the marker would be the first message taken and
  // the drain would end at once: skip both, so that the drain after every
  // primitive costs a look at the queue. A destroyed window takes no marker
  // and is left to the full drain below.
  MSG m;
  if ((!mainwindow() || IsWindow(mainwindow())) && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return 0;
  // Posted messages come back in the order they were posted, so everything
  // waiting before the marker (an error report included) is dispatched by
  // the time the marker is taken. Without a window the marker goes to the
  // application's own queue.
  bool markerposted = PostMessage(mainwindow(), DRAINMARKER, 0, 0) != FALSE;
  for (;;) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // While minimised a quit is passed on and the drain goes on to its
      // marker; a marker that could not be posted will never come, so then
      // the quit ends the drain rather than wait for ever.
      if (shell.notminimised || !markerposted) endapplication(m);
      TranslateMessage(&m);
      DispatchMessage(&m);
      continue;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    if (m.message == DRAINMARKER) return int(m.wParam);
  }
}

void posterror(const char *message) {
  if (!IsWindow(mainwindow())) {
    reporttostderr(message);
    return;
  }
  PostMessage(mainwindow(), ERRORREPORT, 0, reinterpret_cast<LPARAM>(message));
  drainmessages();
}

int wingetkey() {
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
    // A key typed while the window is minimised does not end the wait, nor
    // does one typed into a box: the key that closes the About box leaves
    // its character behind for the window it was typed in, now gone.
    if (m.message == WM_CHAR && m.hwnd == mainwindow() && shell.notminimised) return int(m.wParam);
  }
  endapplication(m);
}

int wincheckkey() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!GetMessage(&m, nullptr, 0, 0)) endapplication(m);
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // Characters above 127 come back negative, as a signed 8-bit value.
  return int(int8_t(shell.lastkey));
}

void shellcleanup() {
  releasebackbuffer();
  if (shell.argv) {
    for (int i = 0; i < shell.argc; i++) std::free(shell.argv[i]);
    std::free(shell.argv);
  }
  shell.argv = nullptr;
  shell.argc = 0;
}

}  // namespace kalto
