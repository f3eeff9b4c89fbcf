// Native windows: creation with the window manager's hints, showing,
// iconifying and destruction.
#include <string>

#include "platform/backends/x11/x11.h"

namespace kalto::layer::x11 {

namespace {

// Titles are Latin-1; _NET_WM_NAME wants UTF-8.
std::string utf8(const char *latin1) {
  // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
  // Latin-1 values are their code points, so two bytes always suffice.
  std::string s;
  for (const unsigned char *p = (const unsigned char *)latin1; *p; p++) {
    if (*p < 0x80) {
      s += char(*p);
    } else {
      s += char(0xc0 | (*p >> 6));
      s += char(0x80 | (*p & 0x3f));
    }
  }
  return s;
}

// Each row character is a hex digit that indexes the palette; an opaque pixel gets alpha 0xff, and
// any other character gives 0, a transparent pixel. At a row's terminating zero the rest of the
// row is transparent and nothing past it is read. The values are unsigned long because Xlib takes
// 32-bit properties as longs, and the count passed is the number of elements.
void seticon(::Window xw, const ICONDATA &icon) {
  // _NET_WM_ICON: width, height, then ARGB pixels, each in a long.
  std::vector<unsigned long> data;
  data.push_back((unsigned long)icon.width);
  data.push_back((unsigned long)icon.height);
  for (int y = 0; y < icon.height; y++) {
    const char *row = icon.rows[y];
    bool ended = false;
    for (int x0 = 0; x0 < icon.width; x0++) {
      char c = ended ? 0 : row[x0];
      if (c == 0) ended = true;
      int i = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      data.push_back(i < 0 ? 0 : 0xff000000ul | topixel(icon.palette[i]));
    }
  }
  XChangeProperty(x.dpy, xw, x.netwmicon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(data.data()), int(data.size()));
}

}  // namespace

// Grows natives to fit the index; failing to grow returns false. The event mask asks for what
// translate handles, with StructureNotifyMask bringing the map, unmap and configure events.
bool create(int window, const NativeWindow &d) {
  if (!usable() || window < 0) return false;
  try {
    if (natives.size() <= size_t(window)) natives.resize(size_t(window) + 1);
  } catch (const std::bad_alloc &) {
    return false;
  }
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(x.dpy, x.screen);
  a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                 PointerMotionMask | StructureNotifyMask;
  a.cursor = x.arrow;
  // Menus are placed exactly where asked and are not decorated.
  a.override_redirect = d.kind == Kind::menu ? True : False;
  ::Window xw = XCreateWindow(x.dpy, x.root, d.x, d.y, unsigned(d.width), unsigned(d.height), 0,
                              CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWEventMask | CWCursor | CWOverrideRedirect, &a);
  if (!xw) return false;
  // The name is set twice: in the older property, and as UTF-8 in _NET_WM_NAME.
  XStoreName(x.dpy, xw, d.title);
  std::string name = utf8(d.title);
  XChangeProperty(x.dpy, xw, x.netwmname, x.utf8string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(name.data()), int(name.size()));
  // With WM_DELETE_WINDOW registered, the window manager's close button sends a client message
  // that translate turns into close.
  XSetWMProtocols(x.dpy, xw, &x.wmdelete, 1);
  // The layer's pixels have a fixed size: so has the window.
  XSizeHints *size = XAllocSizeHints();
  if (size) {
    // Equal minimum and maximum sizes keep the window at the surface's size.
    size->flags = USPosition | PPosition | PMinSize | PMaxSize;
    size->x = d.x;
    size->y = d.y;
    size->min_width = size->max_width = d.width;
    size->min_height = size->max_height = d.height;
    XSetWMNormalHints(x.dpy, xw, size);
    XFree(size);
  }
  XWMHints *hints = XAllocWMHints();
  if (hints) {
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(x.dpy, xw, hints);
    XFree(hints);
  }
  Atom type = d.kind == Kind::app ? x.typenormal : d.kind == Kind::dialog ? x.typedialog : x.typemenu;
  XChangeProperty(x.dpy, xw, x.netwmtype, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(&type), 1);
  // The transient-for hint is set only when the owner names a window that exists.
  if (d.owner >= 0 && size_t(d.owner) < natives.size() && natives[size_t(d.owner)].xw)
    XSetTransientForHint(x.dpy, xw, natives[size_t(d.owner)].xw);
  if (d.icon) seticon(xw, *d.icon);
  // The new slot starts with no pending own unmaps, no focus request and no shared image.
  natives[size_t(window)] = Native{xw, d.kind, 0, false, SharedImage()};
  return true;
}

// The shared image is released first. The X window is destroyed only while the connection is
// usable, and clearing the slot stops windowof from finding it.
void destroy(int window) {
  if (window < 0 || size_t(window) >= natives.size()) return;
  Native &n = natives[size_t(window)];
  releaseshared(n);
  if (n.xw && usable()) {
    XDestroyWindow(x.dpy, n.xw);
    XFlush(x.dpy);
  }
  n = Native();
}

void show(int window, Show how) {
  if (!usable() || window < 0 || size_t(window) >= natives.size() || !natives[size_t(window)].xw) return;
  Native &n = natives[size_t(window)];
  switch (how) {
    case Show::hidden:
      // Counted so that translate swallows the UnmapNotify this causes.
      n.ownunmaps++;
      XUnmapWindow(x.dpy, n.xw);
      break;
    case Show::normal:
      // Menus do not take focus; other windows get it when their MapNotify arrives.
      n.focusonmap = n.kind != Kind::menu;
      XMapRaised(x.dpy, n.xw);
      break;
    case Show::minimised:
      // The iconic initial-state hint makes the map start iconic, and XIconifyWindow asks the
      // window manager for the same state.
      if (XWMHints *h = XAllocWMHints()) {
        h->flags = InputHint | StateHint;
        h->input = True;
        h->initial_state = IconicState;
        XSetWMHints(x.dpy, n.xw, h);
        XFree(h);
      }
      XMapWindow(x.dpy, n.xw);
      XIconifyWindow(x.dpy, n.xw, x.screen);
      break;
  }
  // Sent at once rather than at the next poll or flush.
  XFlush(x.dpy);
}

}  // namespace kalto::layer::x11
