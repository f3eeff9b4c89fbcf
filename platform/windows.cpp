// Window classes and windows: creation, showing, painting, destruction, the
// presentation of their pixels, and the translation of raw input into the
// messages of the window it concerns.
#include <algorithm>
#include <cctype>
#include <strings.h>

#include "platform/internal.h"

namespace kalto {

namespace layer {
namespace {

// The class and menu names are held as owned strings. RegisterClass nulls the two name pointers in
// wc, so nothing reads the caller's strings later.
struct Class {
  std::string name, menuname;
  WNDCLASS wc;
};
// findclass returns pointers into this vector, and a later push_back can move them, so a Class
// pointer is used only within one call.
std::vector<Class> classes;

HandleTable<Window, Tag::window> windows;
// Each new window takes the next value and activewindow picks the largest, so the most recently
// made eligible window is the active one.
unsigned nextorder = 1;

// Where CW_USEDEFAULT puts a window on the screen.
constexpr int DEFAULTX = 32, DEFAULTY = 32;

const Class *findclass(const char *name) {
  if (!name) return nullptr;
  for (const Class &c : classes)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

// Input state: keys held, buttons held and the window that gets the pointer
// while a button is held in its client area.
struct Input {
  bool keys[256] = {};
  // Raw button n sets bit n - 1, so raw button 2 is bit 1, which mousekeys reports as MK_MBUTTON.
  unsigned buttons = 0;  // bit 0 left, 1 middle, 2 right
  // The window that received a client-area press. It keeps getting moves and the matching release
  // until every button is up.
  HWND capture = nullptr;
  POINT pointer{0, 0};
} input;

DWORD lastpresent = 0;
bool presentedonce = false;

}  // namespace

Window *findwindow(HWND h) { return windows.find(h); }
Window *windowat(int index) { return windows.at(index); }
int windowindex(const Window *w) { return windows.indexof(w); }
HWND handleof(const Window *w) { return static_cast<HWND>(windows.handle(w)); }
POINT pointerpos() { return input.pointer; }

int windowslots() { return int(windows.size()); }

// Returns a snapshot, so callers such as DestroyWindow can destroy windows while walking it. Empty
// slots are left out.
std::deque<Window *> livewindows() {
  std::deque<Window *> all;
  for (size_t i = 0; i < windows.size(); i++)
    if (Window *w = windows.at(int(i))) all.push_back(w);
  return all;
}

// Menus, hidden windows and disabled windows are never active. A minimised window keeps visible
// set, so it can still be chosen. Returns null when no window qualifies.
Window *activewindow() {
  Window *best = nullptr;
  for (Window *w : livewindows())
    if (w->kind != Kind::menu && w->visible && w->enabled && (!best || w->order > best->order))
      best = w;
  return best;
}

// The surface holds the menu bar rows above the client area: clientw 640, clienth 435 and menuh 21
// give a 640 by 456 surface. Every failure after the slot is taken removes it again. The native
// window is made last, with owner index -1 when the owner is not a window.
Window *makewindow(Kind kind, WNDPROC proc, const char *title, HWND owner, int x, int y,
                   int clientw, int clienth, int menuh, const ICONDATA *icon) {
  const Backend *b = backend();
  if (!b) return nullptr;
  Surface s;
  if (!makesurface(s, std::max(clientw, 1), std::max(clienth, 1) + menuh)) return nullptr;
  Window *w = windows.add();
  if (!w) return nullptr;
  w->kind = kind;
  w->proc = proc;
  try {
    w->title = title ? title : "";
  } catch (const std::bad_alloc &) {
    windows.remove(w);
    return nullptr;
  }
  if (!w->dirty.sizefor(s.height) || !w->pending.sizefor(s.height - menuh)) {
    windows.remove(w);
    return nullptr;
  }
  w->owner = owner;
  w->x = x;
  w->y = y;
  w->menuh = menuh;
  w->clientw = s.width;
  w->clienth = s.height - menuh;
  w->surface = std::move(s);
  w->order = nextorder++;
  Window *o = findwindow(owner);
  NativeWindow desc{x, y, w->surface.width, w->surface.height, w->title.c_str(), kind,
                    o ? windowindex(o) : -1, icon};
  if (!b->create(windowindex(w), desc)) {
    windows.remove(w);
    return nullptr;
  }
  w->native = true;
  return w;
}

Window *makewindow(Kind kind, WNDPROC proc, const char *title, HWND owner, int x, int y,
                   int clientw, int clienth) {
  return makewindow(kind, proc, title, owner, x, y, clientw, clienth, 0, nullptr);
}

// The invalid part is one bounding rectangle: {0,0,10,10} then {20,20,30,30} leaves {0,0,30,30}.
// The erase request stays set until BeginPaint, and only the first invalidation queues a WM_PAINT.
void invalidate(Window &w, const RECT *r, bool erase) {
  RECT client{0, 0, w.clientw, w.clienth};
  RECT add = r ? intersect(*r, client) : client;
  if (isempty(add)) return;
  w.invalid = unite(w.invalid, add);
  w.erase = w.erase || erase;
  if (!w.paintqueued) queuepaint(w);
}

bool Damage::sizefor(int height) {
  try {
    // One band per DAMAGEBAND rows, rounded up; a negative height gives no bands.
    bands_.assign(size_t(std::max(height, 0) + DAMAGEBAND - 1) / DAMAGEBAND, RECT{0, 0, 0, 0});
  } catch (const std::bad_alloc &) {
    return false;
  }
  any_ = false;
  return true;
}

// Splits the rectangle at band boundaries and grows each band's own bounding rectangle, so changes
// far apart vertically stay separate. Rows past the last band are dropped.
void Damage::add(const RECT &r) {
  if (isempty(r)) return;
  const int last = std::min((r.bottom - 1) / DAMAGEBAND, int(bands_.size()) - 1);
  for (int b = r.top / DAMAGEBAND; b <= last; b++) {
    const RECT part{r.left, std::max(r.top, b * DAMAGEBAND), r.right, std::min(r.bottom, (b + 1) * DAMAGEBAND)};
    bands_[size_t(b)] = unite(bands_[size_t(b)], part);
  }
  any_ = true;
}

void markdirty(Window &w, const RECT &r) {
  w.dirty.add(intersect(r, RECT{0, 0, w.surface.width, w.surface.height}));
  present(false);
}

// Copies each pending client rectangle from the shown bitmap into the surface below the menu rows,
// and marks only the part the bitmap held as dirty in surface rows. With menuh 21, client
// {0,0,100,50} becomes dirty {0,21,100,71}. Without a bitmap the pending rectangles are discarded.
void takebitmap(Window &w) {
  if (w.pending.empty()) return;
  const Surface *from = bitmapsurface(w.shows);
  const Target client{&w.surface, 0, w.menuh, RECT{0, w.menuh, w.clientw, w.menuh + w.clienth}};
  w.pending.take([&](const RECT &r) {
    if (!from) return;
    raster::copy(client, r.left, r.top, r.right - r.left, r.bottom - r.top, *from, r.left, r.top);
    // Only what the bitmap held changed.
    const RECT held = intersect(r, RECT{0, 0, from->width, from->height});
    w.dirty.add(RECT{held.left, held.top + w.menuh, held.right, held.bottom + w.menuh});
  });
}

// Each window showing the bitmap first takes its pending changes, so nothing named before the
// bitmap goes is lost.
void forgetbitmap(HBITMAP bitmap) {
  for (int i = 0; i < windowslots(); i++) {
    Window *w = windowat(i);
    if (!w || w->shows != bitmap) continue;
    takebitmap(*w);
    w->shows = nullptr;
  }
}

// The first call is always due; after that FRAMEMS must have passed. The unsigned difference stays
// correct when the millisecond count wraps.
bool framedue(DWORD now) { return !presentedonce || now - lastpresent >= DWORD(FRAMEMS); }

// A forced call ignores frame timing. Hidden, minimised and non-native windows are skipped and
// keep their dirty bands. The backend is flushed only when something was sent, but lastpresent
// advances on every pass.
void present(bool force) {
  const Backend *b = openedbackend();
  if (!b) return;
  DWORD now = elapsedms();
  if (!force && !framedue(now)) return;
  bool any = false;
  for (int i = 0; i < windowslots(); i++) {
    Window *w = windowat(i);
    if (!w || !w->native || !w->visible || w->iconic) continue;
    takebitmap(*w);
    const int index = windowindex(w);
    w->dirty.take([&](const RECT &r) {
      b->present(index, w->surface, r);
      any = true;
    });
  }
  if (any) b->flush();
  lastpresent = now;
  presentedonce = true;
}

namespace {

WPARAM mousekeys() {
  WPARAM k = 0;
  if (input.buttons & 1) k |= MK_LBUTTON;
  if (input.buttons & 2) k |= MK_MBUTTON;
  if (input.buttons & 4) k |= MK_RBUTTON;
  if (input.keys[VK_SHIFT]) k |= MK_SHIFT;
  if (input.keys[VK_CONTROL]) k |= MK_CONTROL;
  return k;
}

void post(Window *w, UINT message, WPARAM wp, LPARAM lp) {
  queueinput(MSG{w ? handleof(w) : nullptr, message, wp, lp, elapsedms(), input.pointer});
}

UINT buttonmessage(int button, bool down) {
  switch (button) {
    case 1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  }
}

}  // namespace

// One switch turns the backends' raw input into messages. The layer keeps
// the key and button state itself, so both backends report alike.
void rawinput(const RawEvent &e) {
  Window *w = windowat(e.window);
  if (e.type != RawEvent::keydown && e.type != RawEvent::keyup) {
    if (!w) return;
    if (e.type == RawEvent::motion || e.type == RawEvent::buttondown || e.type == RawEvent::buttonup) {
      input.pointer = POINT{e.rootx, e.rooty};
      // The window's screen origin is the pointer's screen position minus its position in the
      // window.
      w->x = e.rootx - e.x;  // keeps the window's screen position current
      w->y = e.rooty - e.y;
    }
  }
  // cy is relative to the client area: with menuh 21, surface row 30 gives cy 9. The menu test
  // uses surface rows and applies only when the window has a menu.
  int cx = e.x, cy = w ? e.y - w->menuh : 0;
  bool inclient = w && cx >= 0 && cy >= 0 && cx < w->clientw && cy < w->clienth;
  bool inmenu = w && w->menu && e.y >= 0 && e.y < w->menuh && e.x >= 0 && e.x < w->clientw;
  switch (e.type) {
    case RawEvent::keydown:
    case RawEvent::keyup: {
      if (e.vk == 0 || e.vk > 0xff) return;
      bool down = e.type == RawEvent::keydown;
      bool wasdown = input.keys[e.vk];
      input.keys[e.vk] = down;
      Window *to = activewindow();
      if (!to) return;
      // Alt is taken from the held-key state, so Alt's own press and release are plain key
      // messages.
      bool alt = input.keys[VK_MENU] && e.vk != VK_MENU;
      UINT m = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      // For example, a first press producing 'a' with no Alt gives 1 | 0x61 << 16, that is
      // 0x00610001.
      LPARAM lp = LPARAM(1 | (e.ch & 0xffu) << 16 | (alt ? 1u << 29 : 0) | (wasdown ? 1u << 30 : 0) |
                         (down ? 0 : 1u << 31));
      post(to, m, e.vk, lp);
      return;
    }
    case RawEvent::motion:
      if (!w->enabled) return;
      // While this window holds the capture, moves arrive even outside the client area, with
      // coordinates that may be negative or beyond its size.
      if (input.capture == handleof(w) || inclient)
        post(w, WM_MOUSEMOVE, mousekeys(), MAKELPARAM(cx, cy));
      else if (inmenu)
        post(w, WM_NCMOUSEMOVE, HTMENU, MAKELPARAM(e.x, e.y));
      return;
    case RawEvent::buttondown: {
      // A press on the menu bar takes no capture and records no button, and only the left button
      // opens a menu.
      if (!w->enabled || e.button < 1 || e.button > 3) return;
      if (inmenu) {
        if (e.button == 1) post(w, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(e.x, e.y));
        return;
      }
      if (!inclient) return;
      input.buttons |= 1u << (e.button - 1);
      input.capture = handleof(w);
      post(w, buttonmessage(e.button, true), mousekeys(), MAKELPARAM(cx, cy));
      return;
    }
    case RawEvent::buttonup: {
      if (e.button < 1 || e.button > 3) return;
      unsigned bit = 1u << (e.button - 1);
      // A release reaches the window its press went to, wherever it happens,
      // so a held button is never left recorded as down.
      bool held = (input.buttons & bit) && input.capture == handleof(w);
      input.buttons &= ~bit;
      if (input.buttons == 0) input.capture = nullptr;
      // A disabled window still gets the release of a press it received.
      if (held || (inclient && w->enabled))
        post(w, buttonmessage(e.button, false), mousekeys(), MAKELPARAM(cx, cy));
      return;
    }
    case RawEvent::moved:
      w->x = e.rootx;
      w->y = e.rooty;
      return;
    case RawEvent::expose:
      // Exposed pixels are shown again from the surface; no WM_PAINT is needed because the window
      // keeps its pixels.
      markdirty(*w, e.area);
      return;
    case RawEvent::close:
      if (w->enabled) post(w, WM_CLOSE, 0, 0);
      return;
    case RawEvent::iconify:
      if (w->iconic) return;
      w->iconic = true;
      post(w, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, 1));
      return;
    case RawEvent::restore:
      if (!w->iconic) return;
      w->iconic = false;
      // Restoring resends the whole surface and invalidates the client area without erasing, so
      // the application repaints.
      markdirty(*w, RECT{0, 0, w->surface.width, w->surface.height});
      invalidate(*w, nullptr, false);
      post(w, WM_ACTIVATE, WA_ACTIVE, 0);
      return;
  }
}

}  // namespace layer

using namespace layer;

WORD RegisterClass(const WNDCLASS *cls) {
  if (!cls || !cls->lpfnWndProc || !cls->lpszClassName || findclass(cls->lpszClassName)) return 0;
  try {
    Class c{cls->lpszClassName, cls->lpszMenuName ? cls->lpszMenuName : "", *cls};
    c.wc.lpszClassName = nullptr;  // the copies above outlive the caller's strings
    c.wc.lpszMenuName = nullptr;
    classes.push_back(std::move(c));
  } catch (const std::bad_alloc &) {
    return 0;
  }
  return WORD(classes.size());
}

HWND CreateWindow(const char *classname, const char *title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU, HINSTANCE, void *) {
  const Class *c = findclass(classname);
  if (!c) return nullptr;
  const Backend *b = backend();
  if (!b) return nullptr;
  // The menu is looked up in the class's instance at each creation. A name that does not resolve
  // gives a window without a menu bar.
  const MENUDATA *menu = c->menuname.empty() ? nullptr : findmenu(c->wc.hInstance, c->menuname.c_str());
  int sw = 0, sh = 0;
  b->screensize(&sw, &sh);
  // The default width also replaces the height, whatever was passed: a 1920 by 1080 screen gives
  // 1280 by 720.
  if (width == CW_USEDEFAULT) {
    width = sw * 2 / 3;
    height = sh * 2 / 3;
  }
  if (x == CW_USEDEFAULT) {
    x = DEFAULTX;
    y = DEFAULTY;
  }
  int menuh = menu ? MENUHEIGHT : 0;
  // WS_CAPTION is two bits, and both must be set. With a caption and a menu, a height of 720
  // leaves 720 - 24 - 21 = 675 client rows.
  int caption = (style & WS_CAPTION) == WS_CAPTION ? CAPTIONHEIGHT : 0;
  int clienth = std::max(1, height - caption - menuh);
  Window *w = makewindow(Kind::app, c->wc.lpfnWndProc, title, parent, x, y, std::max(1, width),
                         clienth, menuh, iconof(c->wc.hIcon));
  if (!w) return nullptr;
  w->style = style;
  w->background = c->wc.hbrBackground;
  w->icon = c->wc.hIcon;
  w->menu = menu;
  if (menu) drawmenubar(*w);
  HWND h = handleof(w);
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return h;
}

BOOL DestroyWindow(HWND hwnd) {
  Window *w = findwindow(hwnd);
  // The destroying flag stops a procedure from destroying the window again while it is being
  // destroyed. After each step that runs other code, the handle is looked up afresh.
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  for (Window *o : livewindows())
    if (o->owner == hwnd) DestroyWindow(handleof(o));
  if (!(w = findwindow(hwnd))) return TRUE;
  // The window leaves the screen first: no longer minimised, and no longer
  // active, which it is told before it is told of its destruction.
  bool wasshown = w->visible;
  w->visible = false;
  w->iconic = false;
  if (w->proc && wasshown) w->proc(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  if ((w = findwindow(hwnd)) && w->proc) w->proc(hwnd, WM_DESTROY, 0, 0);
  w = findwindow(hwnd);
  if (!w) return TRUE;
  // Destroying the capturing window also forgets the held buttons.
  if (input.capture == hwnd) {
    input.capture = nullptr;
    input.buttons = 0;
  }
  if (w->native) {
    if (const Backend *b = openedbackend()) b->destroy(windowindex(w));
  }
  windows.remove(w);
  return TRUE;
}

// SW_HIDE sends no WM_ACTIVATE. Any other value shows the window, minimised for the three minimise
// values. WM_ACTIVATE goes directly to the procedure only when visibility or the minimised state
// changed. Each showing marks the whole surface dirty.
BOOL ShowWindow(HWND hwnd, int how) {
  Window *w = findwindow(hwnd);
  if (!w) return FALSE;
  BOOL was = w->visible;
  const Backend *b = openedbackend();
  int index = windowindex(w);
  if (how == SW_HIDE) {
    w->visible = false;
    if (b) b->show(index, Show::hidden);
    return was;
  }
  bool minimise = how == SW_SHOWMINIMIZED || how == SW_MINIMIZE || how == SW_SHOWMINNOACTIVE;
  bool changed = !w->visible || w->iconic != minimise;
  w->visible = true;
  w->iconic = minimise;
  if (!w->shown) {
    w->shown = true;
    invalidate(*w, nullptr, true);
  }
  w->dirty.add(RECT{0, 0, w->surface.width, w->surface.height});
  if (b) b->show(index, minimise ? Show::minimised : Show::normal);
  if (changed && w->proc)
    w->proc(hwnd, WM_ACTIVATE, minimise ? WA_INACTIVE : WA_ACTIVE, MAKELPARAM(0, minimise ? 1 : 0));
  return was;
}

// Calls the procedure directly rather than through the queue, and returns TRUE whether or not
// anything was invalid.
BOOL UpdateWindow(HWND hwnd) {
  Window *w = findwindow(hwnd);
  if (!w) return FALSE;
  if (!isempty(w->invalid) && w->proc) w->proc(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

// An unhandled WM_PAINT still passes through BeginPaint and EndPaint, which makes the window
// valid. Menu-bar coordinates are read back as signed shorts. Every other message returns 0 with
// no action.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window *w = findwindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SYSCHAR: {
      // Alt and a popup's mnemonic open that popup from the keyboard.
      int popup = popupformnemonic(*w, char(std::toupper(int(wParam & 0xff))));
      if (popup >= 0) trackmenu(hwnd, popup, true);
      return 0;
    }
    case WM_NCLBUTTONDOWN: {
      int popup = menutitleat(*w, short(LOWORD(lParam)), short(HIWORD(lParam)));
      if (wParam == HTMENU && popup >= 0) trackmenu(hwnd, popup, false);
      return 0;
    }
    default:
      return 0;
  }
}

BOOL IsIconic(HWND hwnd) {
  Window *w = findwindow(hwnd);
  return w && w->iconic;
}

BOOL IsWindow(HWND hwnd) { return findwindow(hwnd) != nullptr; }

BOOL GetClientRect(HWND hwnd, RECT *rect) {
  Window *w = findwindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->clientw, w->clienth};
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase) {
  Window *w = findwindow(hwnd);
  if (!w) return FALSE;
  invalidate(*w, rect, erase != FALSE);
  return TRUE;
}

// The invalid part is taken and cleared before the context exists, so an invalidation during
// painting starts a fresh region. rcPaint is empty when the window was already valid. Erasing
// needs both the request and a class brush.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps) {
  Window *w = findwindow(hwnd);
  if (!w || !ps) return nullptr;
  ps->rcPaint = w->invalid;
  ps->fErase = w->erase;
  w->invalid = RECT{0, 0, 0, 0};
  w->erase = false;
  ps->hdc = makewindowdc(hwnd, &ps->rcPaint);
  if (ps->hdc && ps->fErase && w->background) FillRect(ps->hdc, &ps->rcPaint, w->background);
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT *ps) { return ps && releasedc(ps->hdc); }

HDC GetDC(HWND hwnd) {
  if (hwnd) return findwindow(hwnd) ? makewindowdc(hwnd, nullptr) : nullptr;
  return backend() ? makewindowdc(nullptr, nullptr) : nullptr;
}

int ReleaseDC(HWND, HDC hdc) { return releasedc(hdc) ? 1 : 0; }

HWND GetDesktopWindow() { return nullptr; }

BOOL SetWindowBitmap(HWND hwnd, HBITMAP bitmap) {
  Window *w = findwindow(hwnd);
  if (!w || (bitmap && !bitmapsurface(bitmap))) return FALSE;
  // Changes named for the previous bitmap are taken from it before the switch.
  takebitmap(*w);
  w->shows = bitmap;
  return TRUE;
}

BOOL WindowBitmapChanged(HWND hwnd, const RECT *rect) {
  Window *w = findwindow(hwnd);
  if (!w || !rect) return FALSE;
  // With no bitmap shown the changes are ignored, yet the call still returns TRUE.
  if (w->shows) w->pending.add(intersect(*rect, RECT{0, 0, w->clientw, w->clienth}));
  return TRUE;
}

BOOL GdiFlush() {
  present(true);
  return TRUE;
}

}  // namespace kalto
