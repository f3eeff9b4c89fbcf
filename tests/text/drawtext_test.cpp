// Character and string drawing, the size queries and boxed text, on the
// small fixture font (scale 0.01 world units per font unit) and on the
// plotter's hardware font.
#include <cmath>
#include <cstring>
#include <functional>

#include "tests/support/testsupport.h"
#include "tests/support/fixturefont.h"

using namespace kaltotest;

namespace {

// The fixture font made current at 0.01 world units per font unit: its font
// size is its cell height, 21 units.
void useplusfont(const std::string &path) {
  writefile(path, fontbytes(plusfont()));
  font(path.c_str());
  textsize(0.21, 0.21);
}

// The world point the full viewport maps onto device coordinate d on a
// surface of `size` units.
double worldat(int d, int size = 7320) { return (d - size / 2.0) / (size / 2.0); }

// Hershey text on the 400-unit recording device: device = 200 + 200 * world,
// plus a half, truncated.
class HersheyText : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    path_ = temppath("plusfont");
    useplusfont(path_);
    drawcalls.clear();
  }
  void TearDown() override {
    RecordingTest::TearDown();
    std::remove(path_.c_str());
  }
  std::string path_;
};

class PlotterText : public PlotterTest {
 protected:
  void TearDown() override {
    PlotterTest::TearDown();
    std::remove(fontpath_.c_str());
  }
  std::string fontpath_ = temppath("plusfont");
};

// The plus sign of the fixture font with fontbottom -9, both scales 0.01 and
// the position (1, 2): move to (1.04, 2.05), draw to (1.04, 2.13), move to
// (1.02, 2.09), draw to (1.06, 2.09), advance to (1.08, 2). The matrix maps
// world x to 10x - 11 and y to 10y - 21, so those points land on device
// multiples of 366 (a tenth of the half-width 3660): x 1464, 732, 2196 and y
// 1830, 4758, 3294. drawstr draws it unclipped (the string lies inside),
// drawchar through the clipper: the stream is the same.
struct PlusCall {
  const char *name;
  void (*draw)();
};

void PrintTo(const PlusCall &c, std::ostream *os) { *os << c.name; }

class PlusGlyph : public PlotterText, public ::testing::WithParamInterface<PlusCall> {};

TEST_P(PlusGlyph, WorkedExampleOnThePlotterStream) {
  start("hpgla4");
  useplusfont(fontpath_);
  const Matrix m = {{10, 0, 0, 0}, {0, 10, 0, 0}, {0, 0, 1, 0}, {-11, -21, 0, 1}};
  loadmatrix(m);
  move2(1, 2);
  GetParam().draw();
  EXPECT_FLOAT_EQ(position().world[0], 1.08f);
  EXPECT_FLOAT_EQ(position().world[1], 2.0f);
  EXPECT_EQ(body(), crlf("PU 1464 1830;\nPD 1464 4758;\nPU 732 3294;\nPD 2196 3294;\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, PlusGlyph,
                         ::testing::Values(PlusCall{"drawchar", [] { drawchar('!'); }},
                                           PlusCall{"drawstr", [] { drawstr("!"); }}),
                         [](const auto &info) { return std::string(info.param.name); });

// Hardware labels at device y 200 with the "small" font (97.01 units wide):
// a string inside the viewport is one label; otherwise each character that
// stands in the viewport is its own label, the position advancing by the
// width, truncated.
struct LabelCase {
  const char *name;
  int x;
  const char *text;
  std::string stream;
};
std::ostream &operator<<(std::ostream &os, const LabelCase &c) { return os << c.name; }

class HardwareLabels : public PlotterText, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(HardwareLabels, OnThePlotterStream) {
  const LabelCase &c = GetParam();
  start("hpgla4");
  font("small");
  move2(worldat(c.x), worldat(200));
  drawstr(c.text);
  const double width = 97.01 / 3660;
  EXPECT_NEAR(position().world[0], worldat(c.x) + std::strlen(c.text) * width, 1e-6);
  EXPECT_NEAR(position().world[1], worldat(200), 1e-6);
  EXPECT_EQ(body(), crlf("SI 0.1600 0.3200;\n" + c.stream));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HardwareLabels,
    ::testing::Values(
        LabelCase{"inside", 100, "abc", "PU 100 200;\nLBabc\x03\n"},
        // -150 maps to device -149 (a half is added, then truncated toward
        // zero); then -51 and 46, 143: only c and d stand in the viewport.
        LabelCase{"partlyoutside", -150, "abcd", "PU 46 200;\nLBc\x03\nPU 143 200;\nLBd\x03\n"},
        // Standing on the left edge fails the whole-string test, but each
        // character on the edge is drawn.
        LabelCase{"leftedge", 0, "abc", "PU 0 200;\nLBa\x03\nPU 97 200;\nLBb\x03\nPU 194 200;\nLBc\x03\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The unclipped path needs the string's cell box (its advance along world x
// and one font height up) inside the volume as well as its strokes. A space
// at the top edge has no strokes, but its cell reaches above the view: the
// string stays clipped, so its advance is a lazy move and the device pen
// stays at the device origin, where smove2 put it.
TEST_F(PlotterText, CellBoxAboveTheViewKeepsTheStringClipped) {
  start("hpgla3");
  smove2(-1, -1);
  move2(0, 1);
  drawstr("\x03");
  sdraw2(0.5862, 0.9412);
  EXPECT_EQ(body(), crlf("PU 0 0;\nPD 8375 10249;\n"));
}

// Hardware text is neither scaled nor turned: with textang(90) it still
// advances along world x, by strings and by characters.
TEST_F(PlotterText, HardwareTextIgnoresTheAngle) {
  start("hpgla4");
  font("small");
  textang(90);
  textsize(1, 1);
  move2(worldat(100), worldat(200));
  drawstr("ab");
  drawchar('c');
  EXPECT_NEAR(position().world[0], worldat(100) + 3 * 97.01 / 3660, 1e-6);
  EXPECT_NEAR(position().world[1], worldat(200), 1e-6);
  EXPECT_EQ(body(), crlf("SI 0.1600 0.3200;\nPU 100 200;\nLBab\x03\nPU 294 200;\nLBc\x03\n"));
}

// A centred character has its glyph origin on the position; a centred
// string has its box, 21 x 0.01 high and 8 x 0.01 wide per character,
// centred there, its characters drawn as usual from the moved start.
TEST_F(HersheyText, Centring) {
  textcentering(1);
  move2(0, 0);
  drawchar('!');
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 192, 200, 208}, {196, 200, 204, 200}}));
  EXPECT_FLOAT_EQ(position().world[0], 0.08f);

  drawcalls.clear();
  move2(0, 0);
  drawstr("!");  // starts at (-0.04, -0.105)
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{200, 189, 200, 205}, {196, 197, 204, 197}}));
  EXPECT_FLOAT_EQ(position().world[0], 0.04f);
  EXPECT_FLOAT_EQ(position().world[1], -0.105f);
  EXPECT_EQ(attributes().centered, 1);

  drawcalls.clear();
  textcentering(256);  // only the low 8 bits count: off
  move2(0, 0);
  drawchar('!');
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{208, 210, 208, 226}, {204, 218, 212, 218}}));
}

// The empty string draws nothing; centred, it still moves by half a font
// height across the text direction.
TEST_F(HersheyText, EmptyString) {
  move2(0.1, 0.2);
  drawstr("");
  EXPECT_FLOAT_EQ(position().world[0], 0.1f);
  EXPECT_FLOAT_EQ(position().world[1], 0.2f);
  textcentering(1);
  drawstr("");
  EXPECT_FLOAT_EQ(position().world[0], 0.1f);
  EXPECT_FLOAT_EQ(position().world[1], 0.095f);
  EXPECT_TRUE(drawcalls.empty());
}

// At 90 degrees the plus's points (dx, dy) become (-dy, dx) and each
// character advances along world y.
TEST_F(HersheyText, AngleNinetyRunsUpward) {
  textang(90);
  move2(0, 0);
  drawstr("!!");
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{
                           {190, 208, 174, 208}, {182, 204, 182, 212}, {190, 224, 174, 224}, {182, 220, 182, 228}}));
  EXPECT_NEAR(position().world[0], 0.0, 1e-6);
  EXPECT_NEAR(position().world[1], 0.16, 1e-6);
}

TEST_F(HersheyText, FixedWidthPutsTheGlyphCentreHalfAWidthOn) {
  textfixedwidth(1);
  move2(0, 0);
  drawchar('!');  // centre at x 0.05; the advance is the fixed width 10
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{210, 210, 210, 226}, {206, 218, 214, 218}}));
  EXPECT_FLOAT_EQ(position().world[0], 0.1f);
  EXPECT_FLOAT_EQ(strlength("!\" "), 0.3f);
}

// Which glyph a code selects: drawing takes codes below the font to the
// first glyph (the space, 6 wide) and codes beyond it to the last (the bar,
// 2 wide, one stroke); string bytes 128..255 are codes below 32.
struct GlyphCase {
  const char *name;
  std::function<void()> draw;
  float advance;  // font units
  std::size_t strokes;
};
std::ostream &operator<<(std::ostream &os, const GlyphCase &c) { return os << c.name; }

class GlyphSelection : public HersheyText, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphSelection, Drawing) {
  move2(0, 0);
  GetParam().draw();
  EXPECT_FLOAT_EQ(position().world[0], GetParam().advance * 0.01f);
  EXPECT_EQ(drawcalls.size(), GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(Table, GlyphSelection,
                         ::testing::Values(GlyphCase{"tab", [] { drawchar('\t'); }, 6, 0},
                                           GlyphCase{"negative", [] { drawchar(-5); }, 6, 0},
                                           GlyphCase{"firstbeyond", [] { drawchar('$'); }, 2, 1},
                                           GlyphCase{"farbeyond", [] { drawchar(200); }, 2, 1},
                                           GlyphCase{"highbyte", [] { drawstr("\xc8"); }, 6, 0},
                                           GlyphCase{"inside", [] { drawstr("\""); }, 14, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Measuring counts every code outside the font as the last glyph.
TEST_F(HersheyText, GlyphSelectionMeasuring) {
  EXPECT_FLOAT_EQ(strlength(" "), 0.06f);
  EXPECT_FLOAT_EQ(strlength("\t"), 0.02f);
  EXPECT_FLOAT_EQ(strlength("\xc8"), 0.02f);
  EXPECT_FLOAT_EQ(strlength("$ !"), 0.16f);
  float w, h;
  getcharsize('"', &w, &h);
  EXPECT_FLOAT_EQ(w, 0.14f);
  EXPECT_FLOAT_EQ(h, 0.21f);
  getcharsize('\t', &w, &h);
  EXPECT_FLOAT_EQ(w, 0.02f);
}

// textsize maps the font size (the larger of cell height and fixed width)
// onto the given size, whatever the font's proportions; getcharsize reports
// the cell height.
struct SizeCase {
  const char *name;
  FontFile font;
  float cellheight;  // at textsize(0.2, 0.3)
};
std::ostream &operator<<(std::ostream &os, const SizeCase &c) { return os << c.name; }

class TextSize : public HersheyText, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextSize, SetsTheFontSize) {
  writefile(path_, fontbytes(GetParam().font));
  font("small");
  font(path_.c_str());
  textsize(0.2, 0.3);
  EXPECT_FLOAT_EQ(getfontwidth(), 0.2f);
  EXPECT_FLOAT_EQ(getfontheight(), 0.3f);
  float w, h;
  getfontdims(&w, &h);
  EXPECT_EQ(w, getfontwidth());
  EXPECT_EQ(h, getfontheight());
  getcharsize(' ', &w, &h);
  EXPECT_FLOAT_EQ(h, GetParam().cellheight);
}

INSTANTIATE_TEST_SUITE_P(Table, TextSize,
                         ::testing::Values(SizeCase{"tallcell", plusfont(), 0.3f},
                                           SizeCase{"widefixed", FontFile{2, -2, 10, {"OU"}, {}, {}}, 0.12f}),
                         [](const auto &info) { return std::string(info.param.name); });

// textsize leaves a hardware font alone, and font never recomputes the scale.
TEST_F(HersheyText, TextSizeWithAHardwareFontChangesNothing) {
  font("small");
  textsize(1, 2);
  EXPECT_FLOAT_EQ(attributes().textwidth, 0.21f);
  EXPECT_NEAR(getfontwidth(), 97.01 / 200, 1e-6);  // one hardware character on the 400-unit square
  font(path_.c_str());
  EXPECT_FLOAT_EQ(getfontwidth(), 0.21f);
}

// A string that lies inside the view volume is drawn without the clipper:
// its final move then places the device pen at once. The test takes the
// strokes as they are, along the angle: a string whose strokes leave the
// volume is clipped even when the unrotated box of its advance and font
// height lies inside.
TEST_F(HersheyText, WholeStringInsideSkipsTheClipper) {
  move2(0, 0);
  drawstr("!\"");
  EXPECT_EQ(position().penx, 244);  // the advance to (0.22, 0), not the L's last point (232, 210)
  EXPECT_EQ(position().peny, 200);
}

TEST_F(HersheyText, StringsLeavingTheVolumeAreClipped) {
  // Upward from y 0.7 the strokes reach 1.08, though x 0.5 + 0.40 and
  // y 0.7 + 0.21 lie inside.
  textang(90);
  move2(0.5, 0.7);
  drawstr("!!!!!");
  ASSERT_FALSE(drawcalls.empty());
  for (const DrawCall &c : drawcalls) {
    EXPECT_LE(c.fromy, 400) << c;
    EXPECT_LE(c.y, 400) << c;
  }
  EXPECT_EQ(drawcalls.back().y, 400);

  // The bar reaches 10 units right of its 2-unit-wide glyph.
  drawcalls.clear();
  textang(0);
  move2(0.95, 0);
  drawstr("#");
  EXPECT_EQ(drawcalls, (std::vector<DrawCall>{{390, 218, 400, 218}}));
}

int syncs = 0;
int countsync() { return ++syncs; }

// A Hershey character or string synchronises once, at its end; hardware
// strings never.
TEST_F(HersheyText, AutosyncOncePerHersheyString) {
  driver().Dsync = countsync;
  syncs = 0;
  drawstr("!!!");
  EXPECT_EQ(syncs, 1);
  drawchar('!');
  EXPECT_EQ(syncs, 2);
  font("small");
  drawstr("ab");
  EXPECT_EQ(syncs, 2);
  font(path_.c_str());
  setautosync(0);
  drawstr("!!");
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(switches().autosync, 0);
}

// boxtext stretches one string over the box and restores the scale: "!\""
// is 22 units wide and the cell 21 high, so a 0.44 x 0.42 box doubles both.
TEST_F(HersheyText, BoxTextFillsTheBoxAndRestoresTheScale) {
  const float width = getfontwidth(), length = strlength("!\"");
  boxtext(-0.5, -0.5, 0.44, 0.42, "!\"");
  ASSERT_FALSE(drawcalls.empty());
  EXPECT_EQ(drawcalls.front(), (DrawCall{116, 120, 116, 152}));
  EXPECT_FLOAT_EQ(position().world[0], -0.06f);
  EXPECT_FLOAT_EQ(position().world[1], -0.5f);
  EXPECT_EQ(getfontwidth(), width);
  EXPECT_EQ(strlength("!\""), length);

  // With fixed width on, five characters span five fixed widths.
  textfixedwidth(1);
  boxtext(-0.5, 0, 0.5, 0.21, "!!!!!");
  EXPECT_NEAR(position().world[0], 0.0, 1e-6);
}

// A string without width, or n = 0, has no width to fit: the width scale is
// kept, never divided by zero.
TEST_F(HersheyText, BoxWithoutWidthKeepsTheWidthScale) {
  boxtext(0.1, 0.2, 1, 1, "");
  EXPECT_TRUE(drawcalls.empty());
  EXPECT_FLOAT_EQ(position().world[0], 0.1f);
  EXPECT_FLOAT_EQ(position().world[1], 0.2f);
  EXPECT_FLOAT_EQ(getfontwidth(), 0.21f);
  boxfit(1, 0.42, 0);
  EXPECT_FLOAT_EQ(getfontwidth(), 0.21f);
  EXPECT_FLOAT_EQ(getfontheight(), 0.42f);
}

TEST_F(HersheyText, BoxFitWithFixedWidth) {
  boxfit(1.0, 0.1, 10);
  textfixedwidth(1);
  move2(-0.5, 0);
  drawstr("!!!!!!!!!!");
  EXPECT_FLOAT_EQ(position().world[0], 0.5f);
  EXPECT_FLOAT_EQ(getfontheight(), 0.1f);
  EXPECT_FLOAT_EQ(attributes().textwidth, 0.21f);
  EXPECT_FLOAT_EQ(attributes().textheight, 0.21f);
  textsize(0.42, 0.42);
  EXPECT_FLOAT_EQ(getfontwidth(), 0.42f);
}

}  // namespace
