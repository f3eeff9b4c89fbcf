// Device selection, start, switch and stop.
#include <cstring>

#include "tests/support/testsupport.h"

using namespace kaltotest;
using kalto::devstate;

namespace {

class Lifecycle : public PlotterTest {};

TEST_F(Lifecycle, NoDeviceNameBeforeAnyStart) {
  EXPECT_EXIT(
      {
        char buf[32];
        std::exit(std::strcmp(getdevicename(buf), "(no device)") == 0 && buf == getdevicename(buf) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Lifecycle, RestartKeepsNodesColourAndStackDepthAndResetsDefaults) {
  start("hpgla4");
  kalto::MatrixNode *bottom = devstate.mtop;
  kalto::AttributeNode *attrs = devstate.atop;
  color(3);
  pushmatrix();
  pushviewport();
  kalto::MatrixNode *pushed = devstate.mtop;
  kalto::ViewportNode *vpushed = devstate.vtop;
  Matrix scale = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  loadmatrix(scale);
  viewport(-1, 0, -1, 0);
  setclip(0);
  setautosync(0);
  move(0.5, 0.5, 0.5);
  devstate.atop->fill = devstate.atop->hatch = devstate.atop->backface = 1;
  devstate.atop->hatchpitch = 3;
  vexit();

  start("dxy");
  EXPECT_EQ(devstate.atop, attrs);
  EXPECT_EQ(devstate.mtop, pushed);
  EXPECT_EQ(devstate.mtop->below, bottom);
  EXPECT_EQ(devstate.vtop, vpushed);
  EXPECT_EQ(devstate.atop->color, 3);
  Matrix m, ident;
  getmatrix(m);
  identmatrix(ident);
  EXPECT_EQ(std::memcmp(m, ident, sizeof m), 0);
  EXPECT_EQ(std::memcmp(devstate.mtop->loadedmat, ident, sizeof m), 0);
  EXPECT_EQ(devstate.noclip, 0);
  EXPECT_EQ(devstate.autosync, 1);
  EXPECT_EQ(devstate.vpmaxx, 1920);
  EXPECT_EQ(devstate.vpminy, 0);
  const Vector origin = {0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(devstate.cpw, origin, sizeof origin), 0);
  EXPECT_EQ(devstate.atop->fill + devstate.atop->hatch + devstate.atop->backface, 0);
  EXPECT_FLOAT_EQ(devstate.atop->hatchpitch, 0.1f);
  EXPECT_STREQ(devstate.atop->fontname, "futura.l");
  EXPECT_EQ(devstate.atop->softfont, 1);
  // The pushed levels are still there underneath.
  popmatrix();
  popviewport();
}

TEST_F(Lifecycle, StartWhileRunningStopsTheRunningDevice) {
  start("hpgla4");
  move2(-1, -1);
  draw2(1, 1);
  ::testing::internal::CaptureStdout();
  vstart("dxy");
  vexit();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), crlf("J 0\n") + "\x1b.)");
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
  EXPECT_EQ(devstate.vpminx, 480);
  EXPECT_EQ(devstate.vpmaxx, 1440);
  EXPECT_EQ(devstate.vpminy, 960);
  EXPECT_EQ(devstate.vpmaxy, 1920);
  EXPECT_EQ(devstate.vtop->below, nullptr);
  EXPECT_EQ(devstate.atop->color, 2);
  EXPECT_FLOAT_EQ(devstate.cpw[0], 0.25f);
  char name[32];
  EXPECT_STREQ(getdevicename(name), "dxy");
  draw2(0.25, 1);
  vexit();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), crlf("S 3\nM 1080,1680\nD 1080,1920\nJ 0\n") + "\x1b.)");
  std::string out = readfile(path_);
  EXPECT_EQ(out.substr(out.find("SP 2;")), crlf("SP 2;\nSP 0;\n") + "\x1b.)");
}

TEST_F(Lifecycle, StopKeepsTheDeviceNameAndReturnsToStandardOutput) {
  start("dxy");
  EXPECT_NE(outputstream(), stdout);
  vexit();
  EXPECT_EQ(outputstream(), stdout);
  EXPECT_EQ(devstate.initialised, 0);
  char name[32];
  EXPECT_STREQ(getdevicename(name), "dxy");
}

}  // namespace
