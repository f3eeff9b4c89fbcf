// fontconv: converts one Hershey .jhf file into kalto's font file.
//
//   fontconv input.jhf output
//
// A .jhf line is one glyph: five columns of glyph number (not used: glyphs
// take the codes 32, 33, ... in the order of the lines), three columns giving
// the number of coordinate pairs, then the pairs. The first pair holds the left
// and right edge, the others are points, and a pair " R" lifts the pen. The
// coordinates are characters relative to 'R' with y growing downward: exactly
// the glyph bytes of kalto's font file, so they are copied unchanged.
//
// The cell metrics are computed from all glyphs: fonttop and fontbottom are the
// highest and lowest point of any stroke (y upward), fontfixw the widest glyph
// (right edge minus left edge), so fixed-width text never overlaps.
//
// A line that does not follow the format is reported as "file:line: error:
// reason" with status 1 and nothing is written: the build stops there rather
// than install a silently wrong font.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/fontformat.h"

using namespace kalto;

namespace {

constexpr std::size_t NUMBERCOLUMNS = 5;  // the glyph number
constexpr std::size_t COUNTCOLUMNS = 3;   // the pair count
constexpr std::size_t PAIRSTART = NUMBERCOLUMNS + COUNTCOLUMNS;
constexpr char FIRSTCOORD = ' ';  // coordinate characters are printable ASCII
constexpr char LASTCOORD = '~';

struct Glyph {
  std::string bytes;  // edges, then points
};

struct Font {
  std::vector<Glyph> glyphs;
  int top = INT_MIN, bottom = INT_MAX, fixw = INT_MIN;
  std::size_t totalbytes = 0;
};

struct Failure {
  std::string message;
};

[[noreturn]] void fail(const std::string &file, std::size_t line, const std::string &reason) {
  std::ostringstream m;
  m << file;
  if (line > 0) m << ":" << line;
  m << ": error: " << reason;
  throw Failure{m.str()};
}

// Columns of a fixed-width number: blanks, then at least one digit, nothing
// after the digits. Returns -1 when the field is not of that form.
long fieldnumber(const std::string &field) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return -1;
  long v = 0;
  for (; i < field.size(); i++) {
    if (field[i] < '0' || field[i] > '9') return -1;
    v = v * 10 + (field[i] - '0');
  }
  return v;
}

Glyph parseline(const std::string &line, const std::string &file, std::size_t lineno) {
  if (line.size() < PAIRSTART) fail(file, lineno, "line too short for the glyph number and pair count");
  if (fieldnumber(line.substr(0, NUMBERCOLUMNS)) < 0)
    fail(file, lineno, "columns 1-5 are not a glyph number");
  const long pairs = fieldnumber(line.substr(NUMBERCOLUMNS, COUNTCOLUMNS));
  if (pairs < 0) fail(file, lineno, "columns 6-8 are not a pair count");
  if (pairs < 1) fail(file, lineno, "pair count 0: a glyph needs at least its edge pair");
  const std::size_t have = line.size() - PAIRSTART;
  if (have != static_cast<std::size_t>(pairs) * 2) {
    std::ostringstream m;
    m << "pair count " << pairs << " announces " << pairs * 2 << " coordinate characters, the line has "
      << have;
    fail(file, lineno, m.str());
  }
  Glyph g{line.substr(PAIRSTART)};
  for (std::size_t i = 0; i < g.bytes.size(); i++) {
    const char c = g.bytes[i];
    if (c < FIRSTCOORD || c > LASTCOORD) {
      std::ostringstream m;
      m << "column " << PAIRSTART + i + 1 << ": byte " << static_cast<int>(static_cast<unsigned char>(c))
        << " is not a coordinate character";
      fail(file, lineno, m.str());
    }
  }
  if (g.bytes[0] == PENUPBYTE || g.bytes[1] == PENUPBYTE) fail(file, lineno, "the edge pair holds a blank");
  for (std::size_t i = GLYPHEDGEBYTES; i < g.bytes.size(); i += 2)
    if (g.bytes[i] == PENUPBYTE && g.bytes[i + 1] != GLYPHORIGIN) {
      std::ostringstream m;
      m << "column " << PAIRSTART + i + 1 << ": a pen-up pair must be \" R\"";
      fail(file, lineno, m.str());
    }
  return g;
}

Font readjhf(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file, 0, std::string("cannot read: ") + std::strerror(errno));
  std::ostringstream all;
  all << in.rdbuf();
  const std::string text = all.str();

  Font font;
  std::size_t lineno = 0, pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    lineno++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) fail(file, lineno, "empty line: every line up to the end is a glyph");

    Glyph g = parseline(line, file, lineno);
    if (font.glyphs.size() == static_cast<std::size_t>(MAXFONTCHARS)) {
      std::ostringstream m;
      m << "more than " << MAXFONTCHARS << " glyphs";
      fail(file, lineno, m.str());
    }
    font.totalbytes += g.bytes.size();
    if (font.totalbytes > static_cast<std::size_t>(MAXGLYPHBYTES)) {
      std::ostringstream m;
      m << "the glyphs exceed " << MAXGLYPHBYTES << " bytes";
      fail(file, lineno, m.str());
    }
    const int left = g.bytes[0] - GLYPHORIGIN, right = g.bytes[1] - GLYPHORIGIN;
    font.fixw = std::max(font.fixw, right - left);
    for (std::size_t i = GLYPHEDGEBYTES; i < g.bytes.size(); i += 2) {
      if (g.bytes[i] == PENUPBYTE) continue;
      const int y = GLYPHORIGIN - g.bytes[i + 1];
      font.top = std::max(font.top, y);
      font.bottom = std::min(font.bottom, y);
    }
    font.glyphs.push_back(std::move(g));
  }
  if (font.glyphs.empty()) fail(file, 0, "no glyphs");
  // The loader refuses a cell without height: text could not be scaled.
  if (font.top <= font.bottom) fail(file, 0, "the strokes span no height, the character cell would be empty");
  if (font.fixw < 0) fail(file, 0, "every glyph has its right edge left of its left edge");
  return font;
}

void put16(std::string &out, long v) {
  const auto u = static_cast<unsigned>(v) & 0xffffu;
  out += static_cast<char>(u & 0xff);
  out += static_cast<char>(u >> 8);
}

// The whole file is built in memory and written under a temporary name that
// is renamed at the end, so an interrupted run leaves no partial font behind.
void writefont(const Font &font, const std::string &path) {
  std::string out;
  put16(out, static_cast<long>(font.glyphs.size()));
  put16(out, static_cast<long>(font.totalbytes / 2));
  put16(out, font.top);
  put16(out, font.bottom);
  put16(out, font.fixw);
  for (const Glyph &g : font.glyphs) {
    put16(out, static_cast<long>(g.bytes.size()));
    out += g.bytes;
  }
  const std::string temp = path + ".part";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!o) fail(temp, 0, std::string("cannot write: ") + std::strerror(errno));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail(path, 0, std::string("cannot rename: ") + std::strerror(errno));
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fputs("usage: fontconv input.jhf output\n", stderr);
    return 2;
  }
  try {
    writefont(readjhf(argv[1]), argv[2]);
  } catch (const Failure &f) {
    std::fprintf(stderr, "%s\n", f.message.c_str());
    return 1;
  }
  return 0;
}
