// The X11 backend's own state, shared by its files: the connection, the
// atoms it speaks, and one native window per layer window.
#ifndef KALTO_PLATFORM_BACKENDS_X11_X11_H
#define KALTO_PLATFORM_BACKENDS_X11_X11_H

#include <memory>
#include <vector>

#include "platform/internal.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace kalto::layer::x11 {

struct Connection {
  Display *dpy = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual *visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  ::Cursor arrow = 0;
  bool lost = false;  // the server went away: nothing more is sent or read
  // MIT-SHM: offered by the server and working so far; its request code, to
  // tell its errors from the others; an error seen on attaching.
  bool shm = false;
  int shmopcode = 0;
  bool shmerror = false;
  // Shared puts of the frame being presented, and puts sent since the
  // server was last known to be done with them: it reads every window's
  // segment, so one round trip answers for all of them.
  bool shmputting = false, shmsent = false;
  Atom wmprotocols, wmdelete, netwmname, utf8string, netwmicon, netwmtype, typenormal,
      typedialog, typemenu;
};
extern Connection x;

// A window's pixels in memory the server reads directly (MIT-SHM). The
// image describes the segment and keeps a pointer to the segment's
// description, which therefore stays in place while the table of windows
// grows. Xlib allocates neither.
struct SharedImage {
  bool made = false;  // false: not made yet, or the server takes plain images
  XImage image{};
  std::unique_ptr<XShmSegmentInfo> segment;
};

struct Native {
  ::Window xw = 0;
  Kind kind = Kind::app;
  int ownunmaps = 0;   // unmaps we asked for, not to be taken for iconifying
  bool focusonmap = false;
  SharedImage shared;
};
extern std::vector<Native> natives;  // by layer window index

int windowof(::Window xw);  // layer window index, -1 if not ours
bool usable();              // connected and not lost

// events.cpp: one switch from X events to raw input.
void translate(XEvent &ev);
// keyboard.cpp: the virtual key of a key's unshifted symbol, 0 if none.
UINT virtualkey(KeySym sym);
// framebuffer.cpp: whether the server offers MIT-SHM (asked once, on
// opening), and the release of a window's shared image.
void findshm();
void releaseshared(Native &n);

}  // namespace kalto::layer::x11

#endif
