// Hostile input, each kind with its defined outcome: a clear fatal message
// (checked in a child process, with status 1) or a documented result
// (checked on exact plotter bytes or on queries). The library must never
// crash, overrun, hang or draw where it was not asked to.
//
// Covered elsewhere, and not repeated here: the 31-character font name and
// 119-character path limits and broken font files (tests/text/fontfile_test),
// label terminators inside Dstring text (tests/drivers/plotter), a polygon of
// 128 vertices in polygon mode and the 129th vertex of each kind
// (tests/polygons/polygon_test), a clipped polygon doubling its vertices
// (tests/polygons/polyclip_test), hatch pitches of 0, NaN and beyond the line
// limit (tests/polygons/hatch_test), a device name cut in its message and
// voutput to a missing folder (tests/core/fatal_test).
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/polytest.h"
#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixturefont.h"

using namespace kaltotest;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
const float NaN = std::nanf("");

// One drawing and the exact stream it writes on "hpgla4" with identity
// matrices: device = trunc(3660 * (x + 1) + 0.5); the viewport is 0..7320.
struct StreamCase {
  const char *name;
  std::function<void()> drawing;
  std::string stream;  // between the start and the closing sequence, \n for CR LF
};
std::ostream &operator<<(std::ostream &os, const StreamCase &c) { return os << c.name; }

class Hostile : public PlotterTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Hostile, WritesTheDocumentedStream) {
  start("hpgla4");
  GetParam().drawing();
  EXPECT_EQ(body(), crlf(GetParam().stream));
}

std::string casename(const ::testing::TestParamInfo<StreamCase> &info) { return info.param.name; }

void line(double x0, double y0, double x1, double y1) {
  move2(x0, y0);
  draw2(x1, y1);
}

// ------------------------------------------------------------------------
// Coordinates that are not finite or far beyond the view. With clipping on,
// a segment with an end that is not finite shows nothing, and what is drawn
// stays in the viewport however far away its ends are. With clipping off a
// point that is not finite has no device image (a draw to it draws nothing,
// a move to it leaves the pen), and a finite one is clamped to 16 bits.
// ------------------------------------------------------------------------

const StreamCase coordinates[] = {
    {"infiniteend", [] { line(0, 0, INF, 0); }, ""},
    {"nanend", [] { line(0, 0, NaN, 0); }, ""},
    {"infinitestart", [] { line(INF, 0, 0.5, 0.5); }, ""},
    {"nanstart", [] { line(NaN, NaN, 0.5, 0.5); }, ""},
    {"infinitez", [] { move2(0, 0); draw(0, 0, -INF); }, ""},
    {"beyondfloatrange", [] { line(0, 0, 1e300, 0); }, ""},
    {"afterapointatinfinity",
     [] {
       line(0, 0, -INF, -INF);
       draw2(0.5, 0.5);
       draw2(0, 0.5);
     },
     "PU 5490 5490;\nPD 3660 5490;\n"},
    {"hugeend", [] { line(0, 0, 1e30, 0); }, "PU 3660 3660;\nPD 7320 3660;\n"},
    {"hugeboth", [] { line(-1e30, 0.5, 1e30, 0.5); }, "PU 0 5490;\nPD 7320 5490;\n"},
    // Ends near the float range carry rounding errors larger than the whole
    // view: the float sums lose this diagonal's slope, and the exact
    // clipper draws it corner to corner.
    {"diagonalnearthefloatrange", [] { line(-3e38, -3e38, 3e38, 3e38); }, "PU 0 0;\nPD 7320 7320;\n"},
        // Across the view the line rises by 1e-31: it stands at the height of
    // its middle.
    {"hugealongoneaxis", [] { line(-1e30, 0.25, 1e30, 0.5); }, "PU 0 5033;\nPD 7320 5033;\n"},
    // Every point has w = 0 and lies on the volume's apex: no device image.
    {"zeromatrix",
     [] {
       const Matrix zero = {};
       loadmatrix(zero);
       line(0, 0, 0.5, 0.5);
     },
     ""},
    {"infinitetranslation",
     [] {
       translate(INF, 0, 0);
       line(0, 0, 0.5, 0);
     },
     ""},
    {"nanrotation",
     [] {
       rotate(NaN, 'z');
       line(0, 0, 0.5, 0);
     },
     ""},
    {"clippingoffinfinite",
     [] {
       setclip(0);
       line(0, 0, INF, 0);
       draw2(0.5, 0);
     },
     "PU 3660 3660;\nPD 5490 3660;\n"},
    {"clippingoffmovetonan",
     [] {
       setclip(0);
       move2(0, 0);
       move2(NaN, 0);
       draw2(0.5, 0);
     },
     "PU 3660 3660;\nPD 5490 3660;\n"},
    {"clippingoffhuge", [] { setclip(0); line(0, 0, 1e30, -1e30); }, "PU 3660 3660;\nPD 32767 -32768;\n"},
    // Screen units are clamped the same way, and a NaN gives 0.
    {"screenunits",
     [] {
       smove2(NaN, INF);
       sdraw2(-INF, 0.5);
     },
     "PU 0 32767;\nPD -32768 5490;\n"},
    // Polygons leave out the vertices that are not finite, clipping on or
    // off, and keep the rest inside the viewport.
    {"polygonwithinfinitevertex",
     [] {
       float v[4][2] = {{0, 0}, {INF, 0}, {0.5, 0.5}, {0, 0.5}};
       fillmode(1);
       poly2(4, v);
     },
     "PU 3660 3660;\nPD 5490 5490;\nPD 3660 5490;\nPD 3660 3660;\n"},
    {"polygonwithnanvertexunclipped",
     [] {
       float v[4][2] = {{0, 0}, {0.5, 0}, {NaN, 0.5}, {0, 0.5}};
       setclip(0);
       fillmode(1);
       poly2(4, v);
     },
     "PU 3660 3660;\nPD 5490 3660;\nPD 3660 5490;\nPD 3660 3660;\n"},
    {"polygonhuge",
     [] {
       float v[4][2] = {{-1e30f, -0.5}, {1e30f, -0.5}, {1e30f, 0.5}, {-1e30f, 0.5}};
       fillmode(1);
       poly2(4, v);
     },
     "PU 0 1830;\nPD 7320 1830;\nPD 7320 5490;\nPD 0 5490;\nPD 0 1830;\n"},
    {"hatchedpolygonwithinfinitevertex",
     [] {
       float v[3][2] = {{0, 0}, {INF, 0}, {0, 0.5}};
       hatchmode(1);
       poly2(3, v);
     },
     // Two finite vertices make no outline; the hatch generator finds no
     // scan line and draws its outline, of which one edge is finite.
     "PU 3660 5490;\nPD 3660 3660;\n"},
    // Text is made of lines and follows their rules; a hardware label is
    // written at the device pen, which a point without an image leaves alone.
    {"textatinfinity", [] { move2(INF, 0); drawstr("AB"); }, ""},
    {"textinfinitesize", [] { textsize(INF, INF); move2(0, 0); drawstr("A"); }, ""},
    {"textnanangle", [] { textang(NaN); move2(0, 0); drawstr("A"); }, ""},
    {"texthugesize", [] { textsize(1e30, 1e30); move2(0, 0); drawstr("AB"); }, ""},
    {"boxtextinfinitebox", [] { boxtext(0, 0, INF, INF, "AB"); }, ""},
};
INSTANTIATE_TEST_SUITE_P(Coordinates, Hostile, ::testing::ValuesIn(coordinates), casename);

// ------------------------------------------------------------------------
// Projections just past the exact-equality tests: accepted, with matrices
// of huge (or infinite) elements. What lies outside the thin or magnified
// view is clipped, and infinite elements leave nothing with a place in it.
// ------------------------------------------------------------------------

const float ONEUP = std::nextafterf(1.0f, 2.0f);  // the float just above 1

const StreamCase projections[] = {
    // A field of view just above 0 magnifies without end: the point (0.1,
    // 0.1) at depth 2 lies far beyond the corner, and the line is cut there.
    {"fovjustabove0",
     [] {
       perspective(1e-30, 1, 1, 3);
       move(0, 0, -2);
       draw(0.1, 0.1, -2);
     },
     "PU 3660 3660;\nPD 7320 7320;\n"},
    // Just below 180 everything collapses onto the centre.
    {"fovjustbelow180",
     [] {
       perspective(179.99999, 1, 1, 3);
       move(0, 0, -2);
       draw(0.5, 0.5, -2);
     },
     "PU 3660 3660;\nPD 3660 3660;\n"},
    {"fovbeyond180", [] { perspective(200, 1, 1, 3); move(0, 0, -2); draw(0.1, 0, -2); }, "PU 3660 3660;\nPD 3628 3660;\n"},
    // Near and far a float apart: a slab thinner than anything drawn.
    {"farjustbeyondnear",
     [] {
       perspective(90, 1, 1, ONEUP);
       move(0, 0, -2);
       draw(0.5, 0.5, -2);
     },
     ""},
    {"orthonearfarafloatapart", [] { ortho(-1, 1, -1, 1, 1, ONEUP); line(0, 0, 0.5, 0.5); }, ""},
    // A frustum a float wide, sheared to x = z / -1: the line reaches the
    // centre of the view exactly where it meets that axis.
    {"windowleftrightafloatapart",
     [] {
       window(1, ONEUP, -1, 1, 1, 3);
       move(1, 0, -2);
       draw(2, 0, -2);
     },
     "PU 0 3660;\nPD 3660 3660;\n"},
    // 2 / (right - left) overflows to infinity: nothing has a place.
    {"ortho2denormalwidth", [] { ortho2(0, 1e-45, 0, 1); line(0, 0, 1e-45, 0.5); }, ""},
    {"perspectivedenormalaspect",
     [] {
       perspective(90, 1e-45, 1, 3);
       move(0, 0, -2);
       draw(0.1, 0.1, -2);
     },
     ""},
    {"ortho2huge", [] { ortho2(-1e30, 1e30, -1e30, 1e30); line(-1e30, -1e30, 1e30, 1e30); }, "PU 0 0;\nPD 7320 7320;\n"},
};
INSTANTIATE_TEST_SUITE_P(Projections, Hostile, ::testing::ValuesIn(projections), casename);

// ------------------------------------------------------------------------
// Viewports: zero device width or height collapses the drawing onto a line;
// edges beyond 16 bits are clamped.
// ------------------------------------------------------------------------

const StreamCase viewports[] = {
    {"zerodevicewidth", [] { viewport(0, 1e-7, -1, 1); line(0, 0, 0.5, 0.5); }, "PU 3660 3660;\nPD 3660 5490;\n"},
    {"zerodevicesize", [] { viewport(0, 1e-7, 0, 1e-7); line(-1, -1, 1, 1); }, "PU 3660 3660;\nPD 3660 3660;\n"},
    {"widerthan16bits", [] { viewport(-1e30, 1e30, -1, 1); line(0, 0, 0.5, 0); }, "PU 0 3660;\nPD 16383 3660;\n"},
};
INSTANTIATE_TEST_SUITE_P(Viewports, Hostile, ::testing::ValuesIn(viewports), casename);

using HostileQueries = PlotterTest;

// The position queries on a zero-width viewport read its centre along that
// axis, never a division by zero.
TEST_F(HostileQueries, ZeroWidthViewportQueries) {
  start("hpgla4");
  viewport(0, 1e-7, -1, 1);
  EXPECT_EQ(viewportedges().minx, viewportedges().maxx);
  float x = 1, y = 1;
  locator(&x, &y);  // the plotter reports the device origin
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, -1.0f);
  float l, r, b, t;
  getviewport(&l, &r, &b, &t);
  EXPECT_EQ(l, 0.0f);
  EXPECT_GT(r, 0.0f);
  float w, h;
  getcharsize('A', &w, &h);
  EXPECT_TRUE(std::isfinite(w) && std::isfinite(h));
}

// ------------------------------------------------------------------------
// Stacks pushed very deep and popped back: memory grows with the depth only,
// the nodes are kept and reused, and the drawing after popping is exactly
// the drawing before pushing.
// ------------------------------------------------------------------------

constexpr int DEEP = 1000000;

class DeepStacks : public PlotterTest {};

TEST_F(DeepStacks, MatrixStackPushedAMillionLevelsAndPoppedBack) {
  start("hpgla4");
  std::vector<kalto::MatrixNode *> first;
  for (int round = 0; round < 2; round++) {
    line(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < DEEP; i++) {
      pushmatrix();
      translate(1, 0, 0);
    }
    // A balanced push and pop allocates each level once: the second round
    // stands on the very nodes of the first.
    if (round == 0) first.push_back(matrixtop());
    else EXPECT_EQ(matrixtop(), first[0]);
    Matrix m;
    getmatrix(m);
    EXPECT_EQ(m[3][0], static_cast<float>(DEEP));
    for (int i = 0; i < DEEP; i++) popmatrix();
    EXPECT_EQ(matrixtop()->below, nullptr);
    EXPECT_EQ(matrixtop()->mat[3][0], 0.0f);
  }
  line(-0.5, -0.5, 0.5, 0.5);
  EXPECT_EQ(body(), crlf("PU 1830 1830;\nPD 5490 5490;\nPU 1830 1830;\nPD 5490 5490;\nPU 1830 1830;\nPD 5490 5490;\n"));
}

TEST_F(DeepStacks, ViewportStackPushedAMillionLevelsAndPoppedBack) {
  start("hpgla4");
  viewport(-0.5, 0.5, -0.5, 0.5);
  kalto::ViewportNode *deepest = nullptr;
  for (int round = 0; round < 2; round++) {
    for (int i = 0; i < DEEP; i++) pushviewport();
    if (round == 0) deepest = viewporttop();
    else EXPECT_EQ(viewporttop(), deepest);
    viewport(-1, 1, -1, 1);
    EXPECT_EQ(viewportedges().maxx, 7320);
    for (int i = 0; i < DEEP; i++) popviewport();
    EXPECT_EQ(viewporttop()->below, nullptr);
    EXPECT_EQ(viewportedges().minx, 1830);
    EXPECT_EQ(viewportedges().maxx, 5490);
  }
  line(-1, -1, 1, 1);
  EXPECT_EQ(body(), crlf("PU 1830 1830;\nPD 5490 5490;\n"));
}

// Pushing without end exhausts memory: the push ends the program with the
// allocator's message for one node. The sanitizers' allocator answers an
// address-space limit with its own report instead of a null pointer.
TEST(StackExhaustion, PushingWithoutEndEndsWithTheAllocatorsMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not return null under an address-space limit";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string message =
      "vallocate: request for " + std::to_string(sizeof(kalto::MatrixNode)) + " bytes returned NULL";
  EXPECT_EXIT(
      {
        voutput("/dev/null");
        vstart("hpgla4");
        // Room for what is mapped now and a little more.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        long pages = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
          if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
          std::fclose(f);
        }
        limit.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
        setrlimit(RLIMIT_AS, &limit);
        for (;;) pushmatrix();
      },
      ::testing::ExitedWithCode(1), exactstderr(message));
#endif
}

// ------------------------------------------------------------------------
// Polygons at their limits.
// ------------------------------------------------------------------------

class PolygonLimits : public PolygonTest {};

// A star of 128 vertices whose points reach far beyond every edge of the
// view: accepted whole by poly and poly2, clipped, filled and hatched, and
// nothing drawn lies outside the viewport.
TEST_F(PolygonLimits, ALargeStarOf128VerticesStaysInTheViewport) {
  float v3[128][3];
  float v2[128][2];
  for (int i = 0; i < 128; i++) {
    const double a = i * 2 * M_PI / 128, r = i % 2 == 0 ? 0.5 : 1e6;
    v2[i][0] = v3[i][0] = static_cast<float>(r * std::cos(a));
    v2[i][1] = v3[i][1] = static_cast<float>(r * std::sin(a));
    v3[i][2] = 0;
  }
  fillmode(1);
  poly(128, v3);
  poly2(128, v2);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0], fills[1]);
  // Each far point is replaced by where its two edges leave the square,
  // with the square's corners between them where they pass one.
  EXPECT_GT(fills[0].size(), 128u);
  EXPECT_LE(static_cast<int>(fills[0].size()), kalto::MAXDEVVERTS);
  for (const DevPoint &p : fills[0]) {
    EXPECT_TRUE(p.first >= 0 && p.first <= 400 && p.second >= 0 && p.second <= 400) << p.first << "," << p.second;
  }
  hatchmode(1);
  hatchpitch(0.01);
  drawcalls.clear();
  poly2(128, v2);
  EXPECT_GT(drawcalls.size(), 200u);
  for (const DrawCall &c : drawcalls) {
    EXPECT_TRUE(c.x >= 0 && c.x <= 400 && c.y >= 0 && c.y <= 400) << c;
  }
}

// ------------------------------------------------------------------------
// Names and paths longer than any buffer, and output files that cannot be
// written. Each ends the program with its message in full or cut where the
// message buffer ends, never past it.
// ------------------------------------------------------------------------

class HostileFatal : public FatalTest {};
TEST_P(HostileFatal, EndsWithItsMessage) { expectfatal(); }

const std::string longname(10000, 'x');
const std::string longpath = "/nonexistent-kalto/" + std::string(300, 'p');

const FatalCase names[] = {
    {"devicenamefarlongerthanthemessage", [] { vstart(longname.c_str()); },
     "kalto: " + longname.substr(0, 65) + " is an invalid device type\n"},
    {"vdevicefarlongerthanthemessage",
     [] {
       setenv("VDEVICE", longname.c_str(), 1);
       vstart(nullptr);
     },
     "kalto: " + longname.substr(0, 65) + " is an invalid device type\n"},
    {"fontnamefarlongerthanthebuffer", started([] { font(longname.c_str()); }),
     "font: unable to open fontfile " + longname},
    {"fontlibraryfarlongerthanthepath",
     started([] {
       setenv("VFONTLIB", longname.c_str(), 1);
       font("futura.m");
     }),
     "font: unable to open fontfile futura.m"},
    {"outputpathlongerthanthemessage", [] { voutput(longpath.c_str()); },
     "voutput: couldn't open " + longpath.substr(0, 104)},
    {"outputtoadirectory", [] { voutput("/tmp"); }, "voutput: couldn't open /tmp"},
};
INSTANTIATE_TEST_SUITE_P(Names, HostileFatal, ::testing::ValuesIn(names), fatalcasename);

// A file that even root cannot open for writing: the kernel's own settings
// are read-only files whatever the caller's rights.
constexpr const char *READONLYFILE = "/proc/sys/kernel/ostype";

TEST(ReadOnlyOutput, VoutputToAFileNobodyMayWriteEndsWithItsMessage) {
  if (FILE *f = std::fopen(READONLYFILE, "r+b")) {
    std::fclose(f);
    GTEST_SKIP() << READONLYFILE << " is writable here";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(voutput(READONLYFILE), ::testing::ExitedWithCode(1),
              exactstderr(std::string("voutput: couldn't open ") + READONLYFILE));
}

// ------------------------------------------------------------------------
// Label text with terminator bytes, through the public operations: a
// terminator is written as a blank, the label always ends where the driver
// ends it.
// ------------------------------------------------------------------------

const StreamCase labels[] = {
    {"hpglcharacterterminator",
     [] {
       font("small");
       move2(0, 0);
       drawchar(3);
     },
     "SI 0.1600 0.3200;\nPU 3660 3660;\nLB \x03\n"},
    {"hpglstringterminators",
     [] {
       font("small");
       move2(0, 0);
       drawstr("\x03" "PD 0 0;\r");
     },
     "SI 0.1600 0.3200;\nPU 3660 3660;\nLB PD 0 0; \x03\n"},
};
INSTANTIATE_TEST_SUITE_P(Labels, Hostile, ::testing::ValuesIn(labels), casename);

TEST_F(HostileQueries, DxyLabelWithLineEndsStaysOneLabel) {
  start("dxy");
  font("small");
  move2(0, 0);
  drawstr("a\nD 0,0\r");
  EXPECT_EQ(body(), crlf("S 3\nM 960,960\nPa D 0,0 \n"));
}

// ------------------------------------------------------------------------
// Font files: huge, or not font files at all.
// ------------------------------------------------------------------------

class HostileFonts : public PlotterTest {
 protected:
  void SetUp() override {
    PlotterTest::SetUp();
    dir_ = temppath("hostilefonts");
    std::filesystem::create_directory(dir_);
  }
  void TearDown() override {
    PlotterTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // A font file's full path: found without VFONTLIB, named by its last part.
  std::string put(const std::string &name, const std::string &bytes) {
    writefile(dir_ + "/" + name, bytes);
    return dir_ + "/" + name;
  }
  std::string dir_;
};

// The largest font the format can hold: 32767 pairs of glyph bytes, here in
// 32765 glyphs. It loads whole; a character code beyond 127 (negative as a
// signed byte) draws the first glyph, as any code below the font does, and
// is measured as the last.
TEST_F(HostileFonts, TheLargestFontLoadsAndDraws) {
  FontFile f{10, -10, 4, std::vector<std::string>(32765, "NV"), 32767, {}};
  f.glyphs[1] = "NVRNRV";  // '!': edges -4..4, one stroke from (0, 4) down to (0, -4)
  const std::string path = put("largest", fontbytes(f));
  start("hpgla4");
  EXPECT_EQ(loadfontfile(path.c_str()), 1);
  EXPECT_EQ(fontcharcount(), 32765);
  textsize(0.2, 0.2);  // 0.01 per font unit
  move2(0, 0);
  drawstr("!\xff");
  EXPECT_FLOAT_EQ(strlength("!\xff"), 0.16f);
  // The left edge and the bottom line (-10) stand on the position.
  EXPECT_EQ(body(), crlf("PU 3806 4172;\nPD 3806 3880;\n"));
}

// One glyph of the longest length a record can give, 32766 bytes: 16382
// points at the origin, drawn as one connected stroke.
TEST_F(HostileFonts, TheLongestGlyphDrawsAllItsPoints) {
  FontFile f{10, -10, 4, {"RR", std::string(32766, 'R')}, {}, {}};
  const std::string path = put("longest", fontbytes(f));
  start("hpgla4");
  ASSERT_EQ(loadfontfile(path.c_str()), 1);
  textsize(0.2, 0.2);
  move2(0, 0);
  drawchar('!');
  std::string expected = "PU 3660 4026;\n";
  for (int i = 0; i < 16381; i++) expected += "PD 3660 4026;\n";
  const std::string out = body();
  EXPECT_TRUE(out == crlf(expected)) << out.substr(0, 200);
}

// Not font files: a directory, an endless stream of zeros, a file far longer
// than its header says. Refused or read only as far as the header goes; the
// font in memory stays current.
TEST_F(HostileFonts, WhatIsNoFontFileIsRefused) {
  start("hpgla4");
  std::filesystem::create_directory(dir_ + "/adirectory");
  EXPECT_EQ(loadfontfile((dir_ + "/adirectory").c_str()), 0);
  EXPECT_EQ(loadfontfile("/dev/zero"), 0);
  EXPECT_STREQ(attributes().fontname, "futura.l");
  const std::string trailing = put("trailing", fontbytes(plusfont()) + std::string(1 << 20, '\xff'));
  EXPECT_EQ(loadfontfile(trailing.c_str()), 1);
  EXPECT_EQ(fontcharcount(), 4);
}

// ------------------------------------------------------------------------
// Plot files: every byte is outside input. What cannot be read stops the
// reading with the file, the byte and the reason; what came before is drawn;
// nothing crashes, overruns, grows without bound or hangs.
// ------------------------------------------------------------------------

struct PlotFileCase {
  const char *name;
  std::function<std::string()> bytes;
  std::string error;  // after "FILE: "; empty: read whole
};
std::ostream &operator<<(std::ostream &os, const PlotFileCase &c) { return os << c.name; }

class HostilePlotFile : public ::testing::TestWithParam<PlotFileCase> {};

// Random bytes from a fixed seed.
std::string junk(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char &c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  return s;
}

TEST_P(HostilePlotFile, EndsWithItsMessage) {
  const std::string path = temppath("hostile") + ".plt";
  writefile(path, GetParam().bytes());
  for (const int flags : {0, static_cast<int>(PLOTOPTIMIZE), static_cast<int>(PLOTTRUESIZE)}) {
    voutput("/dev/null");
    vstart("svg");
    const int whole = plotfile(path.c_str(), flags);
    vexit();
    const std::string &error = GetParam().error;
    EXPECT_EQ(whole, error.empty() ? 1 : 0) << flags;
    EXPECT_EQ(std::string(ploterror()), error.empty() ? "" : path + ": " + error) << flags;
  }
  std::remove(path.c_str());
}

const PlotFileCase plotfiles[] = {
    {"truncatednumber", [] { return std::string("PA10,20;PD30,"); }, "byte 11: an x coordinate without its y"},
    {"truncatedsign", [] { return std::string("PA10,20;PD30,-"); }, "byte 14: a number without digits"},
    {"truncatedencodedpolyline", [] { return std::string("PE<=\x7e\x7e"); }, "byte 5: a number cut short in PE"},
    {"hugenumber", [] { return "PA1" + std::string(400, '0') + ",0;"; }, "byte 3: a number out of range"},
    {"largestnumbers", [] { return std::string("PA-1073741824,1073741824;PD1073741824,-1073741824;"); }, ""},
    {"scaledtoinfinity", [] { return std::string("IP0,0,1000000000,1;SC0,0.0000000001,0,1;PA1000000000,0;"); },
     "byte 43: a coordinate out of range"},
    // "na" is an unknown command; "n," then cannot be one.
    {"nonfinitetext", [] { return std::string("PA nan,inf;"); }, "byte 6: a command name of one letter"},
    {"exponent", [] { return std::string("PA1e308,0;"); }, "byte 3: an x coordinate without its y"},
    {"badencodedcharacters", [] { return std::string("PE\xbf\x20\x21;"); }, "byte 5: a character PE cannot hold: '!'"},
    {"binaryjunk", [] { return junk(1 << 20, 7); }, "byte 1: 0x98 where a command was expected"},
    {"junkafteradrawing", [] { return "PA0,0;PD100,100;" + junk(4096, 3); }, "byte 17: 0x8a where a command was expected"},
    {"nulbytes", [] { return std::string(100000, '\0'); }, ""},
    {"circlesandarcswithsmallestchords", [] { return std::string("CI100,0;CI-5,0.0001;AA0,0,1000000000,0.000000001;"); }, ""},
    {"dashesfinerthanaunit", [] { return std::string("LT2,0.0000001;PD0,0,1000000000,1000000000;"); }, ""},
};
INSTANTIATE_TEST_SUITE_P(PlotFiles, HostilePlotFile, ::testing::ValuesIn(plotfiles),
                         [](const ::testing::TestParamInfo<PlotFileCase> &info) { return std::string(info.param.name); });

TEST(HostilePlotFileSize, APolygonOfTooManyPointsIsRefused) {
  std::string file = "PM0;PD";
  for (int i = 0; i < 70000; i++) file += std::to_string(i % 1000) + "," + std::to_string(i % 777) + ",";
  file += "0,0;PM2;FP;";
  const std::string path = temppath("polygon") + ".plt";
  writefile(path, file);
  voutput("/dev/null");
  vstart("svg");
  EXPECT_EQ(plotfile(path.c_str(), 0), 0);
  vexit();
  const std::string error = ploterror();
  EXPECT_NE(error.find(": a polygon of more than 65536 points"), std::string::npos) << error;
  std::remove(path.c_str());
}

// A label of 100 MB that never ends is refused at its 65537th byte: the
// reader holds no more of it than that, and stops there.
TEST(HostilePlotFileSize, AnUnterminatedLabelOf100MegabytesStopsAtTheLimit) {
  const std::string path = temppath("label") + ".plt";
  {
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("SP1;PA0,0;PD10,10;LB", f);
    const std::string block(1 << 20, 'a');
    for (int i = 0; i < 100; i++) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
  }
  rusage before, after;
  getrusage(RUSAGE_SELF, &before);
  voutput("/dev/null");
  vstart("hpgla4");
  EXPECT_EQ(plotfile(path.c_str(), 0), 0);
  vexit();
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(std::string(ploterror()), path + ": byte 19: a label longer than 65536 bytes");
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024);  // KiB
  std::remove(path.c_str());
}

}  // namespace
