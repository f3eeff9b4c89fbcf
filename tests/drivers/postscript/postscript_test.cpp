// The "postscript" device's page, byte for byte, and read back by
// Ghostscript.
#include <random>

#include "tests/support/pagetest.h"
#include "tests/support/render.h"

using namespace kaltotest;

namespace {

// The last line of the page's set-up: a 12-unit pen with round caps and joins. The body tests take
// everything after it and before TAIL.
const std::string HEAD = "12 setlinewidth 1 setlinecap 1 setlinejoin\n";
// This closes the dictionary the page opened, shows the page and ends the document. A drawing's
// body always ends just before it.
const std::string TAIL = "end\nshowpage\n%%Trailer\n%%EOF\n";

// Both "ps" and "postscript" start this device in the tests below, and both give the same HEAD and
// TAIL.
class PsDocument : public PageTest {};

TEST_F(PsDocument, AnEmptyPageIsTheWholeDocument) {
  start("ps");
  // The scale 72/1016 turns device units into points. For the page of 11880 by 8400 units that
  // gives 11880 * 72 / 1016 ≈ 841.9 and 8400 * 72 / 1016 ≈ 595.3, which round up to the 842 by 596
  // bounding box. C divides each of its three 0-255 components by 255 before setrgbcolor. Z sets a
  // Courier copy re-encoded as ISO Latin-1.
  EXPECT_EQ(finish(),
            "%!PS-Adobe-3.0 EPSF-3.0\n"
            "%%BoundingBox: 0 0 842 596\n"
            "%%Creator: kalto\n"
            "%%Pages: 1\n"
            "%%DocumentNeededResources: font Courier\n"
            "%%EndComments\n"
            "%%BeginProlog\n"
            "/kaltodict 12 dict def kaltodict begin\n"
            "/M {moveto} bind def\n"
            "/L {lineto} bind def\n"
            "/S {stroke} bind def\n"
            "/F {closepath fill} bind def\n"
            "/C {3 {255 div 3 1 roll} repeat setrgbcolor} bind def\n"
            "/T {moveto show} bind def\n"
            "/Z {/KaltoCourier findfont exch scalefont setfont} bind def\n"
            "/Courier findfont dup length dict begin\n"
            "{1 index /FID ne {def} {pop pop} ifelse} forall\n"
            "/Encoding ISOLatin1Encoding def\n"
            "currentdict end /KaltoCourier exch definefont pop\n"
            "end\n"
            "%%EndProlog\n"
            "%%Page: 1 1\n"
            "kaltodict begin\n"
            "72 1016 div dup scale\n" +
                HEAD + TAIL);
}

// A named drawing and the exact text expected between HEAD and TAIL.
struct BodyCase {
  Drawing drawing;
  std::string body;
};
// The test names and messages show the drawing's name, not the whole body.
void PrintTo(const BodyCase &c, std::ostream *os) { *os << c.drawing.name; }

class PsBodies : public PageTest, public ::testing::WithParamInterface<BodyCase> {};

// Comparing the whole body also checks that a colour or font size is not written again when it is
// unchanged.
TEST_P(PsBodies, ComeOutByteForByte) {
  start("postscript");
  GetParam().drawing.draw();
  EXPECT_EQ(between(HEAD, TAIL), GetParam().body);
}

// The colour is written when a drawing needs another than the last one
// written, the font size when a label needs another.
INSTANTIATE_TEST_SUITE_P(
    Table, PsBodies,
    ::testing::Values(BodyCase{{"oneline", drawoneline}, "255 0 0 C\n10 20 M\n300 400 L\nS\n"},
                      BodyCase{{"joinedlines", drawjoinedlines},
                               "255 0 0 C\n0 0 M\n4200 0 L\n4200 4200 L\nS\n6300 6300 M\n8400 8400 L\nS\n"},
                      BodyCase{{"colorchanges", drawcolorchanges},
                               "255 0 0 C\n0 0 M\n10 0 L\nS\n0 255 0 C\n10 0 M\n20 0 L\n30 0 L\nS\n"
                               "1 2 3 C\n30 0 M\n40 0 L\nS\n"},
                      BodyCase{{"fillthenline", drawfillthenline},
                               "255 0 0 C\n0 0 M\n5 5 L\nS\n10 10 M\n50 10 L\n30 40 L\nF\n30 40 M\n0 0 L\nS\n"},
                      BodyCase{{"text", drawtext},
                               "255 0 0 C\n90 200 M\n100 200 L\nS\n160 Z\n(Hi) 100 200 T\n240 Z\n(A) 100 200 T\n"
                               "100 200 M\n110 200 L\nS\n"},
                      BodyCase{{"clear", drawclear},
                               "255 0 0 C\n0 0 M\n10 0 L\nS\n255 255 255 C\n0 0 M\n11880 0 L\n11880 8400 L\n"
                               "0 8400 L\nF\n"}),
    [](const auto &info) { return std::string(info.param.drawing.name); });

// A label's bytes and the PostScript string literal the device writes for them.
struct LabelCase {
  const char *name;
  std::string label, literal;
};
void PrintTo(const LabelCase &c, std::ostream *os) { *os << c.name; }

class PsLabels : public PageTest, public ::testing::WithParamInterface<LabelCase> {};

// Each label is drawn alone at 100,200 in the small font, so the body is the colour, size 160,
// then the literal shown with T.
TEST_P(PsLabels, AreWrittenAsStringLiterals) {
  start("ps");
  font("small");
  penat(100, 200);
  driver().Dstring(GetParam().label.c_str());
  EXPECT_EQ(between(HEAD, TAIL), "255 0 0 C\n160 Z\n" + GetParam().literal + " 100 200 T\n");
}

// Parentheses and backslashes get a backslash. Letters Latin-1 has become octal escapes, so é is
// \351. Tab, newline and return become spaces. Controls and characters Latin-1 lacks give one ?
// each, six here. Each of the four bytes that are not valid UTF-8 gives one ?. A 100-byte label is
// broken after 71 bytes with a backslash-newline continuation.
INSTANTIATE_TEST_SUITE_P(
    Table, PsLabels,
    ::testing::Values(
        LabelCase{"parentheses", "(a))\\b(", "(\\(a\\)\\)\\\\b\\()"},
        LabelCase{"comment", "%%EOF %!", "(%%EOF %!)"},
        LabelCase{"latin1letters", "caf\xC3\xA9 \xC2\xA0\xC3\xBF", "(caf\\351 \\240\\377)"},
        LabelCase{"blanks", "t\tl\nc\r", "(t l c )"},
        LabelCase{"noglyph", "\x01\x1b\x7f\xC2\x80\xE2\x82\xAC\xF0\x9F\x96\x8A", "(" + std::string(6, '?') + ")"},
        LabelCase{"notutf8", "caf\xE9\xFF\xE2\x82", "(caf" + std::string(4, '?') + ")"},
        LabelCase{"longline", std::string(100, 'x'), "(" + std::string(71, 'x') + "\\\n" + std::string(29, 'x') + ")"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every byte value, and many labels of random bytes, on one page:
// Ghostscript reads it to the end without an error.
TEST_F(PsDocument, AnyLabelBytesKeepThePageReadable) {
  start("ps");
  font("large");
  std::string all;
  // Bytes 1 to 255, leaving out 0, which would end the C string.
  for (int b = 1; b < 256; b++) all += char(b);
  penat(100, 4000);
  driver().Dstring(all.c_str());
  // A fixed seed, so every run draws the same labels.
  std::mt19937 random(11);
  for (int i = 0; i < 200; i++) {
    std::string label;
    const int n = 1 + int(random() % 90);
    // Each label has 1 to 90 bytes, each from 1 to 255, never 0.
    for (int k = 0; k < n; k++) label += char(1 + random() % 255);
    penat(100 + i * 50, 100 + i * 30);
    driver().Dstring(label.c_str());
    // Dchar is fed the label's first byte, so single characters are also tried with any byte
    // value.
    driver().Dchar(int(label[0]));
  }
  finish();
  const std::string png = path_ + ".png";
  // The result is true only when Ghostscript renders the whole file without an error.
  EXPECT_TRUE(pstopng(path_, png));
  std::remove(png.c_str());
  // Ghostscript stops at the first error with a failure status: a page that
  // leaves a string open fails here.
  writefile(path_, readfile(path_) + "(");
  // The lone "(" opens a string that never closes. This check shows pstopng does report a broken
  // page, so the pass above is meaningful.
  EXPECT_FALSE(pstopng(path_, png));
  std::remove(png.c_str());
}

// Every line of the page is short, as the document conventions ask.
TEST_F(PsDocument, NoLineIsLongerThan255Bytes) {
  start("ps");
  font("large");
  penat(0, 0);
  // Each "(" is escaped to two bytes, over 2000 in all. The literal must be split into
  // continuation lines to stay short.
  driver().Dstring(std::string(1000, '(').c_str());
  for (int i = 0; i < 100; i++) pageline(i, 0, i + 1, 0);
  std::size_t longest = 0, from = 0;
  const std::string doc = finish();
  for (std::size_t end; (end = doc.find('\n', from)) != std::string::npos; from = end + 1)
    longest = std::max(longest, end - from);
  EXPECT_LE(longest, 255u);
  // from reaches the end only if the document ends with a newline, leaving no unterminated last
  // line.
  EXPECT_EQ(from, doc.size());
}

}  // namespace
