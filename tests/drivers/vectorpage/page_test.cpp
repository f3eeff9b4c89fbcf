// What the "svg" and "postscript" devices share: their names and sizes, the
// slots they leave empty, their fonts and colours, the pictures that
// rsvg-convert and Ghostscript make of them, and the end of their document
// when the program ends.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/support/pagetest.h"
#include "tests/support/render.h"

using namespace kaltotest;

namespace {

struct KeyCase {
  const char *key, *devname;
};
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.key; }

class PageDevices : public PageTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PageDevices, AreAnA4LandscapePageWithoutInput) {
  start(GetParam().key);
  char name[16];
  EXPECT_STREQ(getdevicename(name), GetParam().devname);
  float sx, sy;
  getsurfacesize(&sx, &sy);
  EXPECT_EQ(sx, 11880.0f);
  EXPECT_EQ(sy, 8400.0f);
  EXPECT_EQ(extent().sizex, 8400);
  EXPECT_EQ(extent().sizey, 8400);
  EXPECT_FLOAT_EQ(getaspectratio(), 8400.0f / 11880.0f);
  getsurfacefactors(&sx, &sy);
  EXPECT_FLOAT_EQ(sx, 11880.0f / 8400.0f);
  EXPECT_FLOAT_EQ(sy, 1.0f);
  EXPECT_EQ(getdepth(), 8);
  EXPECT_EQ(getkey(), -1);
  EXPECT_EQ(checkkey(), -1);
  EXPECT_EQ(slocator(&sx, &sy), -1);
  EXPECT_FLOAT_EQ(sx, -1.0f);
  EXPECT_FLOAT_EQ(sy, -1.0f);
  for (auto slot : {driver().Dbackbuf, driver().Dfrontbuf, driver().Dswapbuf, driver().Dsync})
    EXPECT_EQ(slot(), -1);

  // The fonts: a fixed pitch of 2.4 and 3.6 mm, 0.6 of their size.
  EXPECT_EQ(driver().Dfont("large"), 1);
  EXPECT_EQ(hardwarechar().width, 144.0f);
  EXPECT_EQ(hardwarechar().height, 240.0f);
  EXPECT_EQ(driver().Dfont("small"), 1);
  EXPECT_EQ(hardwarechar().width, 96.0f);
  EXPECT_EQ(hardwarechar().height, 160.0f);
  EXPECT_EQ(driver().Dfont("Small"), 0);
  EXPECT_EQ(driver().Dfont("mswin"), 0);
  EXPECT_EQ(hardwarechar().width, 96.0f);
  EXPECT_EQ(hardwarechar().height, 160.0f);

  // Indices the colour map does not have change nothing.
  EXPECT_EQ(driver().Dmapcolor(-1, 0, 0, 0), -1);
  EXPECT_EQ(driver().Dmapcolor(256, 0, 0, 0), -1);
  EXPECT_EQ(driver().Dmapcolor(255, 1, 2, 3), 0);
  color(300);
  color(-1);
  pageline(0, 0, 10, 10);
  const std::string doc = finish();
  EXPECT_NE(doc.find(std::strcmp(GetParam().devname, "svg") == 0 ? "#ff0000" : "255 0 0 C"), std::string::npos);
  // The file is closed and output is back on standard output.
  EXPECT_EQ(outputstream(), stdout);
}

INSTANTIATE_TEST_SUITE_P(Table, PageDevices,
                         ::testing::Values(KeyCase{"svg", "svg"}, KeyCase{"svg-plotter", "svg"},
                                           KeyCase{"ps", "postscript"}, KeyCase{"ps2", "postscript"},
                                           KeyCase{"postscript", "postscript"}),
                         [](const auto &info) {
                           std::string n = info.param.key;
                           for (char &c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

// A picture whose place on the page and colours show flips and swaps: a red
// square near the lower left corner, a green line high on the right, and
// blue text standing on its point.
struct Renderer {
  const char *device;
  bool (*topng)(const std::string &, const std::string &, int);
};
void PrintTo(const Renderer &r, std::ostream *os) { *os << r.device; }

// Device units per pixel at 72 dots per inch: 1016 units to the inch.
constexpr double PIXEL = 1016.0 / 72.0;

// Ink pixels inside a rectangle of device units; `area` gets its pixels.
long inkinside(const Picture &pic, int x0, int y0, int x1, int y1, long *area = nullptr) {
  long ink = 0, all = 0;
  for (int y = int(pic.height - y1 / PIXEL); y <= int(pic.height - y0 / PIXEL); y++)
    for (int x = int(x0 / PIXEL); x <= int(x1 / PIXEL); x++, all++) ink += pic.inkpixel(x, y);
  if (area != nullptr) *area = all;
  return ink;
}

// Pixels inside a rectangle of device units that have ink and are close to
// the colour `near` was read against (renderers blend the edges of thin
// lines with the paper, so "close" is generous).
constexpr int NEARCOLOR = 160;
long colouredinside(const Picture &pic, const Picture &near, int x0, int y0, int x1, int y1) {
  long n = 0;
  for (int y = int(pic.height - y1 / PIXEL); y <= int(pic.height - y0 / PIXEL); y++)
    for (int x = int(x0 / PIXEL); x <= int(x1 / PIXEL); x++) n += pic.inkpixel(x, y) && !near.inkpixel(x, y);
  return n;
}

class PagePictures : public PageTest, public ::testing::WithParamInterface<Renderer> {};

TEST_P(PagePictures, HaveTheirInkWhereItWasDrawn) {
  start(GetParam().device);
  const int16_t xs[] = {400, 2000, 2000, 400}, ys[] = {400, 400, 2000, 2000};
  driver().Dfill(4, xs, ys);
  color(2);
  pageline(6000, 7000, 11000, 7000);
  color(4);
  font("large");
  penat(6000, 3000);
  driver().Dstring("HH");
  finish();
  const std::string png = path_ + ".png";
  ASSERT_TRUE(GetParam().topng(path_, png, 72));
  const Picture pic = readpngink(png, WHITEPAPER);
  const Picture red = readpngink(png, {255, 0, 0}, NEARCOLOR), green = readpngink(png, {0, 255, 0}, NEARCOLOR),
                   blue = readpngink(png, {0, 0, 255}, NEARCOLOR);
  std::remove(png.c_str());
  ASSERT_TRUE(pic.rendered());
  EXPECT_NEAR(pic.width, 842, 1);
  EXPECT_NEAR(pic.height, 596, 1);

  long area;
  const long square = inkinside(pic, 500, 500, 1900, 1900, &area);
  EXPECT_EQ(square, area);                                        // the square, filled
  EXPECT_EQ(colouredinside(pic, red, 500, 500, 1900, 1900), square);  // in red
  EXPECT_EQ(colouredinside(pic, green, 500, 500, 1900, 1900), 0);
  EXPECT_EQ(inkinside(pic, 400, 6400, 2000, 8000), 0);           // not upside down
  EXPECT_EQ(inkinside(pic, 9880, 400, 11480, 2000), 0);          // nor mirrored

  const long line = inkinside(pic, 6500, 6900, 10500, 7100);
  EXPECT_GE(line, (10500 - 6500) / PIXEL);
  EXPECT_GE(colouredinside(pic, green, 6500, 6900, 10500, 7100), line * 3 / 4);
  EXPECT_EQ(colouredinside(pic, red, 6500, 6900, 10500, 7100), 0);
  EXPECT_EQ(inkinside(pic, 6500, 1000, 10500, 1400), 0);

  // "HH" in the large font: two 144-unit cells from x = 6000, the capitals
  // standing on the baseline at y = 3000.
  const long text = inkinside(pic, 6000, 3000, 6288, 3240, &area);
  EXPECT_GT(text, area / 8);
  EXPECT_GE(colouredinside(pic, blue, 6000, 3000, 6288, 3240), text * 3 / 4);
  EXPECT_EQ(inkinside(pic, 5800, 2600, 6500, 2960), 0);  // nothing below the baseline
  EXPECT_EQ(inkinside(pic, 5800, 3260, 6500, 3600), 0);  // nor above the capitals
  EXPECT_EQ(inkinside(pic, 6320, 2900, 6800, 3300), 0);  // nor past the second cell
}

INSTANTIATE_TEST_SUITE_P(Table, PagePictures,
                         ::testing::Values(Renderer{"svg", svgtopng}, Renderer{"postscript", pstopng}),
                         [](const auto &info) { return std::string(info.param.device); });

// A fatal error stops the device, which completes its document: the reader
// accepts it, with what was drawn before.
struct EndCase {
  const char *device;
  const char *drawn;  // what the line writes
};
void PrintTo(const EndCase &c, std::ostream *os) { *os << c.device; }

class PageEnds : public PageTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PageEnds, AFatalErrorCompletesTheDocument) {
  const EndCase &c = GetParam();
  // The child must write to this test's file: it is forked, not run anew.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        start(c.device);
        pageline(0, 0, 100, 100);
        popmatrix();
      },
      ::testing::ExitedWithCode(1), exactstderr("popmatrix: matrix stack empty"));
  const std::string doc = readfile(path_);
  EXPECT_NE(doc.find(c.drawn), std::string::npos);
  const std::string png = path_ + ".png";
  EXPECT_TRUE(std::strcmp(c.device, "svg") == 0 ? svgtopng(path_, png, 72) : pstopng(path_, png, 72)) << doc;
  EXPECT_TRUE(readpngink(png, WHITEPAPER).rendered());
  std::remove(png.c_str());
}

// Without vexit the document stays unfinished, but what was drawn reaches
// the file.
TEST_P(PageEnds, OutputReachesTheFileWhenTheProgramEndsWithoutVexit) {
  const EndCase &c = GetParam();
  // The child must write to this test's file: it is forked, not run anew.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        start(c.device);
        pageline(0, 0, 100, 100);
        driver().Ddraw(200, 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(readfile(path_).find(c.drawn), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, PageEnds,
                         ::testing::Values(EndCase{"svg", "points=\"0,8400 100,8300"},
                                           EndCase{"postscript", "0 0 M\n100 100 L\n"}),
                         [](const auto &info) { return std::string(info.param.device); });

// A write that fails is reported with its cause and ends the program with
// status 1, whenever it shows: at vexit, while drawing (more than the sink's
// buffer holds), or at the program's end without vexit.
struct WriteErrorCase {
  const char *name, *device;
  void (*after)();
};
void PrintTo(const WriteErrorCase &c, std::ostream *os) { *os << c.name; }

class PageWriteErrors : public ::testing::TestWithParam<WriteErrorCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(PageWriteErrors, AreReportedAndEndWithOne) {
  EXPECT_EXIT(
      {
        voutput("/dev/full");
        vstart(GetParam().device);
        pageline(0, 0, 100, 100);
        GetParam().after();
        std::fputs("went on\n", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      exactstderr(std::string("kalto: error writing output: ") + std::strerror(ENOSPC)));
}

void stop() { vexit(); }
void drawmuch() {
  for (int i = 0; i < 100000; i++) pageline(i % 2, 0, 1 - i % 2, 100);
}
void endwithoutvexit() { std::exit(0); }

INSTANTIATE_TEST_SUITE_P(Table, PageWriteErrors,
                         ::testing::Values(WriteErrorCase{"svgatvexit", "svg", stop},
                                           WriteErrorCase{"svgwhiledrawing", "svg", drawmuch},
                                           WriteErrorCase{"svgatexit", "svg", endwithoutvexit},
                                           WriteErrorCase{"psatvexit", "ps", stop},
                                           WriteErrorCase{"pswhiledrawing", "ps", drawmuch},
                                           WriteErrorCase{"psatexit", "ps", endwithoutvexit}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
