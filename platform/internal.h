// The layer's own records, shared by its files and its backends. Nothing
// outside platform/ includes this.
#ifndef KALTO_PLATFORM_INTERNAL_H
#define KALTO_PLATFORM_INTERNAL_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "raster/font.h"
#include "raster/raster.h"

namespace kalto::layer {

// ------------------------------------------------------------------------
// Pixels: windows and bitmaps are raster surfaces, drawn by the raster
// module.
// ------------------------------------------------------------------------

using raster::FillRule;
using raster::FontMetrics;
using raster::fontmetrics;
using raster::intersect;
using raster::isempty;
using raster::makesurface;
using raster::Surface;
using raster::Target;
using raster::textwidth;
using raster::unite;

constexpr uint32_t topixel(COLORREF c) {
  return (c & 0xffu) << 16 | (c & 0xff00u) | (c >> 16 & 0xffu);
}
constexpr COLORREF tocolorref(uint32_t p) {
  return RGB(int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff));
}

// The pixels of a bitmap object; null for anything else.
const Surface *bitmapsurface(HBITMAP bitmap);

// Menu text: the mnemonic after '&' underlined and the '&' not shown ("&&"
// is a plain ampersand).
void rastermenutext(const Target &t, int x, int y, const char *s, uint32_t px);
int menutextwidth(const char *s);
char mnemonic(const char *s);  // upper-case letter after '&', 0 if none

// ------------------------------------------------------------------------
// Handles: 64-bit values carrying a type tag, a generation and a slot, so a
// stale handle or one of another type is recognised and refused. A record
// has alive, gen and slot members.
// ------------------------------------------------------------------------

static_assert(sizeof(uintptr_t) == 8, "handles carry tag, generation and slot");
constexpr int MAXHANDLES = 0xffff;  // live objects of one table

enum class Tag : uintptr_t { window = 1, dc, gdi, icon };

template <class T, Tag tag>
class HandleTable {
 public:
  // The record of a live handle, or null.
  T *find(const void *h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if ((v >> 48) != uintptr_t(tag)) return nullptr;
    uintptr_t slot = v & 0xffff;
    if (slot == 0 || slot > slots_.size()) return nullptr;
    T &t = slots_[slot - 1];
    if (!t.alive || t.gen != uint32_t(v >> 16)) return nullptr;
    return &t;
  }
  T *at(int index) {
    if (index < 0 || size_t(index) >= slots_.size() || !slots_[index].alive) return nullptr;
    return &slots_[index];
  }
  // A fresh live record (default state), or null when the table is full.
  T *add() {
    int index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= size_t(MAXHANDLES)) return nullptr;
      slots_.emplace_back();
      index = int(slots_.size()) - 1;
    }
    uint32_t gen = slots_[index].gen + 1;
    if (gen == 0) gen = 1;
    slots_[index] = T();
    slots_[index].alive = true;
    slots_[index].gen = gen;
    slots_[index].slot = index;
    return &slots_[index];
  }
  void remove(T *t) {
    uint32_t gen = t->gen;
    int slot = t->slot;
    *t = T();
    t->gen = gen;
    t->slot = slot;
    free_.push_back(slot);
  }
  int indexof(const T *t) const { return t ? t->slot : -1; }
  void *handle(const T *t) const {
    return reinterpret_cast<void *>(uintptr_t(tag) << 48 | uintptr_t(t->gen) << 16 |
                                    uintptr_t(indexof(t) + 1));
  }
  size_t size() const { return slots_.size(); }

 private:
  std::deque<T> slots_;  // a deque keeps records in place as it grows
  std::vector<int> free_;
};

// ------------------------------------------------------------------------
// Damage: the parts of a surface that changed, kept per band of DAMAGEBAND
// rows as the union of what changed in that band. Changes far apart up and
// down a window stay apart, one change costs a rectangle union per band it
// crosses, and a lone rectangle comes back exactly as it went in.
// ------------------------------------------------------------------------

constexpr int DAMAGEBAND = 32;

class Damage {
 public:
  // Room for a surface of that many rows; false without memory.
  bool sizefor(int height);
  // r must lie inside the surface the damage was sized for.
  void add(const RECT &r);
  bool empty() const { return !any_; }
  // Calls each(rect) for the changed parts, bands with the same columns
  // joined into one rectangle, and forgets them.
  template <class Each>
  void take(Each each) {
    if (!any_) return;
    any_ = false;
    RECT run{0, 0, 0, 0};
    for (RECT &band : bands_) {
      if (!isempty(band) && !isempty(run) && band.left == run.left && band.right == run.right &&
          band.top == run.bottom) {
        run.bottom = band.bottom;
      } else {
        if (!isempty(run)) each(run);
        run = band;
      }
      band = RECT{0, 0, 0, 0};
    }
    if (!isempty(run)) each(run);
  }

 private:
  std::vector<RECT> bands_;
  bool any_ = false;
};

// ------------------------------------------------------------------------
// Windows
// ------------------------------------------------------------------------

enum class Kind { app, dialog, menu };

struct DialogState;

struct Window {
  bool alive = false;
  uint32_t gen = 0;
  int slot = -1;
  Kind kind = Kind::app;
  WNDPROC proc = nullptr;
  std::string title;
  DWORD style = 0;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  const MENUDATA *menu = nullptr;
  HWND owner = nullptr;
  int x = 0, y = 0;  // screen position of the native window
  int menuh = 0;     // rows of menu bar above the client area
  int clientw = 0, clienth = 0;
  Surface surface;  // the native window's pixels: menu bar, then client area
  RECT invalid{0, 0, 0, 0};  // client coordinates
  bool erase = false;
  bool paintqueued = false;  // a WM_PAINT entry waits in the queue
  bool visible = false, iconic = false, enabled = true, shown = false;
  Damage dirty;            // surface parts not yet presented
  HBITMAP shows = nullptr;  // the bitmap the client area shows (SetWindowBitmap)
  Damage pending;          // client parts of that bitmap not yet taken
  bool native = false;     // the backend shows it
  int openpopup = -1;      // menu bar title drawn as open
  std::shared_ptr<DialogState> dialog;
  unsigned order = 0;        // creation order: the newest window is on top
  bool destroying = false;
};

Window *findwindow(HWND h);  // live windows only
Window *windowat(int index);
int windowindex(const Window *w);
HWND handleof(const Window *w);
std::deque<Window *> livewindows();
// Slots of the window table: windowat(0 .. windowslots() - 1) finds every
// live window without building a list.
int windowslots();
// The window keys go to: the newest enabled visible window (a modal box
// while one is open), else null.
Window *activewindow();
// A window the layer draws itself (dialogs, boxes, menus): hidden at first,
// no procedure call on creation. Null on failure.
Window *makewindow(Kind kind, WNDPROC proc, const char *title, HWND owner, int x,
                   int y, int clientw, int clienth);
void invalidate(Window &w, const RECT *r, bool erase);
void markdirty(Window &w, const RECT &surfacerect);
// The window takes the changed parts of the bitmap it shows. Everything that
// shows, paints, draws on or reads a window's pixels calls this first, so
// the copies wait for whoever looks and a frame's worth cost one.
void takebitmap(Window &w);
// Every window showing the bitmap takes its changes and stops showing it:
// the bitmap is about to go.
void forgetbitmap(HBITMAP bitmap);
// Send the layer's pixels to the display: at once when force, otherwise only
// if the last presentation is a frame old (drawing many small primitives
// then costs one update per frame). Only what changed since the last
// presentation is sent.
void present(bool force);
constexpr int FRAMEMS = 16;
// Whether a frame has passed since the last presentation, at time now.
bool framedue(DWORD now);

// ------------------------------------------------------------------------
// Messages
// ------------------------------------------------------------------------

DWORD elapsedms();
POINT pointerpos();  // last known screen position of the pointer
// Queue input in arrival order; pointer moves replace a pointer move to the
// same window at the tail.
void queueinput(const MSG &m);
void queuepaint(Window &w);
// The next message a modal loop handles: anything but private messages and
// the quit request, which stay queued. Waits. false when nothing could ever
// arrive.
bool modalmessage(MSG *m);

// ------------------------------------------------------------------------
// Menus and dialogs
// ------------------------------------------------------------------------

void drawmenubar(Window &w);
// Track the popup of the menu bar modally; by keyboard the first item starts
// highlighted. A chosen item posts WM_COMMAND to the window.
void trackmenu(HWND hwnd, int popup, bool bykeyboard);
int menutitleat(const Window &w, int x, int y);  // surface coordinates; -1
RECT menutitlerect(const Window &w, int index);
int popupformnemonic(const Window &w, char c);
bool dialogitemrect(HWND dialog, int id, RECT *r);
bool menuitemrect(HWND popup, int index, RECT *r);

const ICONDATA *iconof(HICON h);
void rastericon(const Target &t, int x, int y, const ICONDATA &icon);
const MENUDATA *findmenu(HINSTANCE instance, const char *name);
const DIALOGDATA *finddialog(HINSTANCE instance, const char *name);

// Contexts for windows (null: the screen); paint limits drawing to a part of
// the client area. releasedc frees window and screen contexts only.
HDC makewindowdc(HWND hwnd, const RECT *paint);
bool releasedc(HDC hdc);

// ------------------------------------------------------------------------
// Raw input from the backends
// ------------------------------------------------------------------------

struct RawEvent {
  enum Type { keydown, keyup, motion, buttondown, buttonup, expose, close, iconify, restore, moved };
  Type type;
  int window;  // the window's index
  int x = 0, y = 0;  // pointer in the native window's pixels
  int rootx = 0, rooty = 0;  // pointer on the screen; moved: the window's origin
  int button = 0;  // 1 left, 2 middle, 3 right
  UINT vk = 0;     // virtual key
  unsigned ch = 0;  // character the key produces (0: none)
  RECT area{0, 0, 0, 0};  // exposed part
};
void rawinput(const RawEvent &e);

// ------------------------------------------------------------------------
// Backends: one table entry each. A backend shows the layer's pixels and
// reports raw input; it never calls exit and never throws.
// ------------------------------------------------------------------------

struct NativeWindow {
  int x, y, width, height;
  const char *title;
  Kind kind;
  int owner;  // window index, -1 for none
  const ICONDATA *icon;
};
enum class Show { hidden, normal, minimised };

struct Backend {
  const char *name;
  bool (*open)();  // false, quietly, when its display is not there
  void (*close)();
  void (*screensize)(int *width, int *height);
  bool (*create)(int window, const NativeWindow &desc);
  void (*destroy)(int window);
  void (*show)(int window, Show how);
  void (*present)(int window, const Surface &s, const RECT &r);
  void (*flush)();
  // Deliver pending input through rawinput. waitms < 0 waits until
  // something arrives. false: nothing will ever arrive.
  bool (*poll)(int waitms);
  // Null while the display is there; once it has gone away (the X server
  // died or dropped the connection), the message that says so.
  const char *(*lost)();
  // Whether it takes the pixels from memory it shares with the display
  // (MIT-SHM on X11) rather than through the connection.
  bool (*sharesmemory)();
};
extern const Backend x11backend;
extern const Backend memorybackend;
// The open backend, opening one on first use (KALTO_BACKEND forces one by
// name); null when none can be opened.
const Backend *backend();
const Backend *openedbackend();  // null until something opened one

}  // namespace kalto::layer

#endif
