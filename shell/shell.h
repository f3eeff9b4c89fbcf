// The application shell: the entry the platform calls, the main window's
// procedure and the About box, the message pump that every window-driver
// operation runs, the key waits, and the display of fatal errors. The
// window itself, its back buffer and their drawing are the window driver's
// (drivers/window/window.h).
#ifndef KALTO_SHELL_SHELL_H
#define KALTO_SHELL_SHELL_H

#include <cstdint>

#include "platform/platform.h"

namespace kalto {

// Private window messages.
constexpr UINT DRAINMARKER = WM_USER;      // posted by drainmessages; ends the drain
constexpr UINT ERRORREPORT = WM_USER + 1;  // lParam: the text of a fatal error

constexpr UINT IDM_ABOUT = 100;  // the menu item "&About KALTO..."

constexpr const char *WINDOWCLASS = "KaltoWClass";
constexpr const char *ERRORCAPTION = "A KALTO error has occurred!";
constexpr const char *PROGRAMNAME = "kalto";  // the first string of the argument vector

// The shell's variables: the instance and how the window is first shown,
// the argument vector, and the key and pointer state the window procedure
// keeps.
struct ShellState {
  HINSTANCE hinstance = nullptr;
  int16_t cmdshow = SW_SHOWNORMAL;
  bool classregistered = false;
  int16_t argc = 0;
  char **argv = nullptr;
  int16_t notminimised = 1;
  char lastkey = 0;  // the last character typed; 0 once a key is released
  int16_t mousex = 0, mousey = 0;  // client pixels, rows counted downwards
  int16_t leftdown = 0, middledown = 0, rightdown = 0;
};
extern ShellState shell;

// Register "KaltoWClass" and the application's resources, and make the
// error box the library's error reporter; nonzero on success.
int registerwindowclass(HINSTANCE instance);
// Keep the instance and how the main window is first shown; returns 1.
int saveinstance(HINSTANCE instance, int show);
// What the entry sets up, for a program that starts the window device from
// its own main: the instance (shown normally) and the registered class.
void shellstart();
LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dispatch everything that is waiting, up to a marker posted now; returns the
// wParam of the message that ended the drain. A quit request taken here ends
// the process with its code (while the window is minimised it is passed on
// instead, as long as the marker is still to come).
int drainmessages();
// The library's error reporter while the shell runs: shows a fatal message
// to the user and returns. With a main window it is shown in a message box;
// where no window exists it goes to standard error, with a line end added if
// it has none.
void posterror(const char *message);
// The window driver's key wait and key poll.
int wingetkey();
int wincheckkey();
// Release the window driver's back buffer and the argument strings.
void shellcleanup();

// The application's resources (icon, menu, About box), for RegisterResources.
extern const RESOURCE shellresources[];
extern const int shellresourcecount;

// Split a command line into the argument vector handed to the application:
// "kalto" first, then each run of characters other than the blank. Fills
// shell.argc and shell.argv (a null vector and count 0 without memory).
void buildarguments(const char *cmdline);

}  // namespace kalto

#endif
