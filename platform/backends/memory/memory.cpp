// The in-memory display backend. Windows are the layer's surfaces; showing
// them costs nothing; input is what tests inject.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/stat.h>

#include "platform/backends/memory/memory.h"
#include "platform/internal.h"
#include "raster/png.h"

namespace kalto {

namespace memorydisplay {
namespace {

using layer::RawEvent;

// Shared state of the in-memory display, written by the injection functions and the backend
// entries below and read by the inspection functions. screens keeps, by window index, a copy of
// what was presented rather than the layer's own surface. px, py and pointerwindow remember the
// last pointer motion so that button() can report where it happened. injected lets mempoll tell
// whether a wait produced input.
struct State {
  std::vector<layer::Surface> screens;  // what is shown, by window index
  int frames = 0;  // flushes: one per presentation, however many rectangles
  long long presentedpixels = 0;
  WaitHook hook = nullptr;
  unsigned injected = 0;  // raw events given to the layer so far
  // Headless answers given so far; also the number in the snapshot's file name, and capped by
  // MAXANSWERS.
  int answers = 0;
  // -1 until pointer() has been called; the stored position is used only for buttons on this
  // window.
  int pointerwindow = -1;
  int px = 0, py = 0;
} state;

// Root coordinates are filled from the window's position, as a real display would give them; when
// the index names no window they stay 0. The counter goes up so that mempoll sees that input
// arrived.
void inject(RawEvent e) {
  if (layer::Window *w = layer::windowat(e.window)) {
    e.rootx = w->x + e.x;
    e.rooty = w->y + e.y;
  }
  state.injected++;
  layer::rawinput(e);
}

int indexof(HWND hwnd) { return layer::windowindex(layer::findwindow(hwnd)); }

UINT keyfor(char c) {
  unsigned char u = (unsigned char)c;
  if (std::isalnum(u)) return UINT(std::toupper(u));
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r':
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 27: return VK_ESCAPE;
    default: return 0xBA;  // a punctuation key; only its character matters here
  }
}

}  // namespace

// Key events name no window (-1) and so bypass inject(), which has no window to take root
// coordinates from; the counter is bumped here for the same reason inject() bumps it.
void key(UINT vk, char ch, bool down) {
  RawEvent e{};
  e.type = down ? RawEvent::keydown : RawEvent::keyup;
  e.window = -1;
  e.vk = vk;
  e.ch = (unsigned char)ch;
  state.injected++;
  layer::rawinput(e);
}

// Only the press carries the character, and a newline is sent as '\r', the character the Return
// key gives; the release carries none.
void type(char c) {
  key(keyfor(c), c == '\n' ? '\r' : c, true);
  key(keyfor(c), 0, false);
}

void pointer(HWND hwnd, int x, int y) {
  RawEvent e{};
  e.type = RawEvent::motion;
  e.window = state.pointerwindow = indexof(hwnd);
  e.x = state.px = x;
  e.y = state.py = y;
  inject(e);
}

// Client coordinates become window pixel coordinates by adding the menu bar height: with menuh 20,
// client (5, 10) becomes (5, 30). An unknown handle adds nothing.
void clientpointer(HWND hwnd, int x, int y) {
  layer::Window *w = layer::findwindow(hwnd);
  pointer(hwnd, x, y + (w ? w->menuh : 0));
}

void button(HWND hwnd, int b, bool down) {
  RawEvent e{};
  e.type = down ? RawEvent::buttondown : RawEvent::buttonup;
  e.window = indexof(hwnd);
  e.button = b;
  // If the last motion was over another window (or there was none), x and y stay 0.
  if (e.window == state.pointerwindow) {
    e.x = state.px;
    e.y = state.py;
  }
  inject(e);
}

// The motion comes first so that both button events pick up (x, y).
void click(HWND hwnd, int x, int y) {
  pointer(hwnd, x, y);
  button(hwnd, 1, true);
  button(hwnd, 1, false);
}

namespace {
void windowevent(HWND hwnd, RawEvent::Type type) {
  RawEvent e{};
  e.type = type;
  e.window = indexof(hwnd);
  inject(e);
}
}  // namespace

void minimise(HWND hwnd) { windowevent(hwnd, RawEvent::iconify); }
void restore(HWND hwnd) { windowevent(hwnd, RawEvent::restore); }
void close(HWND hwnd) { windowevent(hwnd, RawEvent::close); }

// Clicks the centre of the item's rectangle: (10, 20)-(90, 44) gives (50, 32).
bool pressbutton(HWND dialog, int id) {
  RECT r;
  if (!layer::dialogitemrect(dialog, id, &r)) return false;
  click(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

// Reads the copy made at presentation, so drawing that was never presented does not show here.
COLORREF shownpixel(HWND hwnd, int x, int y) {
  int i = indexof(hwnd);
  if (i < 0 || size_t(i) >= state.screens.size()) return CLR_INVALID;
  const layer::Surface &s = state.screens[size_t(i)];
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  return layer::tocolorref(s.pixels[size_t(y) * s.width + size_t(x)]);
}

int framecount() { return state.frames; }
long long presentedpixels() { return state.presentedpixels; }

void setwaithook(WaitHook hook) { state.hook = hook; }
int snapshotcount() { return state.answers; }

// Creates the folder and any missing folders above it.
static bool makefolders(const std::string &folder) {
  // The search starts at 1 so that the leading slash of an absolute path does not produce
  // mkdir(""). For "a/b/c", "a" and "a/b" are made here and "a/b/c" below; folders that already
  // exist are not failures.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    if (mkdir(folder.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST) return false;
  return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

void headlessanswer() {
  layer::Window *active = layer::activewindow();
  // With no active window, or once MAXANSWERS is reached, nothing is injected, so mempoll reports
  // no input and the wait ends.
  if (!active || state.answers >= MAXANSWERS) return;
  // Counted before the name is formed, so the first snapshot is kalto-0001.png.
  state.answers++;
  const char *dir = std::getenv("KALTO_SNAPSHOT_DIR");
  std::string folder = dir && *dir ? dir : "kalto-snapshots";
  char name[32];
  std::snprintf(name, sizeof name, "/kalto-%04d.png", state.answers);
  std::string path = folder + name;
  layer::takebitmap(*active);
  if (makefolders(folder) && raster::savepng(active->surface, path.c_str()))
    std::fprintf(stderr, "kalto: snapshot %s\n", path.c_str());
  else
    std::fprintf(stderr, "kalto: cannot save snapshot %s\n", path.c_str());
  // The space is typed even when the save failed, so the program still moves on; this injection is
  // what mempoll detects.
  type(' ');
}

}  // namespace memorydisplay

namespace layer {
namespace {

// Opening always succeeds, which makes this backend the fallback after X11 in the backend table.
bool memopen() { return true; }
void memclose() {}
void memscreensize(int *w, int *h) {
  *w = memorydisplay::MEMORYSCREENWIDTH;
  *h = memorydisplay::MEMORYSCREENHEIGHT;
}
using memorydisplay::state;

// The vector grows so that the index fits; failing to grow returns false instead of throwing.
bool memcreate(int window, const NativeWindow &d) {
  try {
    if (state.screens.size() <= size_t(window)) state.screens.resize(size_t(window) + 1);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return makesurface(state.screens[size_t(window)], d.width, d.height);
}

void memdestroy(int window) {
  // The slot is emptied, not erased, so that the indices of other windows keep their meaning.
  if (window >= 0 && size_t(window) < state.screens.size()) state.screens[size_t(window)] = Surface();
}

void memshow(int, Show) {}

void mempresent(int window, const Surface &s, const RECT &r) {
  if (window < 0 || size_t(window) >= state.screens.size()) return;
  Surface &screen = state.screens[size_t(window)];
  raster::copy(raster::whole(screen), r.left, r.top, r.right - r.left, r.bottom - r.top, s, r.left, r.top);
  // Counts the rectangle's area: a 10 by 5 rectangle adds 50.
  state.presentedpixels += (long long)(r.right - r.left) * (r.bottom - r.top);
}
// Counts flushes, not presentations, so one frame can carry several rectangles.
void memflush() { state.frames++; }

// Input only comes from injection: a wait runs the hook and reports whether
// it gave anything.
bool mempoll(int waitms) {
  // A zero wait only checks: nothing is injected and the call reports true, as the X11 poll does
  // while its connection is usable.
  if (waitms == 0) return true;
  unsigned before = state.injected;
  if (state.hook) state.hook();
  else memorydisplay::headlessanswer();
  // Input is judged only by whether the injected count moved during the hook.
  return state.injected != before;
}

// Memory never goes away.
const char *memlost() { return nullptr; }
// There is no display process to share with.
bool memsharesmemory() { return false; }

}  // namespace

// "memory" is the name KALTO_BACKEND gives to force this backend.
const Backend memorybackend = {"memory", memopen, memclose, memscreensize, memcreate, memdestroy,
                               memshow, mempresent, memflush, mempoll, memlost,
                               memsharesmemory};

}  // namespace layer

}  // namespace kalto
