// The plotter command streams, byte for byte.
#include <cctype>
#include <cstring>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// Puts the device pen at (x, y) the way the core does before a label.
void labelat(int x, int y, const char *text) {
  position().penx = static_cast<int16_t>(x);
  position().peny = static_cast<int16_t>(y);
  driver().Dstring(text);
}

// The world point that the full viewport maps onto device (x, y), for a
// surface of `size` units.
double worldat(int d, int size) { return (d - size / 2.0) / (size / 2.0); }

class PlotterStream : public PlotterTest {};

// Both worked examples through the public operations alone: the hardware
// font "small", a pen, two lines and a label "Hi" at device (100, 200).
struct WorkedExample {
  const char *device;
  int size;
  std::string stream;
};

void PrintTo(const WorkedExample &w, std::ostream *os) { *os << w.device; }

class WorkedExamples : public PlotterTest, public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExamples, ComeOutByteForByte) {
  const WorkedExample &w = GetParam();
  start(w.device);
  font("small");
  color(1);
  move2(-1, -1);
  draw2(1, -1);
  draw2(1, 1);
  move2(worldat(100, w.size), worldat(200, w.size));
  drawstr("Hi");
  EXPECT_EQ(finish(), w.stream);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    ::testing::Values(
        WorkedExample{"hpgla4", 7320,
                      "\x1b.(;\x1b.I81;;17;\x1b.N;19:IN;IP 0,0,7721,7721;SC 0,7320,0,7320;SI 0.1600 0.3200;\r\n"
                      "SP 1;\r\nPU 0 0;\r\nPD 7320 0;\r\nPD 7320 7320;\r\nPU 100 200;\r\nLBHi\x03\r\n"
                      "SP 0;\r\n\x1b.)"},
        WorkedExample{"dxy", 1920,
                      crlf("S 3\nJ 1\nM 0,0\nD 1920,0\nD 1920,1920\nM 100,200\nPHi\nJ 0\n") + "\x1b.)"}),
    [](const auto &info) { return std::string(info.param.device); });

struct StartCase {
  const char *name;
  std::string start;  // bytes of the start sequence
  int sizex, sizesx;
  const char *devname;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class DeviceNames : public PlotterTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DeviceNames, SelectByPrefixAndWriteStart) {
  const StartCase &c = GetParam();
  start(c.name);
  float sx, sy;
  getsurfacesize(&sx, &sy);
  EXPECT_EQ(extent().sizex, c.sizex);
  EXPECT_EQ(extent().sizey, c.sizex);
  EXPECT_EQ(sx, c.sizesx);
  EXPECT_EQ(sy, c.sizex);
  char name[32];
  EXPECT_STREQ(getdevicename(name), c.devname);
  EXPECT_EQ(finish(), c.start + plotterend(std::strcmp(c.devname, "dxy") == 0 ? "J 0" : "SP 0;"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceNames,
    ::testing::Values(StartCase{"hpgla1", hpglstart(21000, 21360), 21360, 29774, "hpgl"},
                      StartCase{"hpgla1b", hpglstart(21000, 21360), 21360, 29774, "hpgl"},
                      StartCase{"hpgla3", hpglstart(10000, 10560), 10560, 14720, "hpgl"},
                      StartCase{"hpgla4", hpglstart(7721, 7320), 7320, 10200, "hpgl"},
                      StartCase{"hpgla4xyz", hpglstart(7721, 7320), 7320, 10200, "hpgl"},
                      StartCase{"hpgla2", hpglstart(13000, 13440), 13440, 18734, "hpgl"},
                      StartCase{"hpgl", hpglstart(13000, 13440), 13440, 18734, "hpgl"},
                      StartCase{"hpgla5", hpglstart(13000, 13440), 13440, 18734, "hpgl"},
                      StartCase{"dxy", "", 1920, 2668, "dxy"},
                      StartCase{"dxy-plotter", "", 1920, 2668, "dxy"}),
    [](const auto &info) {
      std::string n = info.param.name;
      for (char &c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(PlotterStream, EmptyNameReadsVdevice) {
  setenv("VDEVICE", "dxy", 1);
  start("");
  char name[32];
  EXPECT_STREQ(getdevicename(name), "dxy");
  vexit();
  start(nullptr);
  EXPECT_STREQ(getdevicename(name), "dxy");
  unsetenv("VDEVICE");
}

TEST_F(PlotterStream, PolylineCostsOneMoveAndADrawPerSegment) {
  start("hpgla4");
  move2(-0.5, -0.5);
  draw2(0.25, -0.5);
  draw2(0.25, 0.25);
  draw2(-0.5, 0.75);
  draw2(0, 0);
  EXPECT_EQ(body(), crlf("PU 1830 1830;\nPD 4575 1830;\nPD 4575 4575;\nPD 1830 6405;\nPD 3660 3660;\n"));
}

// Each driver call is checked on its own bytes, after the start sequence.
TEST_F(PlotterStream, DriverOperationEdgeCases) {
  start("hpgla4");
  position().penx = 10;
  position().peny = 20;
  driver().Ddraw(-5, 12);           // first line after the start: a move first
  position().penx = -5;
  position().peny = 12;
  driver().Dchar('A');              // label at the pen: no move
  driver().Dchar('B');              // pen unknown after a label: move again
  driver().Ddraw(30, 40);           // and again before the next line
  const int16_t xs[] = {30, 50, 60}, ys[] = {40, 40, 70};
  kalto::devicefill(3, xs, ys);         // starts where the pen is: no move
  EXPECT_EQ(position().penx, 60);
  EXPECT_EQ(position().peny, 70);
  driver().Ddraw(0, 0);             // pen is at the first vertex, not the last
  EXPECT_EQ(driver().Dfont("Small"), 0);
  EXPECT_EQ(driver().Dfont("large"), 1);
  EXPECT_FLOAT_EQ(hardwarechar().width, 145.5f);
  EXPECT_FLOAT_EQ(hardwarechar().height, 291.0f);
  color(-3);
  EXPECT_EQ(driver().Dgetkey(), -1);
  EXPECT_EQ(driver().Dcheckkey(), -1);
  EXPECT_EQ(getkey(), -1);
  EXPECT_EQ(body(), crlf("PU 10 20;\nPD -5 12;\nLBA\x03\nPU -5 12;\nLBB\x03\nPU -5 12;\nPD 30 40;\n"
                         "PD 50 40;\nPD 60 70;\nPD 30 40;\nPU 60 70;\nPD 0 0;\nSI 0.2400 0.4800;\nSP -3;\n"));
}

TEST_F(PlotterStream, DxyFontsAndPens) {
  start("dxy");
  font("small");
  EXPECT_FLOAT_EQ(hardwarechar().width, 24.25f);
  EXPECT_FLOAT_EQ(hardwarechar().height, 48.5f);
  EXPECT_EQ(driver().Dfont("large"), 1);
  EXPECT_FLOAT_EQ(hardwarechar().width, 36.375f);
  EXPECT_FLOAT_EQ(hardwarechar().height, 72.75f);
  EXPECT_EQ(driver().Dfont("huge"), 0);
  color(0);
  EXPECT_EQ(body(), crlf("S 3\nS 5\nJ 0\n"));
}

// Label text is application data: a byte that would end the label is written
// as a blank, so the text cannot slip commands into the stream.
struct LabelCase {
  const char *device;
  const char *text;
  std::string label;
};

void PrintTo(const LabelCase &c, std::ostream *os) { *os << c.device << " label"; }

class LabelText : public PlotterTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelText, TerminatorInsideTextCannotEndTheLabel) {
  start(GetParam().device);
  labelat(0, 0, GetParam().text);
  std::string out = body();
  EXPECT_EQ(out.substr(out.find('\n') + 1), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Table, LabelText,
                         ::testing::Values(LabelCase{"hpgla4", "a\x03PD 0 0;", "LBa PD 0 0;\x03\r\n"},
                                           LabelCase{"hpgla4", "a\rb\nc", "LBa b\nc\x03\r\n"},
                                           LabelCase{"dxy", "a\nD 0,0", "Pa D 0,0\r\n"},
                                           LabelCase{"dxy", "a\rb\x03", "Pa b\x03\r\n"}),
                         [](const auto &info) { return info.param.device + std::to_string(info.index); });

TEST_F(PlotterStream, ExitToStandardOutputKeepsItOpen) {
  vstart("hpgla4");  // no voutput: standard output
  EXPECT_EQ(outputstream(), stdout);
  vexit();
  EXPECT_NE(std::fputs("", stdout), EOF);
  EXPECT_EQ(std::ferror(stdout), 0);
}

}  // namespace
