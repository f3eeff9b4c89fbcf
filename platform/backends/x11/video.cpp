// The X11 backend's entry in the backend table: opening the display,
// declining quietly when it does not answer, and the screen's size.
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>

#include <csignal>

#include "platform/backends/x11/x11.h"

namespace kalto::layer {

namespace x11 {

Connection x;
std::vector<Native> natives;

bool usable() { return x.dpy && !x.lost; }

int windowof(::Window xw) {
  for (size_t i = 0; i < natives.size(); i++)
    if (natives[i].xw == xw && xw != 0) return int(i);
  return -1;
}

namespace {

// Protocol errors (a window gone between two requests) are not fatal here.
// One of MIT-SHM's says the server cannot reach our memory.
int onerror(Display *, XErrorEvent *e) {
  if (x.shmopcode != 0 && e->request_code == x.shmopcode) x.shmerror = true;
  return 0;
}

// A broken connection: stop using it. Xlib then calls the exit handler,
// which returns instead of ending the process; the layer ends the program
// with a message at its next look at the message queue.
int onioerror(Display *) {
  x.lost = true;
  return 0;
}
void onioexit(Display *, void *) { x.lost = true; }

// Xlib writes to the server's socket. Once the server has gone, a write
// raises SIGPIPE, whose default action ends the process before Xlib can
// report the broken connection. So while the display is open, SIGPIPE is
// ignored if the program left it at its default: the failed write shows as
// the lost connection, which the layer reports. Closing the display puts
// the default back; a program's own handling of the signal is never touched.
bool ignoringpipe = false;

void ignorepipe() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ignoringpipe = sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

void restorepipe() {
  if (!ignoringpipe) return;
  ignoringpipe = false;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGPIPE, &standard, nullptr);
}

bool open() {
  ignorepipe();
  Display *dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    restorepipe();
    return false;
  }
  int screen = DefaultScreen(dpy);
  Visual *v = DefaultVisual(dpy, screen);
  int depth = DefaultDepth(dpy, screen);
  // The layer's pixels are 0x00rrggbb; a true-colour visual with those masks
  // takes them as they are. Other visuals are declined.
  if (v->c_class != TrueColor || (depth != 24 && depth != 32) || v->red_mask != 0xff0000 ||
      v->green_mask != 0xff00 || v->blue_mask != 0xff) {
    XCloseDisplay(dpy);
    restorepipe();
    return false;
  }
  x.dpy = dpy;
  x.screen = screen;
  x.root = RootWindow(dpy, screen);
  x.visual = v;
  x.depth = depth;
  XSetErrorHandler(onerror);
  XSetIOErrorHandler(onioerror);
  XSetIOErrorExitHandler(dpy, onioexit, nullptr);
  // Held keys then repeat as presses alone, without releases between them.
  XkbSetDetectableAutoRepeat(dpy, True, nullptr);
  x.gc = XCreateGC(dpy, x.root, 0, nullptr);
  x.arrow = XCreateFontCursor(dpy, XC_left_ptr);
  x.wmprotocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  x.wmdelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  x.netwmname = XInternAtom(dpy, "_NET_WM_NAME", False);
  x.utf8string = XInternAtom(dpy, "UTF8_STRING", False);
  x.netwmicon = XInternAtom(dpy, "_NET_WM_ICON", False);
  x.netwmtype = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
  x.typenormal = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  x.typedialog = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  x.typemenu = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
  findshm();
  return true;
}

void close() {
  if (!x.dpy) return;
  for (Native &n : natives) releaseshared(n);
  if (!x.lost) {
    for (Native &n : natives)
      if (n.xw) XDestroyWindow(x.dpy, n.xw);
    XFreeCursor(x.dpy, x.arrow);
    XFreeGC(x.dpy, x.gc);
    XCloseDisplay(x.dpy);
  }
  natives.clear();
  x = Connection();
  restorepipe();
}

void screensize(int *w, int *h) {
  *w = x.dpy ? DisplayWidth(x.dpy, x.screen) : 0;
  *h = x.dpy ? DisplayHeight(x.dpy, x.screen) : 0;
}

}  // namespace

bool create(int window, const NativeWindow &desc);
void destroy(int window);
void show(int window, Show how);
void present(int window, const Surface &s, const RECT &r);
void flush();
bool poll(int waitms);
bool sharesmemory();

const char *lost() { return x.lost ? "kalto: lost the connection to the X server" : nullptr; }

}  // namespace x11

const Backend x11backend = {"x11", x11::open, x11::close, x11::screensize, x11::create, x11::destroy,
                            x11::show, x11::present, x11::flush, x11::poll, x11::lost,
                            x11::sharesmemory};

}  // namespace kalto::layer
