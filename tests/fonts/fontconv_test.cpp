// The converter from Hershey .jhf data to the library's font file.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct Conversion {
  int status;
  std::string err;
};

Conversion convert(const std::string &in, const std::string &out) {
  const std::string errpath = temppath("fontconv-err");
  const std::string cmd = std::string("'") + FONTCONV + "' '" + in + "' '" + out + "' 2> '" + errpath + "'";
  const int raw = std::system(cmd.c_str());
  Conversion r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readfile(errpath)};
  std::remove(errpath.c_str());
  return r;
}

class Converter : public ::testing::Test {
 protected:
  void TearDown() override {
    std::remove(in_.c_str());
    std::remove(out_.c_str());
  }
  std::string in_ = temppath("in") + ".jhf";
  std::string out_ = temppath("out");
};

std::string le16(int v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }

// Three glyphs: a blank 16 wide, the plus sign 8 wide, an L 14 wide reaching
// down to y = -6 ('X'). The cell runs from the lowest point (-6) to the
// highest (4, 'N'); the fixed width is the widest glyph; the 22 glyph bytes
// are 11 pairs. The glyph bytes are copied as they are.
TEST_F(Converter, CopiesGlyphsAndComputesTheCell) {
  writefile(in_, "12345  1JZ\n12345  6NVRVRN RPRTR\n12345  4LZPNPXTX\n");
  const Conversion r = convert(in_, out_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readfile(out_), le16(3) + le16(11) + le16(4) + le16(-6) + le16(16) + le16(2) + "JZ" + le16(12) +
                                "NVRVRN RPRTR" + le16(8) + "LZPNPXTX");
}

// A line that does not follow the format stops the conversion with the file
// and line, so the build fails there; nothing is written.
struct Malformed {
  const char *name;
  std::string text;
  int line;
  std::string reason;
};
std::ostream &operator<<(std::ostream &os, const Malformed &m) { return os << m.name; }

class MalformedJhf : public Converter, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedJhf, FailsNamingFileAndLine) {
  const Malformed &m = GetParam();
  writefile(in_, m.text);
  const Conversion r = convert(in_, out_);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, in_ + ":" + std::to_string(m.line) + ": error: " + m.reason + "\n");
  EXPECT_FALSE(std::ifstream(out_).good());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedJhf,
    ::testing::Values(
        Malformed{"pairsmissing", "12345  1JZ\n12345  6NVRVRN RPR\n", 2,
                  "pair count 6 announces 12 coordinate characters, the line has 10"},
        Malformed{"countnotanumber", "12345  1JZ\n12345  xNV\n", 2, "columns 6-8 are not a pair count"},
        Malformed{"numbernotanumber", "12a45  1JZ\n", 1, "columns 1-5 are not a glyph number"},
        Malformed{"tooshort", "12345  1JZ\n123\n", 2, "line too short for the glyph number and pair count"},
        Malformed{"emptyline", "12345  1JZ\n\n12345  1JZ\n", 2, "empty line: every line up to the end is a glyph"},
        Malformed{"nopairs", "12345  0\n", 1, "pair count 0: a glyph needs at least its edge pair"},
        Malformed{"tab", "12345  2JZ\tR\n", 1, "column 11: byte 9 is not a coordinate character"},
        Malformed{"blankedge", "12345  1J \n", 1, "the edge pair holds a blank"},
        Malformed{"badpenup", "12345  3JZ XRR\n", 1, "column 11: a pen-up pair must be \" R\""}),
    [](const auto &info) { return std::string(info.param.name); });

// The build converted the real data: futural.jhf has 96 glyphs, its strokes
// span y -16 to 16 and its widest glyph is 30 units.
TEST(ConvertedFonts, FuturaLightInTheBuildTree) {
  const std::string bytes = readfile(std::string(FONTBUILDDIR) + "/futura.l");
  ASSERT_GE(bytes.size(), 10u);
  const std::string header = bytes.substr(0, 10);
  EXPECT_EQ(header.substr(0, 2), le16(96));
  EXPECT_EQ(header.substr(4), le16(16) + le16(-16) + le16(30));
  EXPECT_FALSE(readfile(std::string(FONTBUILDDIR) + "/hershey-fonts.copyright").empty());
}

}  // namespace
