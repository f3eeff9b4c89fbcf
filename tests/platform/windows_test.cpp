// Windows on the memory display: geometry, painting from a memory bitmap,
// and pointer, minimise, restore and close injection.
#include <chrono>

#include "platform/internal.h"
#include "tests/support/layer.h"

namespace kaltotest {

using namespace kalto;

namespace {

using Windows = LayerTest;

const Received *find(UINT message, size_t from = 0) {
  for (size_t i = from; i < received.size(); i++)
    if (received[i].message == message) return &received[i];
  return nullptr;
}

TEST_F(Windows, TheClientAreaIsTheSizeLessCaptionAndMenuAndTheMenuBarIsAbove) {
  DestroyWindow(makewindow(1, 1));  // registers the class
  HWND w = CreateWindow("KaltoTestClass", "t", WS_OVERLAPPEDWINDOW, 0, 0, 426, 471, nullptr, nullptr,
                        AppInstance(), nullptr);
  ASSERT_TRUE(w);
  RECT c, s;
  ASSERT_TRUE(GetClientRect(w, &c));
  EXPECT_EQ(c.right, 426);
  EXPECT_EQ(c.bottom, 426);
  ASSERT_TRUE(GetWindowScreenRect(w, &s));
  EXPECT_EQ(s.right - s.left, 426);
  EXPECT_EQ(s.bottom - s.top, 426 + MENUHEIGHT);
  // The menu bar: white with the title in black, and a black line under it.
  EXPECT_EQ(GetWindowPixel(w, 300, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetWindowPixel(w, 300, MENUHEIGHT - 1), RGB(0, 0, 0));
  DestroyWindow(w);
}

TEST_F(Windows, TooLargeAWindowOrAnUnknownClassIsRefused) {
  DestroyWindow(makewindow(1, 1));
  EXPECT_EQ(CreateWindow("KaltoTestClass", "t", 0, 0, 0, MAXSURFACESIDE + 1, 100, nullptr, nullptr,
                         AppInstance(), nullptr),
            nullptr);
  EXPECT_EQ(CreateWindow("NoSuchClass", "t", 0, 0, 0, 10, 10, nullptr, nullptr, AppInstance(), nullptr),
            nullptr);
}

TEST_F(Windows, FirstShowingPaintsTheBackgroundAndActivates) {
  HWND w = makewindow(50, 40);
  ASSERT_TRUE(w);
  const Received *a = find(WM_ACTIVATE);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->wParam, WA_ACTIVE);
  ASSERT_TRUE(find(WM_PAINT));  // from UpdateWindow
  EXPECT_EQ(GetWindowPixel(w, 10, MENUHEIGHT + 10), RGB(0, 0, 0));
}

// The window driver's way: draw into a bitmap in a memory context and copy
// from it when the window asks to be painted.
HDC memdc;
HBITMAP backbitmap;

LRESULT paintingproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return recordingproc(hwnd, message, wParam, lParam);
  received.push_back(Received{hwnd, message, wParam, lParam});
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectObject(memdc, backbitmap);
  HDC wdc = GetDC(hwnd);
  const RECT &r = ps.rcPaint;
  BitBlt(wdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memdc, r.left, r.top, SRCCOPY);
  SelectObject(memdc, old);
  ReleaseDC(hwnd, wdc);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(Windows, PaintingCopiesTheInvalidPartFromTheMemoryBitmap) {
  WNDCLASS wc{};
  wc.lpfnWndProc = paintingproc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "KaltoPaintingClass";
  RegisterClass(&wc);
  HWND w = CreateWindow("KaltoPaintingClass", "p", WS_OVERLAPPEDWINDOW, 0, 0, 40,
                        30 + CAPTIONHEIGHT, nullptr, nullptr, AppInstance(), nullptr);
  ASSERT_TRUE(w);
  HDC wdc = GetDC(w);
  memdc = CreateCompatibleDC(wdc);
  backbitmap = CreateCompatibleBitmap(wdc, 40, 30);
  ReleaseDC(w, wdc);
  HGDIOBJ old = SelectObject(memdc, backbitmap);
  RECT all{0, 0, 40, 30};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(memdc, &all, red);
  SelectObject(memdc, old);
  ShowWindow(w, SW_SHOWNORMAL);
  dispatchall();  // the first paint copies everything
  EXPECT_EQ(GetWindowPixel(w, 39, 29), RGB(255, 0, 0));  // no menu: the client starts at row 0
  // Change the bitmap; only the invalidated part is copied again.
  old = SelectObject(memdc, backbitmap);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(memdc, &all, blue);
  SelectObject(memdc, old);
  RECT part{5, 5, 10, 8};
  InvalidateRect(w, &part, FALSE);
  InvalidateRect(w, &part, FALSE);  // one paint however often it is invalidated
  received.clear();
  dispatchall();
  int paints = 0;
  for (const Received &r : received) paints += r.message == WM_PAINT;
  EXPECT_EQ(paints, 1);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) {
      bool inpart = x >= 5 && x < 10 && y >= 5 && y < 8;
      ASSERT_EQ(GetWindowPixel(w, x, y), inpart ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x << "," << y;
    }
  DestroyWindow(w);
  DeleteDC(memdc);
  DeleteObject(backbitmap);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(Windows, APaintComesWhereItsWindowBecameInvalidAndUntilItIsValidated) {
  HWND w = makewindow(20, 20);
  dispatchall();
  InvalidateRect(w, nullptr, TRUE);
  PostMessage(w, WM_USER, 0, 0);
  std::vector<UINT> got;
  MSG m;
  for (int i = 0; i < 2 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); i++) got.push_back(m.message);
  // Not validated: the window asks again, after what came meanwhile.
  PostMessage(w, WM_USER + 1, 0, 0);
  for (int i = 0; i < 2 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); i++) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_PAINT, WM_USER, WM_PAINT, WM_USER + 1}));
  PAINTSTRUCT ps;
  BeginPaint(w, &ps);
  EXPECT_EQ(ps.rcPaint.right, 20);
  EXPECT_TRUE(ps.fErase);
  EndPaint(w, &ps);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Windows, PointerAndButtonsArriveInClientCoordinates) {
  HWND w = makewindow(100, 80);
  dispatchall();
  received.clear();
  memorydisplay::clientpointer(w, 5, 0);
  memorydisplay::button(w, 1, true);
  memorydisplay::button(w, 2, true);
  memorydisplay::clientpointer(w, 150, -20);  // dragged outside: still ours
  memorydisplay::button(w, 1, false);
  memorydisplay::button(w, 2, false);
  memorydisplay::clientpointer(w, 150, -20);  // not held: not ours
  dispatchall();
  std::vector<UINT> got;
  for (const Received &r : received) got.push_back(r.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_MOUSEMOVE,
                                    WM_LBUTTONUP, WM_MBUTTONUP}));
  EXPECT_EQ(received[0].lParam, MAKELPARAM(5, 0));
  EXPECT_EQ(received[2].wParam, MK_LBUTTON | MK_MBUTTON);
  EXPECT_EQ(short(LOWORD(received[3].lParam)), 150);
  EXPECT_EQ(short(HIWORD(received[3].lParam)), -20);
}

TEST_F(Windows, MinimiseAndRestoreAreReportedAndRestoringRepaints) {
  HWND w = makewindow(60, 60);
  dispatchall();
  received.clear();
  memorydisplay::minimise(w);
  EXPECT_TRUE(IsIconic(w));
  dispatchall();
  const Received *a = find(WM_ACTIVATE);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->wParam, WA_INACTIVE);
  EXPECT_NE(HIWORD(a->lParam), 0);
  // Keys still reach a minimised window; what to do with them is the
  // application's business.
  received.clear();
  memorydisplay::type('x');
  dispatchall();
  ASSERT_TRUE(find(WM_CHAR));
  received.clear();
  memorydisplay::restore(w);
  EXPECT_FALSE(IsIconic(w));
  dispatchall();
  a = find(WM_ACTIVATE);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->wParam, WA_ACTIVE);
  EXPECT_TRUE(find(WM_PAINT));
}

TEST_F(Windows, ClosingDestroysTheWindowAndItsDestroyHandlerEndsTheLoop) {
  HWND w = makewindow(60, 60);
  dispatchall();
  received.clear();
  memorydisplay::close(w);
  MSG m;
  int taken = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    taken++;
    DispatchMessage(&m);
  }
  EXPECT_EQ(taken, 1);  // WM_CLOSE, then the quit request of WM_DESTROY
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_FALSE(IsWindow(w));
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].message, WM_CLOSE);
  EXPECT_EQ(received[1].message, WM_ACTIVATE);
  EXPECT_EQ(received[1].wParam, WA_INACTIVE);
  EXPECT_EQ(received[2].message, WM_DESTROY);
}

// A procedure that notes, as an application tracking its minimised state
// would, whether the window is minimised when told of its activation.
bool minimisedatactivate = true;
LRESULT activationproc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE) minimisedatactivate = IsIconic(hwnd);
  return recordingproc(hwnd, message, wParam, lParam);
}

TEST_F(Windows, AWindowClosedWhileMinimisedIsNoLongerMinimisedWhenItGoes) {
  WNDCLASS wc{};
  wc.lpfnWndProc = activationproc;
  wc.lpszClassName = "KaltoActivationClass";
  RegisterClass(&wc);
  HWND w = CreateWindow("KaltoActivationClass", "a", WS_OVERLAPPEDWINDOW, 0, 0, 50,
                        50 + CAPTIONHEIGHT, nullptr, nullptr, AppInstance(), nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  memorydisplay::minimise(w);
  dispatchall();
  EXPECT_TRUE(minimisedatactivate);
  memorydisplay::close(w);
  dispatchall();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(minimisedatactivate);  // so a loop that waits for a restore ends
}

TEST_F(Windows, TheDisplayShowsTheLatestPixelsWheneverTheProgramWaits) {
  HWND w = makewindow(80, 60);
  dispatchall();
  HDC dc = GetDC(w);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < 200; i++) {  // many small primitives, no message call between
    MoveTo(dc, i % 80, 0);
    LineTo(dc, 79 - i % 80, 59);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(w, dc);
  MSG m;
  GetMessage(&m, nullptr, 0, 0);  // waits: nothing drives the display
  RECT s;
  GetWindowScreenRect(w, &s);
  for (int y = 0; y < s.bottom - s.top; y++)
    for (int x = 0; x < s.right - s.left; x++)
      ASSERT_EQ(memorydisplay::shownpixel(w, x, y), GetWindowPixel(w, x, y)) << x << "," << y;
}

// A window showing a bitmap, as the window device's shows its back buffer:
// what the program names as changed is there whenever anything looks, in
// order with what is drawn on the window; what it does not name is not; and
// the showing ends with the bitmap.
TEST_F(Windows, AWindowShowsThePartsOfItsBitmapNamedAsChanged) {
  HWND w = makewindow(80, 60);
  dispatchall();
  HDC wdc = GetDC(w);
  HBITMAP bitmap = CreateCompatibleBitmap(wdc, 80, 60), another = CreateCompatibleBitmap(wdc, 80, 60);
  ASSERT_TRUE(SetWindowBitmap(w, bitmap));
  const raster::Target pixels = raster::whole(*GetBitmapSurface(bitmap));
  const uint32_t red = raster::pixelof(255, 0, 0), blue = raster::pixelof(0, 0, 255);
  const RECT named{10, 10, 20, 20}, corner{0, 0, 5, 5};
  raster::fill(pixels, named, red);
  raster::fill(pixels, RECT{40, 10, 50, 20}, red);  // never named
  ASSERT_TRUE(WindowBitmapChanged(w, &named));
  EXPECT_EQ(GetWindowPixel(w, 15, MENUHEIGHT + 15), RGB(255, 0, 0));
  EXPECT_EQ(GetWindowPixel(w, 45, MENUHEIGHT + 15), RGB(0, 0, 0));
  // Drawn on the window after the change was named: the drawing stays on top.
  raster::fill(pixels, named, blue);
  WindowBitmapChanged(w, &named);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT half{10, 10, 15, 20};
  FillRect(wdc, &half, white);
  EXPECT_EQ(GetWindowPixel(w, 12, MENUHEIGHT + 15), RGB(255, 255, 255));
  EXPECT_EQ(GetWindowPixel(w, 17, MENUHEIGHT + 15), RGB(0, 0, 255));
  ReleaseDC(w, wdc);
  // Deleting the bitmap takes what was named first; then nothing is shown.
  raster::fill(pixels, corner, blue);
  WindowBitmapChanged(w, &corner);
  ASSERT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetWindowPixel(w, 2, MENUHEIGHT + 2), RGB(0, 0, 255));
  EXPECT_TRUE(WindowBitmapChanged(w, &corner));
  EXPECT_FALSE(SetWindowBitmap(w, bitmap));  // gone
  // A null bitmap ends the showing too, after taking what was named.
  ASSERT_TRUE(SetWindowBitmap(w, another));
  raster::fill(raster::whole(*GetBitmapSurface(another)), corner, red);
  WindowBitmapChanged(w, &corner);
  ASSERT_TRUE(SetWindowBitmap(w, nullptr));
  EXPECT_EQ(GetWindowPixel(w, 2, MENUHEIGHT + 2), RGB(255, 0, 0));
  DestroyWindow(w);
  EXPECT_FALSE(SetWindowBitmap(w, another));
  EXPECT_FALSE(WindowBitmapChanged(w, &corner));
  DeleteObject(another);
}

// Presentations carry only what changed since the last one, changes far
// apart kept apart; there is at most one a frame however much is drawn; and
// GdiFlush presents at once.
TEST_F(Windows, PresentationsCarryOnlyWhatChangedAtMostOnceAFrame) {
  HWND w = makewindow(300, 300);
  dispatchall();
  GdiFlush();
  const long long before = memorydisplay::presentedpixels();
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT top{5, 5, 15, 8}, bottom{250, 280, 260, 290};
  FillRect(dc, &top, red);
  FillRect(dc, &bottom, red);
  GdiFlush();
  EXPECT_EQ(memorydisplay::presentedpixels() - before, 10 * 3 + 10 * 10);
  EXPECT_EQ(memorydisplay::shownpixel(w, 10, MENUHEIGHT + 6), RGB(255, 0, 0));
  EXPECT_EQ(memorydisplay::shownpixel(w, 255, MENUHEIGHT + 285), RGB(255, 0, 0));

  using clock = std::chrono::steady_clock;
  const int frames = memorydisplay::framecount();
  const clock::time_point start = clock::now();
  constexpr auto LOOP = std::chrono::milliseconds(80);
  MSG m;
  for (int i = 0; clock::now() - start < LOOP; i++) {
    const RECT dot{i % 300, i / 300 % 300, i % 300 + 1, i / 300 % 300 + 1};
    FillRect(dc, &dot, red);
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
  }
  const long long elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
  const int made = memorydisplay::framecount() - frames;
  EXPECT_GE(made, 1);
  // The layer counts whole milliseconds, so frames 16 of its ms apart are
  // more than 15 real ms apart, and all of them fall within elapsed + 1 ms.
  EXPECT_LE(made - 1, (elapsed + 1) / (layer::FRAMEMS - 1));
  ReleaseDC(w, dc);
  DeleteObject(red);
}

TEST_F(Windows, StaleWindowHandlesAreRefused) {
  HWND w = makewindow(10, 10);
  DestroyWindow(w);
  HWND again = makewindow(10, 10);  // may reuse the slot
  RECT r;
  EXPECT_FALSE(GetClientRect(w, &r));
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(GetDC(w), nullptr);
  EXPECT_FALSE(InvalidateRect(w, nullptr, TRUE));
  EXPECT_TRUE(IsWindow(again));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t(12345))));
}

}  // namespace
}  // namespace kaltotest
