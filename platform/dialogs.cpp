// Modal dialogs and message boxes, drawn by the layer. A dialog is a window
// of its own holding static texts and push buttons laid out in dialog units;
// while it runs its owner takes no input.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/internal.h"

namespace kalto {

namespace layer {

// Held through shared_ptr by the window and by the code that runs it, so ended and result can
// still be read after runmodal has destroyed the window.
struct DialogState {
  struct Item {
    DIALOGITEMKIND kind;
    std::string text;
    int id;
    RECT r;  // pixels of the dialog
  };
  bool messagebox = false;
  DLGPROC proc = nullptr;
  // Set by command for a message box or by EndDialog for a dialog; runmodal stops its loop as soon
  // as ended is true.
  bool ended = false;
  int result = 0;
  std::vector<Item> items;
  int focus = -1;     // the button Space presses
  int pressed = -1;   // the button drawn pushed in
  int tracking = -1;  // the button a held mouse press started on
  // True only while a Space press has pushed the focused button in, so that only the release of
  // that same press fires it.
  bool bykey = false;
  const ICONDATA *icon = nullptr;
  // Top-left corner of the icon, in dialog pixels.
  POINT iconat{0, 0};
};

namespace {

// Pixel values given straight to the raster calls: button face, text and outer frame, bevel
// highlight and bevel shadow.
constexpr uint32_t FACE = 0xc0c0c0, TEXT = 0x000000, LIGHT = 0xffffff, SHADOW = 0x808080;
constexpr int MARGIN = 12;      // message box: blank around its parts
constexpr int ICONSIDE = 32;
constexpr int BOXBUTTONCX = 32, BOXBUTTONCY = 14;  // message box OK button, dialog units

// Dialog units: a horizontal unit is a quarter of the average character width and a vertical one
// an eighth of the font height. Multiplying before dividing keeps the fraction: with avewidth 7,
// dux(32) = 224 / 4 = 56; with height 16, duy(14) = 224 / 8 = 28.
int dux(int v) { return v * fontmetrics().avewidth / 4; }
int duy(int v) { return v * fontmetrics().height / 8; }

// A black frame (two pixels for the default button, one otherwise) around a bevel. Raised, the
// three fills leave a light top and left edge and a shadow bottom and right edge; pushed, the top
// and left are shadow and the rest is face, and the label moves one pixel down and right.
void drawbutton(const Target &t, const DialogState::Item &it, bool isdefault, bool pushed) {
  RECT r = it.r;
  raster::fill(t, r, TEXT);
  int frame = isdefault ? 2 : 1;
  RECT in{r.left + frame, r.top + frame, r.right - frame, r.bottom - frame};
  // A button too small for its own frame is drawn as solid black.
  if (isempty(in)) return;
  raster::fill(t, in, pushed ? SHADOW : LIGHT);
  raster::fill(t, RECT{in.left + 1, in.top + 1, in.right, in.bottom}, pushed ? FACE : SHADOW);
  raster::fill(t, RECT{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1}, FACE);
  int shift = pushed ? 1 : 0;
  int tw = textwidth(it.text.data(), int(it.text.size()));
  // The label is clipped to the inside of the frame, so a long label cannot draw over it.
  Target clip = t;
  clip.clip = intersect(t.clip, in);
  raster::text(clip, (r.left + r.right - tw) / 2 + shift,
             (r.top + r.bottom - fontmetrics().height) / 2 + shift, it.text.data(), int(it.text.size()),
             TEXT);
}

// Repaints the whole surface and marks all of it dirty. Called on creation, on WM_PAINT and
// whenever the pushed button changes.
void drawdialog(Window &w) {
  DialogState &st = *w.dialog;
  Target t{&w.surface, 0, 0, RECT{0, 0, w.surface.width, w.surface.height}};
  raster::fill(t, t.clip, TEXT);  // a one-pixel frame, so the box stands out without decoration
  raster::fill(t, RECT{1, 1, w.surface.width - 1, w.surface.height - 1}, FACE);
  if (st.icon) rastericon(t, st.iconat.x, st.iconat.y, *st.icon);
  for (size_t i = 0; i < st.items.size(); i++) {
    const DialogState::Item &it = st.items[i];
    if (it.kind == DI_PUSHBUTTON || it.kind == DI_DEFPUSHBUTTON) {
      drawbutton(t, it, it.kind == DI_DEFPUSHBUTTON, int(i) == st.pressed);
      continue;
    }
    // Text items are clipped to their own rectangle; DI_CTEXT is centred in it, any other kind
    // starts at its left edge, always at its top.
    Target clip = t;
    clip.clip = intersect(t.clip, it.r);
    int tw = textwidth(it.text.data(), int(it.text.size()));
    int x = it.kind == DI_CTEXT ? (it.r.left + it.r.right - tw) / 2 : it.r.left;
    raster::text(clip, x, it.r.top, it.text.data(), int(it.text.size()), TEXT);
  }
  markdirty(w, RECT{0, 0, w.surface.width, w.surface.height});
}

// The first push button whose half-open rectangle holds the point, or -1.
int buttonat(const DialogState &st, int x, int y) {
  for (size_t i = 0; i < st.items.size(); i++) {
    const DialogState::Item &it = st.items[i];
    if ((it.kind == DI_PUSHBUTTON || it.kind == DI_DEFPUSHBUTTON) && x >= it.r.left &&
        x < it.r.right && y >= it.r.top && y < it.r.bottom)
      return int(i);
  }
  return -1;
}

// Index of the first default push button, or -1 if there is none.
int defaultbutton(const DialogState &st) {
  for (size_t i = 0; i < st.items.size(); i++)
    if (st.items[i].kind == DI_DEFPUSHBUTTON) return int(i);
  return -1;
}

// A button was pressed: a message box ends with it; a dialog's procedure
// gets WM_COMMAND and decides.
void command(HWND hwnd, int id) {
  Window *w = findwindow(hwnd);
  if (!w || !w->dialog) return;
  // This copy keeps the state alive while the procedure runs, which may end or destroy the dialog.
  std::shared_ptr<DialogState> st = w->dialog;
  if (st->messagebox) {
    st->ended = true;
    st->result = IDOK;  // the box's only button; Escape and closing answer the same
    return;
  }
  // Without a procedure a dialog's buttons do nothing, and only EndDialog or destruction ends it.
  if (st->proc) st->proc(hwnd, WM_COMMAND, WPARAM(id), 0);
}

// Redraws only on a change, so mouse moves that keep the same state cost nothing.
void setpressed(Window &w, int pressed) {
  if (w.dialog->pressed == pressed) return;
  w.dialog->pressed = pressed;
  drawdialog(w);
}

LRESULT dialogproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window *w = findwindow(hwnd);
  if (!w || !w->dialog) return 0;
  DialogState &st = *w->dialog;
  // Read as signed 16-bit values, so a point left of or above the dialog comes out negative
  // (0xFFFF gives -1) instead of 65535 and lies outside every button.
  int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Begin and end only validate the update region; the drawing goes straight to the surface
      // through drawdialog.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      drawdialog(*w);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN: {
          // Return answers with the default button's id, or IDOK when there is no default button.
          int d = defaultbutton(st);
          command(hwnd, d >= 0 ? st.items[size_t(d)].id : IDOK);
          return 0;
        }
        case VK_ESCAPE:
          command(hwnd, IDCANCEL);
          return 0;
        case VK_SPACE:
          // Space only pushes the focused button in; the command is sent on the key's release.
          if (st.focus >= 0) {
            st.bykey = true;
            setpressed(*w, st.focus);
          }
          return 0;
        case VK_TAB:
          // Focus moves to the next push button in item order, wrapping around. With focus -1 the
          // search starts as if from item 0, so item 0 is checked last. With no items the loop
          // never runs, so no modulo by zero happens. Focus is not drawn, so nothing is redrawn.
          for (size_t k = 1; k <= st.items.size(); k++) {
            size_t i = (size_t(std::max(st.focus, 0)) + k) % st.items.size();
            if (st.items[i].kind == DI_PUSHBUTTON || st.items[i].kind == DI_DEFPUSHBUTTON) {
              st.focus = int(i);
              break;
            }
          }
          return 0;
      }
      return 0;
    case WM_KEYUP:
      // The pushed button is read before setpressed clears it.
      if (wParam == VK_SPACE && st.bykey) {
        st.bykey = false;
        int b = st.pressed;
        setpressed(*w, -1);
        if (b >= 0) command(hwnd, st.items[size_t(b)].id);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // A press off every button stores -1, and later moves and the release then do nothing.
      st.tracking = buttonat(st, x, y);
      if (st.tracking >= 0) st.focus = st.tracking;
      setpressed(*w, st.tracking);
      return 0;
    case WM_MOUSEMOVE:
      // While held, the button looks pushed only while the pointer is over it.
      if (st.tracking >= 0) setpressed(*w, buttonat(st, x, y) == st.tracking ? st.tracking : -1);
      return 0;
    case WM_LBUTTONUP: {
      int b = st.tracking;
      st.tracking = -1;
      setpressed(*w, -1);
      // Fires only when the release ends on the button the press started on.
      if (b >= 0 && buttonat(st, x, y) == b) command(hwnd, st.items[size_t(b)].id);
      return 0;
    }
    case WM_CLOSE:
      // Closing acts as Escape; a message box answers IDOK to either.
      command(hwnd, IDCANCEL);
      return 0;
    default:
      return 0;
  }
}

// Show the dialog and run its loop until it ends, is destroyed, or nothing
// could ever answer it. The owner takes no input meanwhile.
int runmodal(Window *d, HWND owner) {
  HWND hd = handleof(d);
  std::shared_ptr<DialogState> st = d->dialog;
  Window *o = findwindow(owner);
  // The owner's state is remembered so that it can be restored after the loop.
  bool wasenabled = o && o->enabled;
  if (o) o->enabled = false;
  ShowWindow(hd, SW_SHOWNORMAL);
  MSG m;
  // The dialog's window is looked up each time because a dispatched message may destroy it; a
  // false return from modalmessage also stops the loop.
  while (findwindow(hd) && !st->ended && modalmessage(&m)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // The owner is looked up again because it may have gone away meanwhile. It stays enabled if
  // something enabled it during the loop.
  if ((o = findwindow(owner))) o->enabled = wasenabled || o->enabled;
  DestroyWindow(hd);
  // -1 when the loop stopped without the dialog ending: it was destroyed, or no message came.
  return st->ended ? st->result : -1;
}

Window *makedialog(const char *caption, HWND owner, int x, int y, int cx, int cy,
                   std::shared_ptr<DialogState> st) {
  Window *d = makewindow(Kind::dialog, dialogproc, caption, owner, x, y, cx, cy);
  if (!d) return nullptr;
  d->dialog = std::move(st);
  int def = defaultbutton(*d->dialog);
  // Focus goes to the default button, else to a button containing (-1, -1), else to the first
  // plain push button the loop finds.
  d->dialog->focus = def >= 0 ? def : buttonat(*d->dialog, -1, -1);
  for (size_t i = 0; d->dialog->focus < 0 && i < d->dialog->items.size(); i++)
    if (d->dialog->items[i].kind == DI_PUSHBUTTON) d->dialog->focus = int(i);
  // Drawn once now, so the surface has content before the window is shown.
  drawdialog(*d);
  return d;
}

// Split the text into lines at line ends, then wrap lines wider than width
// at blanks (or anywhere, for a word that is wider on its own).
std::vector<std::string> wraptext(const char *text, int width) {
  std::vector<std::string> lines;
  const char *p = text;
  for (;;) {
    const char *end = std::strchr(p, '\n');
    std::string line(p, end ? size_t(end - p) : std::strlen(p));
    // The size check leaves a single character that is too wide on its own line instead of looping
    // forever.
    while (textwidth(line.data(), int(line.size())) > width && line.size() > 1) {
      size_t fit = 1;
      while (fit < line.size() && textwidth(line.data(), int(fit + 1)) <= width) fit++;
      // fit is the longest prefix that fits, at least one character. rfind also accepts a blank at
      // position fit itself, just past that prefix. For "ab cd" with fit 4 the cut is at 2, giving
      // "ab" and then "cd". With no blank, or only a leading one, the line is cut hard at fit.
      size_t cut = line.rfind(' ', fit);
      if (cut == std::string::npos || cut == 0) cut = fit;
      lines.push_back(line.substr(0, cut));
      // A blank at the cut is dropped, so the next line does not start with it.
      line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(line);
    if (!end) break;
    p = end + 1;
  }
  // "a\n" gives "a" and an empty line, and the empty one is dropped; an empty text still gives one
  // empty line.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a final line end
  return lines;
}

}  // namespace

// Finds only push buttons, by id, taking the first match. The rectangle is in dialog pixels.
bool dialogitemrect(HWND dialog, int id, RECT *r) {
  Window *w = findwindow(dialog);
  if (!w || !w->dialog) return false;
  for (const DialogState::Item &it : w->dialog->items)
    if (it.id == id && (it.kind == DI_PUSHBUTTON || it.kind == DI_DEFPUSHBUTTON)) {
      *r = it.r;
      return true;
    }
  return false;
}

}  // namespace layer

using namespace layer;

int DialogBox(HINSTANCE instance, const char *name, HWND owner, DLGPROC proc) {
  const DIALOGDATA *tpl = finddialog(instance, name);
  if (!tpl) return -1;
  std::shared_ptr<DialogState> st;
  try {
    st = std::make_shared<DialogState>();
    st->proc = proc;
    for (int i = 0; i < tpl->count; i++) {
      const DIALOGITEMDATA &d = tpl->items[i];
      // A null text becomes empty. Both corners are converted from dialog units separately, so
      // rounding follows the sum: x 5, cx 5, avewidth 7 gives left 8 and right 17.
      st->items.push_back(DialogState::Item{d.kind, d.text ? d.text : "", d.id,
                                            RECT{dux(d.x), duy(d.y), dux(d.x + d.cx), duy(d.y + d.cy)}});
    }
  } catch (const std::bad_alloc &) {
    return -1;
  }
  // Dialog units place the dialog relative to its owner's client area.
  Window *o = findwindow(owner);
  // The client area lies below the owner's menu bar, hence menuh.
  int x = dux(tpl->x) + (o ? o->x : 0), y = duy(tpl->y) + (o ? o->y + o->menuh : 0);
  Window *d = makedialog(tpl->caption, owner, x, y, dux(tpl->cx), duy(tpl->cy), st);
  if (!d) return -1;
  HWND hd = handleof(d);
  if (proc) proc(hd, WM_INITDIALOG, 0, 0);
  // If the procedure destroyed the dialog while handling WM_INITDIALOG, only an EndDialog it
  // called first gives a result. An EndDialog without destruction makes runmodal return at once.
  if (!(d = findwindow(hd))) return st->ended ? st->result : -1;
  return runmodal(d, owner);
}

BOOL EndDialog(HWND dialog, int result) {
  Window *w = findwindow(dialog);
  // Message boxes end only through their button, Escape or closing. The loop sees ended at its
  // next check.
  if (!w || !w->dialog || w->dialog->messagebox) return FALSE;
  w->dialog->ended = true;
  w->dialog->result = result;
  return TRUE;
}

int MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
  const Backend *b = backend();
  // Without a backend nothing is shown and 0 is returned.
  if (!b) return 0;
  int sw = 0, sh = 0;
  b->screensize(&sw, &sh);
  std::shared_ptr<DialogState> st;
  int boxw, boxh;
  try {
    st = std::make_shared<DialogState>();
    st->messagebox = true;
    // Only the exclamation icon is recognised, and all of its bits must be set.
    bool icon = (type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION;
    int textx = MARGIN + (icon ? ICONSIDE + MARGIN : 0);
    // Lines wrap at two thirds of the screen width, less the text's start and the right margin,
    // but never below 64 pixels.
    std::vector<std::string> lines = wraptext(text ? text : "", std::max(sw * 2 / 3 - textx - MARGIN, 64));
    int lh = fontmetrics().height, widest = 0;
    for (const std::string &l : lines) widest = std::max(widest, textwidth(l.data(), int(l.size())));
    int texth = int(lines.size()) * lh;
    // The content band is as tall as the icon or the text, whichever is taller; each of them is
    // centred vertically in it.
    int content = std::max(icon ? ICONSIDE : 0, texth);
    int texty = MARGIN + (content - texth) / 2;
    for (size_t i = 0; i < lines.size(); i++)
      st->items.push_back(DialogState::Item{DI_LTEXT, lines[i], -1,
                                            RECT{textx, texty + int(i) * lh, textx + widest, texty + int(i + 1) * lh}});
    int bw = dux(BOXBUTTONCX), bh = duy(BOXBUTTONCY);
    boxw = std::max(textx + widest + MARGIN, bw + 2 * MARGIN);
    // Example: one 16-pixel line, no icon, font height 16: content 16, button at y 40 and 28 high,
    // box height 12+16+12+28+12 = 80.
    boxh = MARGIN + content + MARGIN + bh + MARGIN;
    int bx = (boxw - bw) / 2, by = MARGIN + content + MARGIN;
    st->items.push_back(DialogState::Item{DI_DEFPUSHBUTTON, "OK", IDOK, RECT{bx, by, bx + bw, by + bh}});
    if (icon) {
      st->icon = iconof(LoadIcon(nullptr, IDI_EXCLAMATION));
      st->iconat = POINT{MARGIN, MARGIN + (content - ICONSIDE) / 2};
    }
  } catch (const std::bad_alloc &) {
    return 0;
  }
  Window *d = makedialog(caption ? caption : "Error", owner, (sw - boxw) / 2, (sh - boxh) / 2, boxw,
                         boxh, st);
  if (!d) return 0;
  int result = runmodal(d, owner);
  // A box that could not run answers 0, never -1.
  return result < 0 ? 0 : result;
}

}  // namespace kalto
