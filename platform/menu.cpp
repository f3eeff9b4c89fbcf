// The menu bar the layer draws above a window's client area, and the popup
// menus it opens: a popup is a window of its own, tracked by a modal loop
// until an item is chosen or the menu is left.
#include <algorithm>
#include <cctype>

#include "platform/internal.h"

namespace kalto::layer {

namespace {

constexpr int TITLEPAD = 8;   // blank either side of a title
constexpr int ITEMPADX = 16;  // blank either side of an item's text
constexpr int ITEMPADY = 3;   // blank above and below an item's text
constexpr uint32_t MENUFACE = 0xffffff, MENUTEXT = 0x000000;
constexpr uint32_t HIGHLIGHT = 0x000080, HIGHLIGHTTEXT = 0xffffff;
static_assert(MENUHEIGHT >= 17 + 1, "the system font's 17-row cell and the bar's bottom line fit");

// An item is a font cell plus ITEMPADY above and below. With the 17-row system font, that is 17 +
// 6 = 23 rows.
int itemheight() { return fontmetrics().height + 2 * ITEMPADY; }

Target whole(Window &w) { return Target{&w.surface, 0, 0, RECT{0, 0, w.surface.width, w.surface.height}}; }

// State of one trackmenu run. It holds handles rather than Window pointers because the windows can
// be destroyed while messages are dispatched, and a stale handle then finds nothing.
struct Tracking {
  HWND owner = nullptr;
  HWND popupwnd = nullptr;
  int popup = -1;
  int highlight = -1;
};

// Draws a one-pixel black frame with the menu face inside it. Items are stacked from row 1, each
// itemheight() tall, and only the highlighted one gets a filled background. The whole surface is
// marked dirty so it is presented.
void drawpopup(Window &p, const POPUPDATA &data, int highlight) {
  Target t = whole(p);
  raster::fill(t, RECT{0, 0, p.surface.width, p.surface.height}, 0x000000);
  raster::fill(t, RECT{1, 1, p.surface.width - 1, p.surface.height - 1}, MENUFACE);
  int ih = itemheight();
  for (int i = 0; i < data.count; i++) {
    RECT r{1, 1 + i * ih, p.surface.width - 1, 1 + (i + 1) * ih};
    bool lit = i == highlight;
    if (lit) raster::fill(t, r, HIGHLIGHT);
    rastermenutext(t, r.left + ITEMPADX, r.top + ITEMPADY, data.items[i].text ? data.items[i].text : "",
                   lit ? HIGHLIGHTTEXT : MENUTEXT);
  }
  markdirty(p, RECT{0, 0, p.surface.width, p.surface.height});
}

int itemat(const Window &p, POINT screen, int count) {
  // Removes the popup's screen origin and its one-row top border. For example, with the popup at y
  // = 40, 23-row items and the pointer at y = 65, y becomes 24, which is item 1. Rows below the
  // last item give -1.
  int x = screen.x - p.x, y = screen.y - p.y - 1;
  if (x < 0 || x >= p.surface.width || y < 0) return -1;
  int i = y / itemheight();
  return i < count ? i : -1;
}

bool inside(const Window &w, POINT screen) {
  return screen.x >= w.x && screen.y >= w.y && screen.x < w.x + w.surface.width &&
         screen.y < w.y + w.surface.height;
}

// The popup redraws its own pixels through drawpopup, so a paint only needs validating. A WM_PAINT
// that does not validate would be queued again on every look at the queue.
LRESULT popupproc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) {  // the popup keeps its pixels; just validate
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
  }
  return 0;
}

// The popup is as wide as its widest item text plus ITEMPADX on each side and two frame columns.
// It sits below its title, at the owner's screen origin plus the menu bar height. It is at least
// one item row tall even with no items.
Window *openpopup(Window &owner, int index) {
  const POPUPDATA &data = owner.menu->popups[index];
  int width = 0;
  for (int i = 0; i < data.count; i++)
    width = std::max(width, menutextwidth(data.items[i].text ? data.items[i].text : ""));
  RECT title = menutitlerect(owner, index);
  Window *p = makewindow(Kind::menu, popupproc, "menu", handleof(&owner), owner.x + title.left,
                         owner.y + owner.menuh, width + 2 * ITEMPADX + 2,
                         std::max(1, data.count) * itemheight() + 2);
  // If the window cannot be made, the bar is left as it was, with no title lit.
  if (!p) return nullptr;
  // Records the open title and redraws the bar so that title shows highlighted until trackmenu
  // clears it.
  owner.openpopup = index;
  drawmenubar(owner);
  return p;
}

}  // namespace

int menutextwidth(const char *s) {
  int w = 0;
  for (; *s; s++) {
    // An '&' with a character after it is skipped and the next character is counted. So "&File"
    // measures "File" and "&&" measures one ampersand. A trailing '&' is counted as itself.
    if (*s == '&' && s[1] != '\0') s++;
    w += raster::charwidth((unsigned char)*s);
  }
  return w;
}

void rastermenutext(const Target &t, int x, int y, const char *s, uint32_t px) {
  const int ascent = fontmetrics().ascent;
  int pen = x;
  for (; *s; s++) {
    bool underline = false;
    if (*s == '&' && s[1] != '\0') {
      s++;
      underline = *s != '&';  // "&&" is a plain ampersand
    }
    const int advance = raster::charwidth((unsigned char)*s);
    raster::text(t, pen, y, s, 1, px);
    // The underline is one row, two rows below the baseline, and one column narrower than the
    // glyph's advance.
    if (underline) raster::fill(t, RECT{pen, y + ascent + 1, pen + advance - 1, y + ascent + 2}, px);
    pen += advance;
  }
}

char mnemonic(const char *s) {
  for (; s && *s; s++)
    if (*s == '&') {
      if (s[1] == '&') {
        s++;
        continue;
      }
      // A trailing '&' yields toupper of the terminating zero, which is 0, the same as no
      // mnemonic.
      return char(std::toupper((unsigned char)s[1]));
    }
  return 0;
}

// Titles are laid out left to right, each as wide as its text plus TITLEPAD on each side. The
// bottom stops at menuh - 1 so the bar's bottom line is not part of a title. Without a menu, or
// for an index outside it, the result is empty.
RECT menutitlerect(const Window &w, int index) {
  int x = 0;
  for (int i = 0; w.menu && i < w.menu->count; i++) {
    const char *text = w.menu->popups[i].text ? w.menu->popups[i].text : "";
    int width = menutextwidth(text) + 2 * TITLEPAD;
    if (i == index) return RECT{x, 0, x + width, w.menuh - 1};
    x += width;
  }
  return RECT{0, 0, 0, 0};
}

int menutitleat(const Window &w, int x, int y) {
  for (int i = 0; w.menu && i < w.menu->count; i++) {
    RECT r = menutitlerect(w, i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

int popupformnemonic(const Window &w, char c) {
  for (int i = 0; w.menu && i < w.menu->count; i++)
    if (c != 0 && mnemonic(w.menu->popups[i].text) == c) return i;
  return -1;
}

void drawmenubar(Window &w) {
  if (!w.menu || w.menuh == 0) return;
  Target t = whole(w);
  raster::fill(t, RECT{0, 0, w.surface.width, w.menuh - 1}, MENUFACE);
  raster::fill(t, RECT{0, w.menuh - 1, w.surface.width, w.menuh}, MENUTEXT);
  // Text is centred in the rows above the bar's one-row bottom line.
  int texty = (w.menuh - 1 - fontmetrics().height) / 2;
  for (int i = 0; i < w.menu->count; i++) {
    RECT r = menutitlerect(w, i);
    bool open = i == w.openpopup;
    if (open) raster::fill(t, r, HIGHLIGHT);
    rastermenutext(t, r.left + TITLEPAD, texty, w.menu->popups[i].text ? w.menu->popups[i].text : "",
                   open ? HIGHLIGHTTEXT : MENUTEXT);
  }
  markdirty(w, RECT{0, 0, w.surface.width, w.menuh});
}

bool menuitemrect(HWND popup, int index, RECT *r) {
  Window *p = findwindow(popup);
  if (!p || p->kind != Kind::menu || index < 0) return false;
  int ih = itemheight();
  // Same geometry as drawpopup; an index whose row would extend past the popup's surface is
  // refused.
  if (1 + (index + 1) * ih > p->surface.height) return false;
  *r = RECT{1, 1 + index * ih, p->surface.width - 1, 1 + (index + 1) * ih};
  return true;
}

void trackmenu(HWND hwnd, int popup, bool bykeyboard) {
  Window *owner = findwindow(hwnd);
  if (!owner || !owner->menu || popup < 0 || popup >= owner->menu->count) return;
  Tracking tr;
  tr.owner = hwnd;
  Window *p = openpopup(*owner, popup);
  if (!p) return;
  tr.popupwnd = handleof(p);
  tr.popup = popup;
  // Opening by keyboard lights the first item, so Return can choose at once; a mouse open starts
  // with nothing lit.
  tr.highlight = bykeyboard ? 0 : -1;
  drawpopup(*p, owner->menu->popups[popup], tr.highlight);
  ShowWindow(tr.popupwnd, SW_SHOWNORMAL);
  int chosen = -1;
  bool done = false;
  MSG m;
  while (!done) {
    // The windows are looked up again before and after the wait, because waiting and dispatching
    // can destroy either window.
    owner = findwindow(hwnd);
    p = findwindow(tr.popupwnd);
    if (!owner || !p || !modalmessage(&m)) break;
    owner = findwindow(hwnd);
    p = findwindow(tr.popupwnd);
    if (!owner || !p) break;
    const POPUPDATA &data = owner->menu->popups[tr.popup];
    int newhighlight = tr.highlight;
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Only a key the menu does not use itself makes a character (a
        // mnemonic): the keys that move in, choose from or leave the menu must
        // not leave one behind for the application.
        switch (m.wParam) {
          case VK_ESCAPE:
          case VK_MENU: done = true; break;
          case VK_RETURN:
            if (tr.highlight >= 0) chosen = tr.highlight;
            done = tr.highlight >= 0;
            break;
          // The highlight wraps around the items. From no highlight (-1), Down goes to (-1 + 1) %
          // count = 0.
          case VK_DOWN: newhighlight = data.count ? (tr.highlight + 1) % data.count : -1; break;
          case VK_UP: newhighlight = data.count ? (tr.highlight + data.count - 1) % data.count : -1; break;
          case VK_LEFT:
          case VK_RIGHT: {
            // Another popup of the bar, by keyboard.
            int n = owner->menu->count;
            // Left adds n - 1 rather than subtracting 1, so the modulo stays non-negative. With a
            // single title, next equals the current popup and nothing happens.
            int next = (tr.popup + (m.wParam == VK_RIGHT ? 1 : n - 1)) % n;
            if (next == tr.popup) break;
            DestroyWindow(tr.popupwnd);
            Window *q = openpopup(*owner, next);
            if (!q) {
              done = true;
              break;
            }
            tr.popupwnd = handleof(q);
            tr.popup = next;
            tr.highlight = newhighlight = 0;
            drawpopup(*q, owner->menu->popups[next], 0);
            ShowWindow(tr.popupwnd, SW_SHOWNORMAL);
            // The new popup was already drawn with item 0 lit, so the redraw after the switch is
            // skipped.
            continue;
          }
          // TranslateMessage puts the character at the front of the queue, so the next
          // modalmessage returns it as WM_CHAR for the mnemonic match below.
          default: TranslateMessage(&m); break;
        }
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        for (int i = 0; i < data.count; i++)
          if (mnemonic(data.items[i].text) == char(std::toupper(int(m.wParam & 0xff)))) {
            chosen = i;
            done = true;
          }
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        break;
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        // Moves outside the popup keep the current highlight.
        if (inside(*p, m.pt)) newhighlight = itemat(*p, m.pt, data.count);
        break;
      case WM_LBUTTONUP:
        // A release over an item chooses it, whether the press was on the
        // item or on the title that opened the popup.
        if (inside(*p, m.pt) && itemat(*p, m.pt, data.count) >= 0) {
          chosen = itemat(*p, m.pt, data.count);
          done = true;
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        // A press outside the popup leaves the menu (and is not passed on).
        if (!inside(*p, m.pt)) done = true;
        break;
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        break;
      default:
        // Anything else, such as paints or the application's own messages below WM_USER, reaches
        // its window's procedure during tracking.
        DispatchMessage(&m);
        break;
    }
    if (!done && newhighlight != tr.highlight) {
      tr.highlight = newhighlight;
      if (Window *q = findwindow(tr.popupwnd)) drawpopup(*q, data, tr.highlight);
    }
  }
  // This runs on every exit from the loop; a handle whose window is already gone finds nothing.
  DestroyWindow(tr.popupwnd);
  if ((owner = findwindow(hwnd))) {
    owner->openpopup = -1;
    drawmenubar(*owner);
    // The command is posted only after the popup is gone and the bar is redrawn. The item comes
    // from the popup tracked last, which may differ from the one first opened.
    if (chosen >= 0) PostMessage(hwnd, WM_COMMAND, owner->menu->popups[tr.popup].items[chosen].id, 0);
  }
}

}  // namespace kalto::layer
