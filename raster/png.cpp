// PNG writing with libpng.
#include "raster/png.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <png.h>

namespace kalto::raster {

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

bool encodepng(const Surface &s, std::vector<unsigned char> *png) {
  if (!png) return false;
  png->clear();
  return writepng(s, nullptr, png);
}

}  // namespace kalto::raster
