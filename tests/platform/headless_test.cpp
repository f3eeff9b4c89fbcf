// The memory display with nobody at it: each wait saves the active window
// as a PNG and answers with a space.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "support.h"

namespace kalto::testing {
namespace {

using Headless = LayerTest;

// Read an 8-bit RGB PNG into COLORREFs.
bool readpng(const std::string &path, int *w, int *h, std::vector<COLORREF> *px) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
  *w = int(img.width);
  *h = int(img.height);
  px->clear();
  for (size_t i = 0; i + 2 < buf.size(); i += 3) px->push_back(RGB(buf[i], buf[i + 1], buf[i + 2]));
  return true;
}

TEST_F(Headless, AWaitSavesTheWindowAndIsAnsweredWithASpace) {
  char dir[] = "/tmp/kalto-headless-XXXXXX";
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
  memorydisplay::setwaithook(nullptr);
  int before = memorydisplay::snapshotcount();
  std::vector<UINT> got;
  MSG m;
  for (int i = 0; i < 3 && GetMessage(&m, nullptr, 0, 0); i++) {
    got.push_back(m.message);
    TranslateMessage(&m);
  }
  memorydisplay::setwaithook([] {});
  EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  ASSERT_EQ(memorydisplay::snapshotcount(), before + 1);
  char name[32];
  std::snprintf(name, sizeof name, "/kalto-%04d.png", before + 1);
  int pw, ph;
  std::vector<COLORREF> px;
  ASSERT_TRUE(readpng(folder + name, &pw, &ph, &px));
  RECT s;
  GetWindowScreenRect(w, &s);
  ASSERT_EQ(pw, s.right - s.left);
  ASSERT_EQ(ph, s.bottom - s.top);
  for (int y = 0; y < ph; y++)
    for (int x = 0; x < pw; x++) ASSERT_EQ(px[size_t(y * pw + x)], GetWindowPixel(w, x, y)) << x << "," << y;
  EXPECT_EQ(GetWindowPixel(w, 3, MENUHEIGHT + 4), RGB(255, 0, 0));
  std::remove((folder + name).c_str());
  rmdir(folder.c_str());
  rmdir((std::string(dir) + "/run").c_str());
  rmdir(dir);
  unsetenv("KALTO_SNAPSHOT_DIR");
}

}  // namespace
}  // namespace kalto::testing
