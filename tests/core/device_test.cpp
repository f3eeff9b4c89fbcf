// Device selection, start, switch and stop.
#include <cstring>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

class Lifecycle : public PlotterTest {};

TEST_F(Lifecycle, NoDeviceNameBeforeAnyStart) {
  // Runs in a separate process and reports through its exit code. getdevicename must give the
  // placeholder text and also return the very buffer it was handed.
  EXPECT_EXIT(
      {
        char buf[32];
        std::exit(std::strcmp(getdevicename(buf), "(no device)") == 0 && buf == getdevicename(buf) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

// A new start reuses the attribute, matrix and viewport nodes already built, and keeps their depth
// and the colour. It resets the loaded matrix, clipping, autosync, viewport, position, fill, hatch
// and font to their defaults.
TEST_F(Lifecycle, RestartKeepsNodesColourAndStackDepthAndResetsDefaults) {
  start("hpgla4");
  kalto::MatrixNode *bottom = matrixtop();
  kalto::AttributeNode *attrs = &attributes();
  color(3);
  pushmatrix();
  pushviewport();
  kalto::MatrixNode *pushed = matrixtop();
  kalto::ViewportNode *vpushed = viewporttop();
  Matrix scale = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  loadmatrix(scale);
  viewport(-1, 0, -1, 0);
  setclip(0);
  setautosync(0);
  move(0.5, 0.5, 0.5);
  attributes().fill = attributes().hatch = attributes().backface = 1;
  attributes().hatchpitch = 3;
  vexit();

  start("dxy");
  EXPECT_EQ(&attributes(), attrs);
  EXPECT_EQ(matrixtop(), pushed);
  EXPECT_EQ(matrixtop()->below, bottom);
  EXPECT_EQ(viewporttop(), vpushed);
  EXPECT_EQ(attributes().color, 3);
  Matrix m, ident;
  getmatrix(m);
  identmatrix(ident);
  EXPECT_EQ(std::memcmp(m, ident, sizeof m), 0);
  EXPECT_EQ(std::memcmp(matrixtop()->loadedmat, ident, sizeof m), 0);
  EXPECT_EQ(switches().noclip, 0);
  EXPECT_EQ(switches().autosync, 1);
  // The viewport is back to covering the whole dxy surface, 0 to 1920, not the lower-left quarter
  // set before.
  EXPECT_EQ(viewportedges().maxx, 1920);
  EXPECT_EQ(viewportedges().miny, 0);
  const Vector origin = {0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(position().world, origin, sizeof origin), 0);
  EXPECT_EQ(attributes().fill + attributes().hatch + attributes().backface, 0);
  EXPECT_FLOAT_EQ(attributes().hatchpitch, 0.1f);
  EXPECT_STREQ(attributes().fontname, "futura.l");
  EXPECT_EQ(attributes().softfont, 1);
  // The pushed levels are still there underneath.
  popmatrix();
  popviewport();
}

TEST_F(Lifecycle, StartWhileRunningStopsTheRunningDevice) {
  start("hpgla4");
  move2(-1, -1);
  draw2(1, 1);
  ::testing::internal::CaptureStdout();
  // Starting dxy while HPGL runs ends the HPGL file first. Only dxy's own end reaches standard
  // output.
  vstart("dxy");
  vexit();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), crlf("J 0\n") + "\x1b.)");
  // 7320 is the A4 plotter's short side: x from -1 to 1 maps to 0 to 7320.
  EXPECT_EQ(readfile(path_), hpglstart(7721, 7320) + crlf("PU 0 0;\nPD 7320 7320;\nSP 0;\n") + "\x1b.)");
}

TEST_F(Lifecycle, SwitchKeepsViewportFractionsFontAndDrawingState) {
  start("hpgla4");
  font("small");
  viewport(-0.5, 0.5, 0, 1);
  color(2);
  move2(0.25, 0.5);
  ::testing::internal::CaptureStdout();
  vnewdev("dxy");  // the HPGL file is closed: the new device writes to standard output,
                   // starting with the size command of its own "small" font
  EXPECT_EQ(viewportedges().minx, 480);
  EXPECT_EQ(viewportedges().maxx, 1440);
  EXPECT_EQ(viewportedges().miny, 960);
  EXPECT_EQ(viewportedges().maxy, 1920);
  EXPECT_EQ(viewporttop()->below, nullptr);
  EXPECT_EQ(attributes().color, 2);
  EXPECT_FLOAT_EQ(position().world[0], 0.25f);
  char name[32];
  EXPECT_STREQ(getdevicename(name), "dxy");
  draw2(0.25, 1);
  vexit();
  // The point (0.25, 0.5) maps to 480 + (1.25/2)*960 = 1080 and 960 + (1.5/2)*960 = 1680, and y =
  // 1 maps to 1920.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), crlf("S 3\nM 1080,1680\nD 1080,1920\nJ 0\n") + "\x1b.)");
  std::string out = readfile(path_);
  // Only the tail from the last pen select is compared: the pen is put away and the file ends with
  // the escape sequence.
  EXPECT_EQ(out.substr(out.find("SP 2;")), crlf("SP 2;\nSP 0;\n") + "\x1b.)");
}

TEST_F(Lifecycle, StopKeepsTheDeviceNameAndReturnsToStandardOutput) {
  start("dxy");
  // While a device runs, output goes to its own file.
  EXPECT_NE(outputstream(), stdout);
  vexit();
  EXPECT_EQ(outputstream(), stdout);
  EXPECT_FALSE(started());
  char name[32];
  EXPECT_STREQ(getdevicename(name), "dxy");
}

}  // namespace
