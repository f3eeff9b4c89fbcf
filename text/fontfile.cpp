// Font selection and the Hershey font loader.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/devstate.h"
#include "text/font.h"

namespace kalto {

HersheyFont hfont;

namespace {

// Longest composed font path; a longer one is not tried at all, since a cut
// path could open a different file.
constexpr int MAXFONTPATH = 119;

// Without VFONTLIB: the installed font directory first, so an installed
// library uses its installed fonts; then the build tree's, so a library that
// has only been built finds the fonts converted next to it.
constexpr const char *defaultfontdirs[] = {KALTO_FONT_INSTALL_DIR, KALTO_FONT_BUILD_DIR};

// The name stored as fontname: for a name beginning with '/' or '\', the part
// after its last '/' or '\'; otherwise the whole name.
const char *shortfontname(const char *name) {
  if (name[0] != '/' && name[0] != '\\') return name;
  const char *s = name;
  for (const char *p = name; *p != '\0'; p++)
    if (*p == '/' || *p == '\\') s = p + 1;
  return s;
}

void storefontname(const char *shortname) {
  char *dst = devstate.atop->fontname;
  std::strncpy(dst, shortname, FONTNAMELEN - 1);
  dst[FONTNAMELEN - 1] = '\0';
}

// Font files are only read: installed fonts are not writable by their users.
FILE *openindir(const char *dir, const char *name) {
  char path[MAXFONTPATH + 1];
  const int n = std::snprintf(path, sizeof path, "%s/%s", dir, name);
  if (n < 0 || n > MAXFONTPATH) return nullptr;
  return std::fopen(path, "rb");
}

FILE *openfont(const char *name) {
  FILE *f = nullptr;
  if (const char *lib = std::getenv("VFONTLIB")) {
    f = openindir(lib, name);
  } else {
    for (const char *dir : defaultfontdirs)
      if ((f = openindir(dir, name)) != nullptr) break;
  }
  return f != nullptr ? f : std::fopen(name, "rb");
}

bool read16(FILE *f, int16_t &v) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  v = static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8));
  return true;
}

void release(HersheyFont &font) {
  std::free(font.charbuf);
  std::free(font.chartab);
  font = HersheyFont{};
}

// Reads a whole font into `font`, which owns whatever was allocated even when
// the read fails. A file that is short, or whose header or glyph lengths
// contradict each other, fails before anything is written outside the tables.
bool readfont(FILE *f, HersheyFont &font) {
  int16_t count, pairs;
  if (!read16(f, count) || !read16(f, pairs) || !read16(f, font.fonttop) || !read16(f, font.fontbottom) ||
      !read16(f, font.fontfixw))
    return false;
  // Every glyph needs at least its edge pair; a cell without height could not
  // be scaled; a negative fixed width means nothing.
  if (count < 1 || pairs < count || font.fonttop <= font.fontbottom || font.fontfixw < 0) return false;
  font.fontcount = count;

  const unsigned capacity = 2u * static_cast<unsigned>(pairs);
  font.chartab = static_cast<uint16_t *>(vallocate((static_cast<unsigned>(count) + 1) * sizeof(uint16_t)));
  font.charbuf = static_cast<signed char *>(vallocate(capacity));
  unsigned used = 0;
  for (int i = 0; i < count; i++) {
    int16_t n;
    if (!read16(f, n)) return false;
    // Edges plus whole points, and no more than the pair count leaves room for.
    if (n < GLYPHEDGEBYTES || n % 2 != 0 || static_cast<unsigned>(n) > capacity - used) return false;
    if (std::fread(font.charbuf + used, 1, static_cast<std::size_t>(n), f) != static_cast<std::size_t>(n))
      return false;
    font.chartab[i] = static_cast<uint16_t>(used);
    used += static_cast<unsigned>(n);
  }
  font.chartab[count] = static_cast<uint16_t>(used);
  return true;
}

}  // namespace

}  // namespace kalto

using namespace kalto;

int loadfontfile(const char *name) {
  const char *shortname = shortfontname(name);
  // A name that cannot be stored whole is refused: a cut name could later
  // match another font's name and keep the wrong font.
  if (std::strlen(shortname) >= static_cast<std::size_t>(FONTNAMELEN)) return 0;
  FILE *f = openfont(name);
  if (f == nullptr) return 0;

  HersheyFont font{};
  const bool complete = readfont(f, font);
  std::fclose(f);
  // A failed load changes nothing: the font in memory stays whole.
  if (!complete) {
    release(font);
    return 0;
  }
  release(hfont);
  hfont = font;
  hfont.fontloaded = true;
  // Before the first vstart there is no attribute node to make it current in;
  // vstart selects its own start-up font anyway.
  if (devstate.atop != nullptr) {
    devstate.atop->softfont = 1;
    storefontname(shortname);
  }
  return 1;
}

void font(const char *name) {
  checkinit("font: kalto not initialised");
  AttributeNode *a = devstate.atop;
  const char *shortname = shortfontname(name);
  if (std::strcmp(shortname, a->fontname) == 0) return;
  a->softfont = 0;
  // A font file is always tried first, even for "small" and "large".
  if (loadfontfile(name)) return;

  if (std::strcmp(name, "large") == 0) {
    if (!devstate.drv.Dfont(devstate.drv.largefont)) vfail("font: unable to open large font");
  } else if (std::strcmp(name, "small") == 0) {
    if (!devstate.drv.Dfont(devstate.drv.smallfont)) vfail("font: unable to open small font");
  } else if (!devstate.drv.Dfont(name)) {
    const std::string message = std::string("font: unable to open fontfile ") + name;
    vfail(message.c_str());
  }
  // Only a driver that takes any name (one font for all) accepts a name too
  // long to store, so a cut name cannot stand for a different font here.
  storefontname(shortname);
}

int fontcharcount(void) {
  const AttributeNode *a = devstate.atop;
  return a != nullptr && a->softfont ? hfont.fontcount : 128;
}
