// Reading the connection and turning X events into the layer's raw input,
// in one switch. Events that change nothing for the layer are dropped.
#include <poll.h>

#include "platform/backends/x11/x11.h"

namespace kalto::layer::x11 {

// Events for X windows that are not in natives are dropped. Each case fills the fields the layer
// reads, and a case that returns drops the event.
void translate(XEvent &ev) {
  int window = windowof(ev.xany.window);
  if (window < 0) return;
  RawEvent e{};
  e.window = window;
  switch (ev.type) {
    case Expose:
      e.type = RawEvent::expose;
      e.area = RECT{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                    ev.xexpose.y + ev.xexpose.height};
      break;
    case KeyPress:
    case KeyRelease: {
      e.type = ev.type == KeyPress ? RawEvent::keydown : RawEvent::keyup;
      // Looked up from the unshifted keysym (index 0), so a and A both give virtual key 'A'.
      e.vk = virtualkey(XLookupKeysym(&ev.xkey, 0));
      if (ev.type == KeyPress) {
        char buf[8];
        KeySym sym;
        // Latin-1 characters only: the layer's characters are 8 bits.
        if (XLookupString(&ev.xkey, buf, sizeof buf, &sym, nullptr) == 1) e.ch = (unsigned char)buf[0];
      }
      e.x = ev.xkey.x;
      e.y = ev.xkey.y;
      e.rootx = ev.xkey.x_root;
      e.rooty = ev.xkey.y_root;
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      if (ev.xbutton.button < 1 || ev.xbutton.button > 3) return;  // wheels
      e.type = ev.type == ButtonPress ? RawEvent::buttondown : RawEvent::buttonup;
      e.button = int(ev.xbutton.button);
      e.x = ev.xbutton.x;
      e.y = ev.xbutton.y;
      e.rootx = ev.xbutton.x_root;
      e.rooty = ev.xbutton.y_root;
      break;
    case MotionNotify:
      e.type = RawEvent::motion;
      e.x = ev.xmotion.x;
      e.y = ev.xmotion.y;
      e.rootx = ev.xmotion.x_root;
      e.rooty = ev.xmotion.y_root;
      break;
    case ClientMessage:
      // Only WM_DELETE_WINDOW messages, which create() registers, become close.
      if (ev.xclient.message_type != x.wmprotocols || Atom(ev.xclient.data.l[0]) != x.wmdelete) return;
      e.type = RawEvent::close;
      break;
    case UnmapNotify: {
      Native &n = natives[size_t(window)];
      // Unmaps the layer asked for through show() are counted there and swallowed here one for
      // one; only other unmaps count as iconifying.
      if (n.ownunmaps > 0) {
        n.ownunmaps--;
        return;
      }
      e.type = RawEvent::iconify;  // the window manager took it off the screen
      break;
    }
    case MapNotify: {
      Native &n = natives[size_t(window)];
      // Focus is given once the window is mapped; show() only marks a window for it.
      if (n.focusonmap) {
        n.focusonmap = false;
        XSetInputFocus(x.dpy, n.xw, RevertToParent, CurrentTime);
      }
      e.type = RawEvent::restore;
      break;
    }
    case ConfigureNotify: {
      ::Window child;
      e.type = RawEvent::moved;
      // Gives the root position of the window's origin; if that cannot be found, the event is
      // dropped.
      if (!XTranslateCoordinates(x.dpy, ev.xconfigure.window, x.root, 0, 0, &e.rootx, &e.rooty, &child))
        return;
      break;
    }
    case MappingNotify:
      // Refreshes Xlib's keyboard mapping so that later lookups use the new one; the layer gets no
      // event.
      XRefreshKeyboardMapping(&ev.xmapping);
      return;
    default:
      return;
  }
  rawinput(e);
}

// Reads and translates every pending event and returns as soon as any were read. Otherwise it
// sends the queued requests and sleeps on the socket for up to waitms. A timeout returns true with
// nothing read, a readable socket goes round again, and a lost connection returns false.
bool poll(int waitms) {
  if (!usable()) return false;
  bool any = false;
  for (;;) {
    while (usable() && XPending(x.dpy) > 0) {
      XEvent ev;
      XNextEvent(x.dpy, &ev);
      translate(ev);
      any = true;
    }
    if (!usable()) return false;
    if (any || waitms == 0) return true;
    // Outstanding requests go out before sleeping, since their replies may be the events being
    // waited for.
    XFlush(x.dpy);
    pollfd p{ConnectionNumber(x.dpy), POLLIN, 0};
    if (::poll(&p, 1, waitms) == 0) return true;  // the time given has passed
  }
}

}  // namespace kalto::layer::x11
