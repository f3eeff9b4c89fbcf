#include "tests/support/fixturefont.h"

namespace kaltotest {

namespace {
void put16(std::string &out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
}  // namespace

std::string fontbytes(const FontFile &f) {
  std::size_t total = 0;
  for (const std::string &g : f.glyphs) total += g.size();
  std::string out;
  put16(out, f.count.value_or(static_cast<int>(f.glyphs.size())));
  put16(out, f.pairs.value_or(static_cast<int>(total / 2)));
  put16(out, f.top);
  put16(out, f.bottom);
  put16(out, f.fixw);
  for (const std::string &g : f.glyphs) {
    put16(out, static_cast<int>(g.size()));
    out += g;
  }
  return out;
}

// Letters stand for their codes: 'R' is 0, x grows to the right, y is stored
// downward ('N' is y = 4, 'V' is y = -4); " R" lifts the pen.
FontFile plusfont() { return FontFile{12, -9, 10, {"OU", "NVRVRN RPRTR", "LZPNPVTV", "RTRR\\R"}, {}, {}}; }

}  // namespace kaltotest
