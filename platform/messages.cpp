// The message queue. Posted messages and input share one queue in the order
// they arrived; a window that became invalid holds one paint entry in it from
// that moment. The quit request waits until nothing else does.
#include <chrono>

#include "core/fatal.h"
#include "platform/internal.h"

namespace kalto {

namespace layer {
namespace {

struct Entry {
  MSG msg;
  bool paint;  // stands for the window's WM_PAINT while it stays invalid
};

struct Queue {
  std::deque<Entry> entries;
  bool quitpending = false;
  int quitcode = 0;
  int lastquitcode = 0;  // what a wait that nothing can end returns
} queue;

// A display that went away takes the windows, their input and any way of
// asking the user with it: the program ends with status 1 and says why,
// through the library's fatal path, rather than draw on into nothing or
// wait for input that cannot come. A reporter that would show the message
// in a window meets the lost display again, and the message then goes to
// standard error.
void checkdisplay(const Backend &b) {
  if (const char *why = b.lost()) {
    reporterror(why);
    fatalexit(1);
  }
}

// Input that the backend holds is taken before anything is posted or
// retrieved, so that the queue keeps the order things really arrived in.
void pollinput() {
  if (const Backend *b = openedbackend()) {
    b->poll(0);
    checkdisplay(*b);
  }
}

// Looking for input can cost the backend system calls (X11 reads its
// socket). A look at the queue, as the drain after every primitive makes,
// asks the backend at most once every INPUTCHECKMS, so that it costs a
// clock reading when nothing waits; input still arrives within a small
// part of a frame.
constexpr int INPUTCHECKMS = 1;
DWORD lastinput = 0;
bool inputonce = false;

void pollinputat(DWORD now) {
  const Backend *b = openedbackend();
  if (!b) return;
  if (!inputonce || now - lastinput >= DWORD(INPUTCHECKMS)) {
    inputonce = true;
    lastinput = now;
    b->poll(0);
  }
  // A display already known lost is seen at every look: the check reads a
  // flag, and whatever comes next would meet a dead connection.
  checkdisplay(*b);
}

// Every window with an invalid part has its paint entry; after a WM_PAINT
// that did not validate, the window queues a new one at the tail.
void requeuepaints() {
  for (int i = 0; i < windowslots(); i++) {
    Window *w = windowat(i);
    if (w && !isempty(w->invalid) && !w->paintqueued) queuepaint(*w);
  }
}

bool matches(const MSG &m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

enum class Took { message, quit, none };

// modal: leave private messages and the quit request queued.
Took take(MSG *m, HWND hwnd, UINT first, UINT last, bool remove, bool modal) {
  for (size_t i = 0; i < queue.entries.size();) {
    Entry &e = queue.entries[i];
    Window *w = nullptr;
    if (e.paint) {
      w = findwindow(e.msg.hwnd);
      if (!w || isempty(w->invalid)) {  // validated or destroyed since
        if (w) w->paintqueued = false;
        queue.entries.erase(queue.entries.begin() + long(i));
        continue;
      }
    }
    if (!matches(e.msg, hwnd, first, last) || (modal && e.msg.message >= WM_USER)) {
      i++;
      continue;
    }
    *m = e.msg;
    if (remove) {
      if (w) w->paintqueued = false;
      queue.entries.erase(queue.entries.begin() + long(i));
    }
    return Took::message;
  }
  if (modal || !queue.quitpending || !queue.entries.empty()) return Took::none;
  *m = MSG{nullptr, WM_QUIT, WPARAM(queue.quitcode), 0, elapsedms(), pointerpos()};
  if (remove) queue.quitpending = false;
  return Took::quit;
}

// Wait for input; false when none can ever come: no backend, no window left
// to receive it, or the backend says so.
bool waitforinput() {
  const Backend *b = openedbackend();
  if (!b) return false;
  bool anywindow = false;
  for (Window *w : livewindows()) anywindow = anywindow || w->native;
  if (!anywindow) return false;
  const bool more = b->poll(-1);
  checkdisplay(*b);  // the connection may have broken during the wait
  return more;
}

void prepare() {
  const DWORD now = elapsedms();
  pollinputat(now);
  requeuepaints();
  if (framedue(now)) present(true);
}

}  // namespace

DWORD elapsedms() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return DWORD(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void queueinput(const MSG &m) {
  auto &q = queue.entries;
  if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && !q.empty() && !q.back().paint &&
      q.back().msg.message == m.message && q.back().msg.hwnd == m.hwnd) {
    q.back().msg = m;
    return;
  }
  if (q.size() >= size_t(MAXQUEUE)) return;
  q.push_back(Entry{m, false});
}

void queuepaint(Window &w) {
  // Paint entries are not counted against the bound: a window has one at
  // most, and dropping it would leave the window unpainted.
  queue.entries.push_back(Entry{MSG{handleof(&w), WM_PAINT, 0, 0, elapsedms(), pointerpos()}, true});
  w.paintqueued = true;
}

bool modalmessage(MSG *m) {
  for (;;) {
    prepare();
    if (take(m, nullptr, 0, 0, true, true) == Took::message) return true;
    present(true);
    if (!waitforinput()) return false;
  }
}

}  // namespace layer

using namespace layer;

BOOL GetMessage(MSG *msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return FALSE;
  for (;;) {
    prepare();
    switch (take(msg, hwnd, first, last, true, false)) {
      case Took::message: return TRUE;
      case Took::quit: return FALSE;
      case Took::none: break;
    }
    present(true);
    if (!waitforinput()) {
      // Nothing could ever end this wait: answer with the quit message
      // rather than block for ever.
      *msg = MSG{nullptr, WM_QUIT, WPARAM(queue.lastquitcode), 0, elapsedms(), pointerpos()};
      queue.quitpending = false;
      return FALSE;
    }
  }
}

BOOL PeekMessage(MSG *msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  prepare();
  return take(msg, hwnd, first, last, remove == PM_REMOVE, false) != Took::none;
}

BOOL TranslateMessage(const MSG *msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  unsigned ch = unsigned(msg->lParam >> 16) & 0xff;
  if (ch == 0) return FALSE;
  // The character comes next, before anything that arrived after its key.
  UINT m = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  queue.entries.push_front(Entry{MSG{msg->hwnd, m, ch, msg->lParam, msg->time, msg->pt}, false});
  return TRUE;
}

LRESULT DispatchMessage(const MSG *msg) {
  if (!msg) return 0;
  Window *w = findwindow(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !findwindow(hwnd)) return FALSE;
  pollinput();
  if (queue.entries.size() >= size_t(MAXQUEUE)) return FALSE;
  queue.entries.push_back(Entry{MSG{hwnd, message, wParam, lParam, elapsedms(), pointerpos()}, false});
  return TRUE;
}

void PostQuitMessage(int code) {
  queue.quitpending = true;
  queue.quitcode = code;
  queue.lastquitcode = code;
}

}  // namespace kalto
