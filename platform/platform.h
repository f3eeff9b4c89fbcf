// The platform layer: the window-system operations the shell and the window
// driver are written against, under the names they were designed with.
//
// Concepts
//   Windows     Top-level windows with a window procedure, created from a
//               registered class. A window's pixels (its menu bar and its
//               client area) live in memory; a display backend (X11, or the
//               in-memory display) only shows them and reports raw input.
//   Messages    One queue per process holds posted messages and input in the
//               order they arrived. The quit request of PostQuitMessage is
//               delivered only when nothing else waits. A window whose
//               client area needs painting gets one WM_PAINT, queued when it
//               first became invalid.
//   Drawing     Device contexts draw into a window's client area or into a
//               bitmap selected into a memory context. Colours are COLORREFs
//               (red in the low byte). Rectangles exclude their right and
//               bottom edges; LineTo does not draw its end pixel.
//   Modal loops MessageBox, DialogBox and an open menu run their own loop:
//               they dispatch input, painting and posted messages for every
//               window but leave private messages (WM_USER and up) and the
//               quit request queued for the application's own loop.
//   Resources   An application describes its icon, menus and dialogs as data
//               (RegisterResources) and names them when it loads them.
//
// Nothing here waits for ever: a wait that no input could ever end (no
// window left, the display gone, or an in-memory display that nothing
// drives) returns the quit message.
#ifndef KALTO_PLATFORM_PLATFORM_H
#define KALTO_PLATFORM_PLATFORM_H

#include <cstdint>

#include "raster/raster.h"

namespace kalto {

// ------------------------------------------------------------------------
// Basic types. Handles are opaque; a stale or foreign handle makes the call
// fail (FALSE, 0 or null) and never touches memory.
// ------------------------------------------------------------------------

using BOOL = int;
using UINT = unsigned;
using WORD = uint16_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;  // wide enough to carry a pointer (error texts)
using LRESULT = intptr_t;
using COLORREF = DWORD;  // 0x00bbggrr

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct HWND__;
struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HBITMAP__;
struct HFONT__;
struct HICON__;
struct HCURSOR__;
struct HMENU__;
struct HINSTANCE__;
using HWND = HWND__ *;
using HDC = HDC__ *;
using HPEN = HPEN__ *;
using HBRUSH = HBRUSH__ *;
using HBITMAP = HBITMAP__ *;
using HFONT = HFONT__ *;
using HICON = HICON__ *;
using HCURSOR = HCURSOR__ *;
using HMENU = HMENU__ *;
using HINSTANCE = HINSTANCE__ *;
using HGDIOBJ = void *;  // any pen, brush, bitmap or font handle

// The raster module's own: right and bottom of a rectangle are outside.
using POINT = raster::Point;
using RECT = raster::Rect;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  // what a pixel query outside answers

constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xff) | COLORREF(g & 0xff) << 8 | COLORREF(b & 0xff) << 16;
}
constexpr int GetRValue(COLORREF c) { return c & 0xff; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xff; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xff; }

constexpr WORD LOWORD(LPARAM l) { return WORD(l & 0xffff); }
constexpr WORD HIWORD(LPARAM l) { return WORD((l >> 16) & 0xffff); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return LPARAM(DWORD(WORD(lo)) | DWORD(WORD(hi)) << 16);
}

// ------------------------------------------------------------------------
// Messages
// ------------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;  // wParam WA_*; HIWORD(lParam) nonzero: minimised
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;  // the user asked to close; DefWindowProc destroys
constexpr UINT WM_QUIT = 0x0012;   // wParam: the code given to PostQuitMessage
// The pointer over the menu bar, and a press there (wParam HTMENU); lParam is
// the point in the window's pixels, menu bar rows first. DefWindowProc opens
// the popup under a press.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: virtual key; lParam: see below
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;  // wParam: the character (8 bits)
constexpr UINT WM_SYSKEYDOWN = 0x0104;  // a key pressed while Alt is held
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;  // its character; DefWindowProc opens menus
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;  // wParam: command or control identifier
constexpr UINT WM_MOUSEMOVE = 0x0200;  // lParam: client x (low word), y (high word)
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_USER = 0x0400;  // first private message

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM HTMENU = 5;
// Button state in the wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04,
                 MK_CONTROL = 0x08, MK_MBUTTON = 0x10;

// Key messages: lParam bits 0-15 repeat count (1), bits 16-23 the character
// the key produces (TranslateMessage reads it), bit 29 Alt held, bit 30 the
// key was already down, bit 31 the key is being released.
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
               VK_CONTROL = 0x11, VK_MENU = 0x12, VK_CAPITAL = 0x14,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
               VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
               VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
               VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
               VK_NUMLOCK = 0x90;
// Letters and digits use their upper-case ASCII code as virtual key.

struct MSG {
  HWND hwnd;  // null for a message posted to the application itself
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // milliseconds since the layer started
  POINT pt;    // pointer position on the screen when the message arrived
};

// The most messages the queue holds; posting to a full queue fails and input
// arriving then is dropped. Consecutive pointer moves share one entry.
constexpr int MAXQUEUE = 10000;

// Retrieval filter: hwnd null and both bounds 0 take every message.
// GetMessage waits for a message and returns FALSE for WM_QUIT, TRUE
// otherwise. PeekMessage does not wait; with PM_NOREMOVE it leaves the
// message queued (the quit request included).
constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
BOOL GetMessage(MSG *msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG *msg, HWND hwnd, UINT first, UINT last, UINT remove);
// WM_KEYDOWN / WM_SYSKEYDOWN of a key that produces a character: queue its
// WM_CHAR / WM_SYSCHAR so that it is the next message taken. TRUE if it did.
BOOL TranslateMessage(const MSG *msg);
// Call the procedure of msg->hwnd; 0 for a null or destroyed window.
LRESULT DispatchMessage(const MSG *msg);
// Queue a message. A null window posts to the application's own queue; a
// destroyed window, or a full queue, refuses (FALSE).
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Request the end of the application's loop with the given code.
void PostQuitMessage(int code);

// ------------------------------------------------------------------------
// Windows
// ------------------------------------------------------------------------

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra, cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // BeginPaint erases invalid parts with it
  const char *lpszMenuName;  // a menu resource of hInstance, or null
  const char *lpszClassName;
};

constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000,
                WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
                                      WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr int CW_USEDEFAULT = -32768;

// Window geometry. The width and height given to CreateWindow include the
// caption (drawn by the window manager on X11) and the menu bar; the client
// area is what is left. So a window of w by h with a menu has a client area
// of w by h - CAPTIONHEIGHT - MENUHEIGHT, and the native window shows the
// menu bar above it.
constexpr int CAPTIONHEIGHT = 24;
constexpr int MENUHEIGHT = 21;
// Largest side of a window or bitmap; larger requests fail.
constexpr int MAXSURFACESIDE = raster::MAXSIDE;

// Register a class; returns nonzero on success, 0 for a duplicate name or a
// missing procedure. Class names match without regard to case.
WORD RegisterClass(const WNDCLASS *cls);
// Create a top-level window of the class (with the class's menu when menu is
// null). The window is hidden until ShowWindow. Returns null if the class is
// unknown, the display cannot be opened or there is no memory.
HWND CreateWindow(const char *classname, const char *title, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menu,
                  HINSTANCE instance, void *param);
// Destroy the windows it owns, then the window: it leaves the screen (and is
// no longer minimised), gets WM_ACTIVATE with WA_INACTIVE if it was shown,
// then WM_DESTROY. Messages already posted to it stay queued and dispatch to
// nobody.
BOOL DestroyWindow(HWND hwnd);

constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5,
              SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_RESTORE = 9;
// Show, hide, minimise or restore; returns whether it was visible before.
// The first showing invalidates the client area.
BOOL ShowWindow(HWND hwnd, int how);
// Send WM_PAINT at once if part of the client area is invalid.
BOOL UpdateWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsIconic(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL GetClientRect(HWND hwnd, RECT *rect);
// Add rect (null: the whole client area) to the invalid part; a WM_PAINT is
// queued if the window had none pending.
BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;  // the part to paint; the context draws only there
};
// Take the invalid part (erasing it with the class brush when asked) and make
// the window valid; EndPaint releases the context.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps);

// A context drawing into the window's client area; null window: the screen,
// which answers GetDeviceCaps but keeps no drawing.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HWND GetDesktopWindow();  // null: the screen

// ------------------------------------------------------------------------
// Drawing
// ------------------------------------------------------------------------

// A memory context starts with a 1 by 1 bitmap, the black pen, the white
// brush, the system font, black text on an opaque white background and the
// ALTERNATE fill mode.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// A colour bitmap, black at first; a side of 0 or less gives 1 by 1.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// The pixels of a bitmap, for drawing into it with the raster module
// directly (as an application draws into the bits of a device-independent
// bitmap); null for anything that is not a bitmap. Valid until the bitmap is
// deleted; a context it is selected into sees the changes at once.
raster::Surface *GetBitmapSurface(HBITMAP bitmap);

// A window can show a bitmap in its client area, the bitmap's pixel (x, y)
// at client pixel (x, y): for a back buffer that a program draws into and
// wants seen as it changes. After drawing, the program names the part of the
// bitmap it changed with WindowBitmapChanged. The window takes those pixels
// as the bitmap holds them when anything next shows, paints, draws on or
// reads the window, so however many primitives a frame holds, their copies
// cost one. A null bitmap stops the showing (the changes named so far are
// taken first), as does deleting the bitmap. FALSE for a bad handle.
BOOL SetWindowBitmap(HWND hwnd, HBITMAP bitmap);
BOOL WindowBitmapChanged(HWND hwnd, const RECT *rect);
// Finish the work held back for the frame: every window takes its bitmap's
// changes and the display shows every window as it is now.
BOOL GdiFlush();

constexpr int PS_SOLID = 0, PS_NULL = 5;
HPEN CreatePen(int style, int width, COLORREF color);  // one pixel wide
HBRUSH CreateSolidBrush(COLORREF color);
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              SYSTEM_FONT = 13;
// Stock objects are never deleted (DeleteObject ignores them).
HGDIOBJ GetStockObject(int which);
// Select a pen, brush, font or bitmap; returns the previous one of that kind,
// or null on failure. A bitmap can be selected into one context at a time.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// FALSE while the object is selected into a context.
BOOL DeleteObject(HGDIOBJ obj);

// Current position; MoveTo returns the previous one (x low word, y high).
DWORD MoveTo(HDC hdc, int x, int y);
// Line from the current position to (x, y) with the pen, not drawing (x, y)
// itself, so that joined lines draw each pixel once; moves the position.
BOOL LineTo(HDC hdc, int x, int y);
constexpr int ALTERNATE = 1, WINDING = 2;
int SetPolyFillMode(HDC hdc, int mode);  // returns the previous mode
int GetPolyFillMode(HDC hdc);
// Fill the inside with the brush (excluding the right and bottom edges, as
// a rectangle does), then outline every edge with the pen.
BOOL Polygon(HDC hdc, const POINT *points, int count);
// Fill [left, right) x [top, bottom) with the brush.
int FillRect(HDC hdc, const RECT *rect, HBRUSH brush);

constexpr int TRANSPARENT = 1, OPAQUE = 2;
int SetBkMode(HDC hdc, int mode);             // returns the previous mode
COLORREF SetTextColor(HDC hdc, COLORREF c);   // returns the previous colour
COLORREF SetBkColor(HDC hdc, COLORREF c);
// Text with the top left corner of its first character cell at (x, y).
BOOL TextOut(HDC hdc, int x, int y, const char *text, int count);

struct TEXTMETRIC {
  int tmHeight;  // ascent + descent
  int tmAscent, tmDescent;
  int tmInternalLeading, tmExternalLeading;
  int tmAveCharWidth, tmMaxCharWidth;
};
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *tm);

// HORZRES and VERTRES: the screen's size in pixels. PLANES: 8, the bits of
// a colour index; the screen itself shows 24-bit colour.
constexpr int HORZRES = 8, VERTRES = 10, PLANES = 14;
int GetDeviceCaps(HDC hdc, int index);

constexpr DWORD SRCCOPY = 0x00CC0020;
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx,
            int sy, DWORD rop);

// ------------------------------------------------------------------------
// Resources, dialogs and message boxes
// ------------------------------------------------------------------------

// An icon: width x height pixels, each a hexadecimal digit indexing the
// palette of 16 colours ('.' leaves the background), one string per row.
struct ICONDATA {
  int width, height;
  const COLORREF *palette;
  const char *const *rows;
};
// The 16 colours of the classic display palette, for icons: 0 black, 1-6
// dark red, green, yellow, blue, magenta, cyan, 7 light grey, 8 dark grey,
// 9-E bright red, green, yellow, blue, magenta, cyan, F white.
extern const COLORREF VGAPALETTE[16];
// A menu bar of popups. Texts mark their mnemonic with '&'.
struct MENUITEMDATA {
  const char *text;
  UINT id;  // sent as WM_COMMAND
};
struct POPUPDATA {
  const char *text;
  const MENUITEMDATA *items;
  int count;
};
struct MENUDATA {
  const POPUPDATA *popups;
  int count;
};
// A dialog. Positions and sizes are dialog units: a quarter of the system
// font's average character width across, an eighth of its height down.
enum DIALOGITEMKIND { DI_LTEXT, DI_CTEXT, DI_PUSHBUTTON, DI_DEFPUSHBUTTON };
struct DIALOGITEMDATA {
  DIALOGITEMKIND kind;
  const char *text;
  int id;
  int x, y, cx, cy;
};
struct DIALOGDATA {
  const char *caption;
  DWORD style;
  int x, y, cx, cy;  // relative to the owner's client area
  const DIALOGITEMDATA *items;
  int count;
};
enum RESOURCEKIND { RT_ICON, RT_MENU, RT_DIALOG };
struct RESOURCE {
  RESOURCEKIND kind;
  const char *name;  // matched without regard to case
  const void *data;  // ICONDATA, MENUDATA or DIALOGDATA
};

// The one instance of this process. The process entry passes it to WinMain.
HINSTANCE AppInstance();
// Make the table (static data) the resources of the instance; a later call
// replaces it. Returns FALSE for a foreign instance.
BOOL RegisterResources(HINSTANCE instance, const RESOURCE *table, int count);

extern const char IDI_APPLICATION[];  // stock icons, loaded with a null instance
extern const char IDI_EXCLAMATION[];
extern const char IDC_ARROW[];  // the one stock cursor
HICON LoadIcon(HINSTANCE instance, const char *name);
HCURSOR LoadCursor(HINSTANCE instance, const char *name);

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
// Procedure instances are the procedures themselves here.
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance);
void FreeProcInstance(DLGPROC proc);

// Run the dialog modally: WM_INITDIALOG, then WM_COMMAND for each button
// (Enter presses the default button, Escape and closing the dialog send
// IDCANCEL) until EndDialog. Returns EndDialog's result, or -1 if the dialog
// cannot be made or nothing could ever answer it.
int DialogBox(HINSTANCE instance, const char *name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, int result);

constexpr UINT MB_OK = 0x0000, MB_ICONEXCLAMATION = 0x0030;
constexpr int IDOK = 1, IDCANCEL = 2;
// A modal box with the text (lines split at line ends and wrapped), the
// caption and an OK button. Returns IDOK, or 0 if it cannot be shown.
int MessageBox(HWND owner, const char *text, const char *caption, UINT type);

// ------------------------------------------------------------------------
// Process entry
// ------------------------------------------------------------------------

// Supplied by the application shell; the process entry calls it with the
// process arguments joined by blanks and returns its result from main.
int WinMain(HINSTANCE instance, HINSTANCE previous, char *cmdline, int cmdshow);

}  // namespace kalto

#endif
