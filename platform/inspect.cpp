// Reading the layer's pixels and layout, and PNG snapshots (libpng).
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <png.h>

#include "platform/inspect.h"
#include "platform/internal.h"

namespace kalto {

namespace layer {

namespace {
// libpng's own handlers print to standard error; the caller reports a
// failure in its own words, so ours only jump back or stay silent.
void pngfailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngwarned(png_structp, png_const_charp) {}

void appendbytes(png_structp png, png_bytep bytes, png_size_t n) {
  auto *memory = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
  bool stored = true;
  try {
    memory->insert(memory->end(), bytes, bytes + n);
  } catch (const std::bad_alloc &) {
    stored = false;
  }
  // Jumps back into writepng, so not from inside the handler.
  if (!stored) png_error(png, "out of memory");
}
void flushnothing(png_structp) {}

// The one PNG writer: to an open stream when `file` is given, else appended
// to `memory`.
bool writepng(const Surface &s, FILE *file, std::vector<unsigned char> *memory) {
  if (s.pixels.empty() || (!file && !memory)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngfailed, pngwarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row;
  bool ok = false;
  if (png && info) {
    try {
      row.resize(size_t(s.width) * 3);
    } catch (const std::bad_alloc &) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    // libpng reports errors (a failed write among them) by jumping back
    // here; nothing below owns resources that the jump would skip.
    if (setjmp(png_jmpbuf(png)) == 0) {
      if (file)
        png_init_io(png, file);
      else
        png_set_write_fn(png, memory, appendbytes, flushnothing);
      png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), 8, PNG_COLOR_TYPE_RGB,
                   PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (int y = 0; y < s.height; y++) {
        const uint32_t *p = &s.pixels[size_t(y) * s.width];
        for (int x = 0; x < s.width; x++) {
          row[size_t(x) * 3] = png_byte(p[x] >> 16);
          row[size_t(x) * 3 + 1] = png_byte(p[x] >> 8);
          row[size_t(x) * 3 + 2] = png_byte(p[x]);
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, nullptr);
      ok = true;
    }
  }
  png_destroy_write_struct(&png, &info);
  // Bytes the stream still buffers count as written only once they are out.
  if (file && (std::fflush(file) != 0 || std::ferror(file))) ok = false;
  return ok;
}

}  // namespace

bool savepng(const Surface &s, const char *path) {
  if (s.pixels.empty() || !path) return false;
  FILE *f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = writepng(s, f, nullptr);
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace layer

using namespace layer;

const char *DisplayBackendName() {
  const Backend *b = backend();
  return b ? b->name : nullptr;
}

BOOL GetWindowScreenRect(HWND hwnd, RECT *rect) {
  Window *w = findwindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{w->x, w->y, w->x + w->surface.width, w->y + w->surface.height};
  return TRUE;
}

COLORREF GetWindowPixel(HWND hwnd, int x, int y) {
  Window *w = findwindow(hwnd);
  if (!w || x < 0 || y < 0 || x >= w->surface.width || y >= w->surface.height) return CLR_INVALID;
  return tocolorref(w->surface.pixels[size_t(y) * w->surface.width + size_t(x)]);
}

BOOL SaveWindowPNG(HWND hwnd, const char *path) {
  Window *w = findwindow(hwnd);
  return w && savepng(w->surface, path);
}

BOOL EncodeBitmapPNG(HBITMAP bitmap, std::vector<unsigned char> *png) {
  const Surface *s = bitmapsurface(bitmap);
  if (!s || !png) return FALSE;
  png->clear();
  return writepng(*s, nullptr, png);
}

HWND GetActiveWindow() {
  Window *w = activewindow();
  return w ? handleof(w) : nullptr;
}

HWND GetOpenMenu(HWND hwnd) {
  for (Window *w : livewindows())
    if (w->kind == Kind::menu && w->owner == hwnd) return handleof(w);
  return nullptr;
}

BOOL GetDialogItemRect(HWND dialog, int id, RECT *rect) { return rect && dialogitemrect(dialog, id, rect); }

BOOL GetMenuTitleRect(HWND hwnd, int index, RECT *rect) {
  Window *w = findwindow(hwnd);
  if (!w || !w->menu || !rect || index < 0 || index >= w->menu->count) return FALSE;
  *rect = menutitlerect(*w, index);
  return TRUE;
}

BOOL GetMenuItemRect(HWND popup, int index, RECT *rect) { return rect && menuitemrect(popup, index, rect); }

}  // namespace kalto
