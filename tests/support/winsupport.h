// What the window, shell and demo suites share: the memory display played
// by a script of user moves, a fixture that starts the window device and
// leaves no window, message or quit request behind, and pixel access.
#ifndef KALTO_TESTS_SUPPORT_WINSUPPORT_H
#define KALTO_TESTS_SUPPORT_WINSUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "drivers/window/buffers.h"
#include "platform/backends/memory/memory.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tests/support/picture.h"
#include "tests/support/testsupport.h"

namespace kaltotest {

// The user's moves, one per wait of the application (a key wait, or a modal
// loop with nothing to do). A wait with no move left is answered by nothing,
// which the layer turns into the quit message.
using Move = std::function<void()>;
void play(std::vector<Move> moves);
size_t movesplayed();

// The memory display, the script emptied, the pointer and keys released.
void usememorydisplay();
// Stop the device if it runs, destroy its window, release the shell's
// resources and take every waiting message and quit request.
void leavenothing();

// Pictures of a window's client area, of the whole window, and of a bitmap.
Picture clientpicture(kalto::HWND window);
Picture windowpicture(kalto::HWND window);  // menu bar rows included
Picture bitmappicture(kalto::HBITMAP bitmap, int width, int height);

constexpr kalto::COLORREF BLACK = kalto::RGB(0, 0, 0), RED = kalto::RGB(255, 0, 0),
                          GREEN = kalto::RGB(0, 255, 0), YELLOW = kalto::RGB(255, 255, 0),
                          BLUE = kalto::RGB(0, 0, 255), MAGENTA = kalto::RGB(255, 0, 255),
                          WHITE = kalto::RGB(255, 255, 255);

// The window device started on the memory display, with the default
// geometry unless the test set another before.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Pixel of the back buffer and of the window at device point (x, y).
  kalto::COLORREF backpixel(int x, int y) const;
  kalto::COLORREF windowpixel(int x, int y) const;
};

// Checks made in a child process, for what a process does only once (the
// first colour, the preferred geometry, which stays for the process).
struct Faults {
  std::string text;
  void expect(bool ok, const std::string &what) {
    if (!ok) text += what + "\n";
  }
};
void inchild(const std::function<void(Faults &)> &checks);

// The back buffer's pixel at window row r, column x.
kalto::COLORREF backat(int x, int row);
// The window's client pixel at column x, row r.
kalto::COLORREF clientat(int x, int row);

}  // namespace kaltotest

#endif
