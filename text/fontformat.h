// The Hershey font file: what the converter in fonts/ writes and the loader
// reads. All integers are 16-bit little-endian signed values:
//
//   fontcount, pair count, fonttop, fontbottom, fontfixw,
//   then fontcount glyph records for the codes 32, 33, ... in order,
//   each a 16-bit length n followed by n glyph bytes.
//
// Glyph bytes: left edge, right edge, then points as (x, y) byte pairs. A byte
// value of GLYPHORIGIN ('R') encodes 0; x grows to the right, y is stored
// downward. A point whose first byte is PENUPBYTE (a blank) lifts the pen.
#ifndef KALTO_TEXT_FONTFORMAT_H
#define KALTO_TEXT_FONTFORMAT_H

namespace kalto {

constexpr int FONTHEADERFIELDS = 5;
constexpr int GLYPHORIGIN = 'R';
constexpr int PENUPBYTE = ' ';
constexpr int GLYPHEDGEBYTES = 2;  // left and right edge before the points

// The pair count is a 16-bit field, so the glyph bytes of one font total at
// most twice its largest value.
constexpr int MAXFONTPAIRS = 32767;
constexpr int MAXGLYPHBYTES = 2 * MAXFONTPAIRS;
constexpr int MAXFONTCHARS = 32767;  // fontcount is a 16-bit field

// The first character of a font has this code; character i has FIRSTCHAR + i.
constexpr int FIRSTCHAR = 32;

}  // namespace kalto

#endif
