// The in-memory display: a screen of MEMORYSCREENWIDTH by MEMORYSCREENHEIGHT
// pixels that nobody sees. Tests drive it by injecting raw input, which the
// layer turns into messages exactly as it does for a real display; pixels
// are read through platform/inspect.h.
//
// When the application waits for input and nothing has been injected, the
// wait hook runs. The default hook is the headless answer: it saves the
// active window as a PNG file in KALTO_SNAPSHOT_DIR (default
// "kalto-snapshots", numbered kalto-0001.png, ...) and types a space, so a
// program with nobody at the keyboard runs to its end and leaves its
// pictures behind. After MAXANSWERS answers it stops answering and the wait
// ends with the quit message.
#ifndef KALTO_PLATFORM_BACKENDS_MEMORY_MEMORY_H
#define KALTO_PLATFORM_BACKENDS_MEMORY_MEMORY_H

#include "platform/platform.h"

namespace kalto::memorydisplay {

constexpr int MEMORYSCREENWIDTH = 640;
constexpr int MEMORYSCREENHEIGHT = 480;
constexpr int MAXANSWERS = 1000;

// A key going down or up, for the window keys go to; ch is the character it
// produces (0: none), which TranslateMessage turns into WM_CHAR.
void key(UINT vk, char ch, bool down);
// Down and up of the key that types c (its upper-case letter or digit as
// virtual key, VK_SPACE, VK_RETURN, ...).
void type(char c);
// The pointer over the window at (x, y) of its pixels: the menu bar rows
// come first, so client (x, y) is (x, y + MENUHEIGHT) when it has a menu.
void pointer(HWND hwnd, int x, int y);
void clientpointer(HWND hwnd, int x, int y);
// A button (1 left, 2 middle, 3 right) at the pointer's last position.
void button(HWND hwnd, int button, bool down);
// Left press and release at (x, y) of the window's pixels.
void click(HWND hwnd, int x, int y);
void minimise(HWND hwnd);
void restore(HWND hwnd);
void close(HWND hwnd);  // as the window manager's close button
// Click the dialog's push button with that identifier; false if none.
bool pressbutton(HWND dialog, int id);

// What the display shows of the window: the layer's pixels as of their last
// presentation (CLR_INVALID outside), how many presentations (frames) the
// display got, and how many pixels they carried.
COLORREF shownpixel(HWND hwnd, int x, int y);
int framecount();
long long presentedpixels();

// Called when the application would wait with nothing queued; returns after
// injecting input, or without (the wait then ends with the quit message).
using WaitHook = void (*)();
void setwaithook(WaitHook hook);  // null: the headless answer
void headlessanswer();
int snapshotcount();  // headless answers given so far

}  // namespace kalto::memorydisplay

#endif
