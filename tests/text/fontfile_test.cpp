// Font selection and the font file loader.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/testsupport.h"
#include "tests/support/fixturefont.h"

using namespace kaltotest;

namespace {

// Lines of futural.jhf in hershey-fonts-data: one glyph each, codes 32..127.
constexpr int FUTURACHARS = 96;

// A plotter writing to a file, and a fresh directory for font files.
class Fonts : public PlotterTest {
 protected:
  void SetUp() override {
    PlotterTest::SetUp();
    unsetenv("VFONTLIB");
    dir_ = temppath("fontdir");
    std::filesystem::create_directory(dir_);
  }
  void TearDown() override {
    PlotterTest::TearDown();
    unsetenv("VFONTLIB");
    std::filesystem::remove_all(dir_);
  }
  std::string put(const std::string &name, const std::string &bytes) {
    const std::string path = dir_ + "/" + name;
    writefile(path, bytes);
    return path;
  }
  std::string dir_;
};

// With no environment at all the library finds the fonts it was built with.
TEST_F(Fonts, StartLoadsFuturaFromTheBuildTree) {
  start("hpgla4");
  EXPECT_EQ(attributes().softfont, 1);
  EXPECT_STREQ(attributes().fontname, "futura.l");
  EXPECT_EQ(fontcharcount(), FUTURACHARS);
  EXPECT_FLOAT_EQ(attributes().textwidth, 0.05f);
  EXPECT_FLOAT_EQ(getfontheight(), 0.05f);
  move2(0, 0);
  drawstr("A");
  const std::string out = body();
  EXPECT_NE(out.find("PD "), std::string::npos) << out;
  EXPECT_EQ(out.find("LB"), std::string::npos) << out;
  EXPECT_EQ(out.find("SI "), std::string::npos) << out;
}

TEST_F(Fonts, CurrentNameDoesNothingAndVfontlibIsJoinedWithASlash) {
  put("futura.l", fontbytes(plusfont()));
  setenv("VFONTLIB", dir_.c_str(), 1);
  start("hpgla4");  // the fixture, not the build tree's futura.l
  EXPECT_EQ(fontcharcount(), 4);
  put("futura.l", fontbytes(FontFile{12, -9, 10, {"OU", "OU"}, {}, {}}));
  font("futura.l");  // already current: the changed file is not read
  EXPECT_EQ(fontcharcount(), 4);
  font("small");
  font("futura.l");
  EXPECT_EQ(fontcharcount(), 2);
}

TEST_F(Fonts, NameBeginningWithASlashIsStoredByItsLastPart) {
  const std::string path = put("plus.fnt", fontbytes(plusfont()));
  start("hpgla4");
  font(path.c_str());  // no directory holds it: the name itself opens it
  EXPECT_STREQ(attributes().fontname, "plus.fnt");
  EXPECT_EQ(fontcharcount(), 4);
  // The short name is now current; had it been looked up it would be fatal,
  // as no directory holds "plus.fnt".
  font("plus.fnt");
  EXPECT_EQ(fontcharcount(), 4);
  EXPECT_EQ(body(), "");
}

TEST_F(Fonts, NameBeginningWithABackslashIsStoredByItsLastPart) {
  put("\\sub\\bs.fnt", fontbytes(plusfont()));
  setenv("VFONTLIB", dir_.c_str(), 1);
  start("hpgla4");
  font("\\sub\\bs.fnt");
  EXPECT_STREQ(attributes().fontname, "bs.fnt");
  EXPECT_EQ(attributes().softfont, 1);
}

TEST_F(Fonts, HardwareSmallOnAPlotterWritesItsSizeAndCountsAs128) {
  start("hpgla4");
  font("small");
  EXPECT_EQ(attributes().softfont, 0);
  EXPECT_STREQ(attributes().fontname, "small");
  EXPECT_EQ(fontcharcount(), 128);  // although futura.l is still in memory
  EXPECT_EQ(body(), crlf("SI 0.1600 0.3200;\n"));
}

// A font file named like a hardware font is tried first; a broken one falls
// back to the hardware font.
TEST_F(Fonts, FileNamedSmallTakesPrecedenceUnlessItIsBroken) {
  setenv("VFONTLIB", dir_.c_str(), 1);
  put("small", fontbytes(plusfont()));
  start("hpgla4");
  font("small");
  EXPECT_EQ(attributes().softfont, 1);
  EXPECT_EQ(fontcharcount(), 4);
  font("large");
  EXPECT_EQ(attributes().softfont, 0);
  put("small", fontbytes(plusfont()).substr(0, 6));
  font("small");
  EXPECT_EQ(attributes().softfont, 0);
  EXPECT_STREQ(attributes().fontname, "small");
  EXPECT_EQ(body(), crlf("SI 0.2400 0.4800;\nSI 0.1600 0.3200;\n"));
}

// Files that must not load. Each is refused before anything is written
// outside the tables (the sanitizer build checks that), and the font in memory
// stays current and whole.
struct BrokenFont {
  const char *name;
  std::string bytes;  // empty: no file at all
};
std::ostream &operator<<(std::ostream &os, const BrokenFont &b) { return os << b.name; }

// A fifth glyph, with room to spare in the pair count.
std::string withglyph(const std::string &glyphbytes) {
  FontFile f = plusfont();
  f.glyphs.push_back(glyphbytes);
  f.pairs = 20;
  return fontbytes(f);
}

std::string withheader(int top, int bottom, int fixw) {
  FontFile f = plusfont();
  f.top = top;
  f.bottom = bottom;
  f.fixw = fixw;
  return fontbytes(f);
}

std::string withcounts(int count, int pairs) {
  FontFile f = plusfont();
  f.count = count;
  f.pairs = pairs;
  return fontbytes(f);
}

// A glyph length field of -2, then two bytes.
std::string negativelength() {
  std::string b = withglyph("OU");
  b[b.size() - 4] = '\xfe';
  b[b.size() - 3] = '\xff';
  return b;
}

const BrokenFont brokenfonts[] = {
    {"missing", ""},
    {"truncatedaftersixbytes", fontbytes(plusfont()).substr(0, 6)},
    {"truncatedinthelastglyph", fontbytes(plusfont()).substr(0, fontbytes(plusfont()).size() - 1)},
    {"glyphsexceedthepaircount", withcounts(4, 5)},
    {"moreglyphsthanthepaircountholds", withcounts(4, 3)},
    {"oddglyphlength", withglyph("OUR")},
    {"glyphwithoutedges", withglyph("")},
    {"negativeglyphlength", negativelength()},
    {"nocharacters", withcounts(0, 11)},
    {"negativecount", withcounts(-1, 11)},
    {"negativepaircount", withcounts(4, -1)},
    {"cellwithoutheight", withheader(5, 5, 10)},
    {"negativefixedwidth", withheader(12, -9, -1)},
};

class BrokenFonts : public Fonts, public ::testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenFonts, AreRefusedAndTheLoadedFontStays) {
  if (!GetParam().bytes.empty()) put("broken", GetParam().bytes);
  setenv("VFONTLIB", dir_.c_str(), 1);
  put("futura.l", fontbytes(plusfont()));
  start("hpgla4");
  textsize(0.21, 0.21);
  EXPECT_EQ(loadfontfile("broken"), 0);
  EXPECT_STREQ(attributes().fontname, "futura.l");
  EXPECT_EQ(fontcharcount(), 4);
  EXPECT_FLOAT_EQ(strlength("!\""), 0.22f);
  move2(0, 0);
  drawchar('!');
  // Scale 0.01: the plus's points (0,-4), (0,4), (-2,0), (2,0) stand 4 and 9
  // font units right of and above the position, and device x or y is
  // 3660 + 3660 * world + 0.5, truncated.
  EXPECT_EQ(body(), crlf("PU 3806 3843;\nPD 3806 4136;\nPU 3733 3989;\nPD 3880 3989;\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFonts, ::testing::ValuesIn(brokenfonts),
                         [](const auto &info) { return std::string(info.param.name); });

// The stored name holds 31 characters and a composed path 119. A longer name
// is refused rather than cut (a cut name could match another font's); a
// longer composed path is not tried (a cut path could open another file).
TEST_F(Fonts, NameAndPathLimits) {
  const std::string name31(31, 'n'), name32(32, 'n');
  put(name31, fontbytes(plusfont()));
  put(name32, fontbytes(plusfont()));
  start("hpgla4");
  setenv("VFONTLIB", dir_.c_str(), 1);
  EXPECT_EQ(loadfontfile(name32.c_str()), 0);
  EXPECT_STREQ(attributes().fontname, "futura.l");
  EXPECT_EQ(loadfontfile(name31.c_str()), 1);
  EXPECT_EQ(attributes().fontname, name31);

  // A directory whose name makes dir/name exactly 119 characters, and one a
  // character longer.
  const std::string name = "p.fnt";
  const std::size_t fill = 119 - dir_.size() - 1 - 1 - name.size();
  const std::string fits = dir_ + "/" + std::string(fill, 'd');
  const std::string toolong = dir_ + "/" + std::string(fill + 1, 'd');
  for (const std::string &d : {fits, toolong}) {
    std::filesystem::create_directory(d);
    writefile(d + "/" + name, fontbytes(plusfont()));
  }
  ASSERT_EQ((fits + "/" + name).size(), 119u);
  setenv("VFONTLIB", fits.c_str(), 1);
  EXPECT_EQ(loadfontfile(name.c_str()), 1);
  setenv("VFONTLIB", toolong.c_str(), 1);
  EXPECT_EQ(loadfontfile(name.c_str()), 0);
}

}  // namespace
