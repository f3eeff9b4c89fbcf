// What the shell, and tests, ask of the window device beyond its table
// entry: the window it draws in, a repaint from its back buffer, and the
// buffer's release. The device owns the window, the back buffer and the
// memory context that holds it; the shell (shell/shell.h) runs the messages.
#ifndef KALTO_DRIVERS_WINDOW_BUFFERS_H
#define KALTO_DRIVERS_WINDOW_BUFFERS_H

#include "platform/platform.h"

namespace kalto {

// The window the device draws in: null before the first start. It stays
// after the device stops, until the process ends.
HWND mainwindow();
// The shell's paint: copies the part of the window that needs painting from
// the back buffer. false, painting nothing, while there is no back buffer.
bool repaintwindow(HWND window);
// Lets the back buffer and its memory context go (the window stays).
void releasebackbuffer();
// Destroys the window and lets the back buffer go: the device is then as it
// was before its first start (tests start afresh with it).
void forgetwindow();

// The device's handles as they stand, for looking at its pixels.
struct WindowBuffers {
  HWND window;
  HDC memdc;
  HBITMAP backbitmap;
};
WindowBuffers windowbuffers();

}  // namespace kalto

#endif
