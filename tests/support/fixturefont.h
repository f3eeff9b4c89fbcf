// Small font files written by the tests, in the library's font file format.
#ifndef KALTO_TESTS_SUPPORT_FIXTUREFONT_H
#define KALTO_TESTS_SUPPORT_FIXTUREFONT_H

#include <optional>
#include <string>
#include <vector>

namespace kaltotest {

// A font file's fields. The pair count is derived from the glyphs unless
// `pairs` is given, so a test can make it contradict them.
struct FontFile {
  int top, bottom, fixw;
  std::vector<std::string> glyphs;  // glyph bytes for the codes 32, 33, ...
  std::optional<int> pairs;
  std::optional<int> count;  // fontcount, from the glyphs unless given
};

// The file's bytes: five little-endian 16-bit header fields, then each glyph
// as its 16-bit length and bytes.
std::string fontbytes(const FontFile &f);

// Four glyphs with different widths, in a cell from -9 to 12 (21 font units,
// the font size, as the fixed width is 10):
//   ' '  edges -3..3 (width 6), no strokes
//   '!'  the plus sign: edges -4..4 (width 8), (0,-4)-(0,4) and (-2,0)-(2,0)
//   '"'  an L: edges -6..8 (width 14), (-2,4)-(-2,-4)-(2,-4)
//   '#'  a bar that overhangs its edges 0..2 (width 2): (0,0)-(10,0)
FontFile plusfont();

}  // namespace kaltotest

#endif
