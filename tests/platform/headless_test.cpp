// The memory display with nobody at it: each wait saves the active window
// as a PNG and answers with a space.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/support/layer.h"
#include "tests/support/picture.h"

namespace kaltotest {

using namespace kalto;

namespace {

using Headless = LayerTest;

TEST_F(Headless, AWaitSavesTheWindowAndIsAnsweredWithASpace) {
  char dir[] = "/tmp/kalto-headless-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so afterwards dir holds the name of the folder it made;
  // a null result means no folder exists to use.
  ASSERT_TRUE(mkdtemp(dir));
  std::string folder = std::string(dir) + "/run/shots";  // made on first use, with its parent
  setenv("KALTO_SNAPSHOT_DIR", folder.c_str(), 1);
  HWND w = makewindow(30, 20);
  dispatchall();
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{3, 4, 9, 7};
  FillRect(dc, &r, red);
  ReleaseDC(w, dc);
  DeleteObject(red);
  // With the hook cleared, the waits below are the ones that save the window and answer with a
  // space; an empty hook is set again once the loop is done.
  memorydisplay::setwaithook(nullptr);
  int before = memorydisplay::snapshotcount();
  std::vector<UINT> got;
  MSG m;
  // Three messages are taken: the space's key down, the WM_CHAR that TranslateMessage queues
  // behind it, and the key up. Only the first of these needed a wait, so exactly one new snapshot
  // is expected.
  for (int i = 0; i < 3 && GetMessage(&m, nullptr, 0, 0); i++) {
    got.push_back(m.message);
    TranslateMessage(&m);
  }
  memorydisplay::setwaithook([] {});
  EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  ASSERT_EQ(memorydisplay::snapshotcount(), before + 1);
  char name[32];
  // %04d pads the count, so the first snapshot after none is "/kalto-0001.png".
  std::snprintf(name, sizeof name, "/kalto-%04d.png", before + 1);
  Picture png;
  ASSERT_TRUE(readpng(folder + name, &png));
  RECT s;
  GetWindowScreenRect(w, &s);
  ASSERT_EQ(png.width, s.right - s.left);
  ASSERT_EQ(png.height, s.bottom - s.top);
  for (int y = 0; y < png.height; y++)
    for (int x = 0; x < png.width; x++) ASSERT_EQ(png.at(x, y), GetWindowPixel(w, x, y)) << x << "," << y;
  // The red fill at client (3, 4) is at window row MENUHEIGHT + 4, because window pixels count
  // from the top of the menu bar.
  EXPECT_EQ(GetWindowPixel(w, 3, MENUHEIGHT + 4), RGB(255, 0, 0));
  // Removal goes innermost first, since rmdir only removes empty folders.
  std::remove((folder + name).c_str());
  rmdir(folder.c_str());
  rmdir((std::string(dir) + "/run").c_str());
  rmdir(dir);
  unsetenv("KALTO_SNAPSHOT_DIR");
}

}  // namespace
}  // namespace kaltotest
