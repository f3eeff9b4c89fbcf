// plotfile on the devices: files written by kalto read back and written
// again, pictures checked against hp2xx's, the optimised order, fitting,
// statistics, and files that cannot be read.
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/readers/recording.h"
#include "tests/support/fatal.h"
#include "tests/support/inkcompare.h"
#include "tests/support/picture.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

std::string runexample(const std::string &name, const char *device) {
  const std::string out = temppath(name) + "." + device;
  const std::string cmd = std::string("VDEVICE=") + device + " '" + EXAMPLES_DIR + "/" + name + "' > '" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

// The file drawn on `device` into a file of its own, as kaltoplot does: the
// whole surface as the viewport.
std::string replot(const std::string &path, const char *device, int flags, int *whole = nullptr) {
  const std::string out = temppath("replot") + "." + device;
  voutput(out.c_str());
  vstart(device);
  float fx, fy;
  getsurfacefactors(&fx, &fy);
  viewport(-1, 2 * fx - 1, -1, 2 * fy - 1);
  const int ok = plotfile(path.c_str(), flags);
  if (whole != nullptr) *whole = ok;
  vexit();
  return out;
}

// Two event lists alike but for rounding: the same kinds, texts and pens,
// and coordinates within `tolerance`.
::testing::AssertionResult sameevents(const std::vector<std::string> &a, const std::vector<std::string> &b,
                                      double tolerance) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << a.size() << " events against " << b.size();
  for (std::size_t i = 0; i < a.size(); i++) {
    std::istringstream sa(a[i]), sb(b[i]);
    std::string ta, tb;
    while (sa >> ta) {
      if (!(sb >> tb)) return ::testing::AssertionFailure() << "event " << i << ": " << a[i] << " / " << b[i];
      char *ea, *eb;
      const double va = std::strtod(ta.c_str(), &ea), vb = std::strtod(tb.c_str(), &eb);
      const bool numbers = *ea == '\0' && *eb == '\0' && ta[0] != 'p';
      if (numbers ? std::fabs(va - vb) > tolerance : ta != tb)
        return ::testing::AssertionFailure() << "event " << i << ": " << a[i] << " / " << b[i];
    }
  }
  return ::testing::AssertionSuccess();
}

class RoundTrip : public ::testing::TestWithParam<std::pair<const char *, const char *>> {};

// At true size on the device that wrote it, a file comes back with the same
// strokes, pens and labels: a device unit of rounding apart at most.
TEST_P(RoundTrip, WritesTheSameStrokesAgain) {
  const auto [example, device] = GetParam();
  const std::string first = runexample(example, device);
  int whole = 0;
  const std::string second = replot(first, device, PLOTTRUESIZE, &whole);
  EXPECT_EQ(whole, 1) << ploterror();
  const Reading a = readplot(readfile(first)), b = readplot(readfile(second));
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  EXPECT_GT(a.events.size(), 10u);
  // One A4 device unit is 1.055 plotter units; DXY units are themselves.
  EXPECT_TRUE(sameevents(a.events, b.events, std::string(device) == "dxy" ? 1.01 : 1.1));
  std::remove(first.c_str());
  std::remove(second.c_str());
}

INSTANTIATE_TEST_SUITE_P(Examples, RoundTrip,
                         ::testing::Values(std::make_pair("figure", "hpgla4"), std::make_pair("cube", "hpgla4"),
                                           std::make_pair("surface", "hpgla4"), std::make_pair("shapes", "hpgla4"),
                                           std::make_pair("specimen", "hpgla4"), std::make_pair("figure", "dxy"),
                                           std::make_pair("cube", "dxy"), std::make_pair("surface", "dxy"),
                                           std::make_pair("shapes", "dxy"), std::make_pair("specimen", "dxy")),
                         [](const auto &info) { return std::string(info.param.first) + info.param.second; });

// Our picture of an HPGL file and hp2xx's have ink at the same places
// (measured in each picture's ink box); flipped, they do not.
TEST(AgainstHp2xx, InkAtTheSamePlaces) {
  if (PNGABSENT) GTEST_SKIP() << "this build has no png device (KALTO_PNG off)";
  for (const char *example : {"figure", "shapes", "surface"}) {
    const std::string hpgl = runexample(example, "hpgla4");
    prefsize(700, 700);
    const std::string png = replot(hpgl, "png", 0);
    const Picture ours = readpngink(png, BLACKSCREEN);
    const Picture theirs = renderhpgl(hpgl);
    ASSERT_TRUE(ours.rendered()) << example;
    ASSERT_TRUE(theirs.rendered()) << example;
    EXPECT_GT(inkagreement(ours, theirs), 0.95) << example;
    EXPECT_GT(inkagreement(theirs, ours), 0.95) << example;
    EXPECT_LT(inkagreement(flippedvertically(ours), theirs), 0.8) << example;
    std::remove(hpgl.c_str());
    std::remove(png.c_str());
  }
}

// The segments of a drawing per pen, each written with its lower end first.
std::multiset<std::string> segments(const std::vector<std::string> &events) {
  std::multiset<std::string> out;
  std::string pen = "1", at;
  for (const std::string &e : events) {
    std::istringstream s(e);
    std::string kind, x, y;
    s >> kind >> x >> y;
    const std::string here = x + " " + y;
    if (kind == "pen") pen = x;
    if (kind == "draw") out.insert(pen + ": " + std::min(at, here) + " - " + std::max(at, here));
    if (kind == "move" || kind == "draw") at = here;
  }
  return out;
}

TEST(Optimised, KeepsEverySegmentWithItsPenAndTravelsLess) {
  // Random strokes in three pens, every one a separate line, at multiples
  // of 175 plotter units: 178 units of the A1 device, so nothing is rounded.
  std::string file = "IN;";
  unsigned s = 12345;
  auto next = [&s](unsigned n) {
    s = s * 1103515245u + 12345u;
    return 175 * ((s >> 16) % n);
  };
  for (int i = 0; i < 600; i++) {
    const unsigned x = next(100), y = next(100);
    file += "SP" + std::to_string(1 + i % 3) + ";PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" +
            std::to_string(x + next(18)) + "," + std::to_string(y + next(18)) + ";";
  }
  const std::string in = temppath("random") + ".hpgl";
  writefile(in, file);
  const std::string out = replot(in, "hpgla1", PLOTTRUESIZE | PLOTOPTIMIZE);
  PlotStats before, after;
  plotstats(&before, &after);
  EXPECT_EQ(before.strokes, 600);
  EXPECT_LE(after.strokes, 600);  // fewer where one ends where another starts
  EXPECT_NEAR(after.pendownmm, before.pendownmm, 0.5);
  EXPECT_LT(after.penupmm, before.penupmm * 0.2);
  EXPECT_EQ(after.penchanges, 3);
  const Reading a = readplot(file), b = readplot(readfile(out));
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(segments(a.events), segments(b.events));
  int pens = 0;
  for (const std::string &e : b.events) pens += e.rfind("pen ", 0) == 0 && e != "pen 0";
  EXPECT_EQ(pens, 3);
  std::remove(in.c_str());
  std::remove(out.c_str());
}

// The extent fills the viewport with its aspect kept; at true size a
// plotter unit is 0.025 mm, the svg page's unit, from the lower left corner.
TEST(Fitting, FillsTheViewportOrKeepsTheSize) {
  const std::string in = temppath("box") + ".hpgl";
  writefile(in, "PA1000,1000;PD3000,2000;");
  const std::string fitted = replot(in, "svg", 0), actual = replot(in, "svg", PLOTTRUESIZE);
  // The page is 11880 by 8400 (the viewport's edge rounds to 11879): the
  // 2:1 extent spans its width, centred.
  EXPECT_NE(readfile(fitted).find("points=\"0,7170 11879,1230\""), std::string::npos) << readfile(fitted);
  EXPECT_NE(readfile(actual).find("points=\"1000,7400 3000,6400\""), std::string::npos) << readfile(actual);
  std::remove(in.c_str());
  std::remove(fitted.c_str());
  std::remove(actual.c_str());
}

TEST(Fitting, LeavesTheCallersMatrixViewportAndPositionAlone) {
  const std::string in = temppath("box") + ".hpgl";
  writefile(in, "PA1000,1000;PD3000,2000;FT3;RA0,0;");
  voutput("/dev/null");
  vstart("hpgla4");
  ortho2(-5, 5, -5, 5);
  viewport(-0.5, 0.5, -0.5, 0.5);
  move2(1, 2);
  fillmode(1);
  Matrix before, after;
  getmatrix(before);
  EXPECT_EQ(plotfile(in.c_str(), 0), 1);
  getmatrix(after);
  float l, r, b, t;
  getviewport(&l, &r, &b, &t);
  for (int i = 0; i < 16; i++) EXPECT_EQ(before[i / 4][i % 4], after[i / 4][i % 4]);
  EXPECT_EQ(l, -0.5f);
  EXPECT_EQ(t, 0.5f);
  EXPECT_EQ(position().world[0], 1.0f);
  EXPECT_EQ(position().world[1], 2.0f);
  EXPECT_EQ(attributes().fill, 1);
  vexit();
  std::remove(in.c_str());
}

TEST(Statistics, CountWhatTheFileDraws) {
  const std::string in = temppath("stats") + ".hpgl";
  // 10 mm and 10 mm drawn with pen 1, 1 mm with pen 2; travel 10 mm, then
  // back to the origin (about 11.18 mm).
  writefile(in, "SP1;PU0,0;PD400,0;PU800,0;PD800,400;SP2;PU0,0;PD0,40;");
  voutput("/dev/null");
  vstart("svg");
  EXPECT_EQ(plotfile(in.c_str(), PLOTTRUESIZE), 1);
  vexit();
  PlotStats s, o;
  plotstats(&s, &o);
  EXPECT_EQ(s.strokes, 3);
  EXPECT_DOUBLE_EQ(s.pendownmm, 21);
  EXPECT_NEAR(s.penupmm, 10 + std::hypot(20, 10), 1e-9);
  EXPECT_EQ(s.lifts, 3);
  EXPECT_EQ(s.penchanges, 2);
  EXPECT_EQ(s.pages, 1);
  // At true size on paper the output measures the same.
  EXPECT_NEAR(o.pendownmm, 21, 1e-6);
  EXPECT_EQ(o.strokes, 3);
  std::remove(in.c_str());
}

TEST(Faults, AreReportedWithTheFileAndByteAndWhatCameBeforeIsDrawn) {
  const std::string good = temppath("good") + ".hpgl", bad = temppath("bad") + ".hpgl", later = temppath("later") + ".hpgl";
  writefile(good, "PA0,0;PD100,0;");
  writefile(bad, "PA0,100;PD100,100;PA5,");
  writefile(later, "PA0,200;PD100,200;");
  const char *paths[] = {good.c_str(), bad.c_str(), later.c_str()};
  const std::string out = temppath("faults") + ".hpgl";
  voutput(out.c_str());
  vstart("hpgla4");
  EXPECT_EQ(plotfiles(3, paths, 0), 0);
  EXPECT_EQ(std::string(ploterror()), bad + ": byte 21: an x coordinate without its y");
  vexit();
  const Reading r = readplot(readfile(out));
  EXPECT_EQ(segments(r.events).size(), 2u);  // the two lines before the fault, nothing of the later file

  voutput("/dev/null");
  vstart("hpgla4");
  EXPECT_EQ(plotfile("/nonexistent/plot.hpgl", 0), 0);
  EXPECT_EQ(std::string(ploterror()), "/nonexistent/plot.hpgl: No such file or directory");
  EXPECT_EQ(plotfile("/tmp", 0), 0);
  EXPECT_EQ(std::string(ploterror()), "/tmp: Is a directory");
  EXPECT_EQ(plotfile(nullptr, 0), 0);
  EXPECT_EQ(std::string(ploterror()), "(null): no file name");
  EXPECT_EQ(plotfile(good.c_str(), 0), 1);
  EXPECT_EQ(std::string(ploterror()), "");
  vexit();
  for (const std::string &p : {good, bad, later, out}) std::remove(p.c_str());
}

class DrawingWithoutADevice : public FatalTest {};

TEST_P(DrawingWithoutADevice, IsFatal) { expectfatal(); }

const char *anyfile[] = {"any.hpgl"};
const FatalCase withoutdevice[] = {
    {"plotfile", [] { plotfile(anyfile[0], 0); }, "plotfile: kalto not initialised"},
    {"plotfiles", [] { plotfiles(1, anyfile, 0); }, "plotfiles: kalto not initialised"},
    {"plotfilestopped", stopped([] { plotfile(anyfile[0], 0); }), "plotfile: kalto not initialised"},
};
INSTANTIATE_TEST_SUITE_P(Faults, DrawingWithoutADevice, ::testing::ValuesIn(withoutdevice), fatalcasename);

}  // namespace
