// The X11 backend's own state, shared by its files: the connection, the
// atoms it speaks, and one native window per layer window.
#ifndef KALTO_PLATFORM_BACKENDS_X11_X11_H
#define KALTO_PLATFORM_BACKENDS_X11_X11_H

#include <vector>

#include "platform/internal.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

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
  Atom wmprotocols, wmdelete, netwmname, utf8string, netwmicon, netwmtype, typenormal,
      typedialog, typemenu;
};
extern Connection x;

struct Native {
  ::Window xw = 0;
  Kind kind = Kind::app;
  int ownunmaps = 0;   // unmaps we asked for, not to be taken for iconifying
  bool focusonmap = false;
};
extern std::vector<Native> natives;  // by layer window index

int windowof(::Window xw);  // layer window index, -1 if not ours
bool usable();              // connected and not lost

// events.cpp: one switch from X events to raw input.
void translate(XEvent &ev);
// keyboard.cpp: the virtual key of a key's unshifted symbol, 0 if none.
UINT virtualkey(KeySym sym);

}  // namespace kalto::layer::x11

#endif
