// Every fatal path ends the process with status 1 and its exact message.
#include <functional>

#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// Each FatalCase row holds a name, a body and the exact message it must end with; expectfatal runs
// the current row's body.
class Fatal : public FatalTest {};

TEST_P(Fatal, EndsWithItsMessage) { expectfatal(); }

// Shared arguments for the calls below. Every such call must end the process, so their values play
// no part.
float f;
// The matrix passed to loadmatrix, multmatrix and getmatrix, which must fail before any of them
// uses it.
Matrix m;

// Calls made before vstart, or after vexit through stopped. Each must name itself in the message.
// Some expected messages end in a newline and others do not, and the match is exact.
const FatalCase notstarted[] = {
    {"vnewdev", [] { vnewdev("dxy"); }, "vnewdev: kalto not initialised\n"},
    {"vexit", [] { vexit(); }, "vexit: kalto not initialised"},
    {"getkey", [] { getkey(); }, "getkey: kalto not initialised\n"},
    {"checkkey", [] { checkkey(); }, "checkkey: kalto not initialised\n"},
    {"locator", [] { locator(&f, &f); }, "locator: kalto not initialised"},
    {"slocator", [] { slocator(&f, &f); }, "slocator: kalto not initialised"},
    {"clear", [] { clear(); }, "clear: kalto not initialised"},
    {"color", [] { color(1); }, "color: kalto not initialised"},
    {"mapcolor", [] { mapcolor(1, 2, 3, 4); }, "mapcolor: kalto not initialised"},
    {"getdepth", [] { getdepth(); }, "getdepth: kalto not initialised\n"},
    {"vflush", [] { vflush(); }, "vflush: kalt not initialised"},
    {"loadmatrix", [] { loadmatrix(m); }, "loadmatrix: kalto not initialised"},
    {"multmatrix", [] { multmatrix(m); }, "loadmatrix: kalto not initialised"},
    {"multmatrixstopped", stopped([] { multmatrix(m); }), "loadmatrix: kalto not initialised"},
    {"pushmatrix", [] { pushmatrix(); }, "pushmatrix: kalto not initialised"},
    {"popmatrix", [] { popmatrix(); }, "popmatrix: kalto not initialised"},
    {"getmatrix", [] { getmatrix(m); }, "getmatrix: kalto not initialised"},
    {"viewport", [] { viewport(-1, 1, -1, 1); }, "viewport: kalto not initialised"},
    {"pushviewport", [] { pushviewport(); }, "pushviewport: kalto not initialised"},
    {"popviewport", [] { popviewport(); }, "popviewport: kalto not initialised"},
    {"getviewport", [] { getviewport(&f, &f, &f, &f); }, "getviewport: kalto not initialised"},
    {"move", [] { move(0, 0, 0); }, "move: kalto not initialised"},
    {"move2", [] { move2(0, 0); }, "move2: kalto not initialised"},
    {"rmove", [] { rmove(0, 0, 0); }, "rmove: kalto not initialised"},
    {"rmove2", [] { rmove2(0, 0); }, "rmove2: kalto not initialised"},
    {"smove2", [] { smove2(0, 0); }, "smove2: kalto not initialised"},
    {"rsmove2", [] { rsmove2(0, 0); }, "rsmove2: kalto not initialised"},
    {"draw", [] { draw(0, 0, 0); }, "draw: kalto not initialised"},
    {"draw2", [] { draw2(0, 0); }, "draw2: kalto not initialised"},
    {"rdraw", [] { rdraw(0, 0, 0); }, "rdraw: kalto not initialised"},
    {"rdraw2", [] { rdraw2(0, 0); }, "rdraw2: kalto not initialised"},
    {"sdraw2", [] { sdraw2(0, 0); }, "sdraw2: kalto not initialised"},
    {"rsdraw2", [] { rsdraw2(0, 0); }, "rsdraw2: kalto not initialised"},
    {"drawafterexit", stopped([] { draw(1, 1, 1); }), "draw: kalto not initialised"},
};
// One test per row, named by fatalcasename from the row.
INSTANTIATE_TEST_SUITE_P(NotStarted, Fatal, ::testing::ValuesIn(notstarted),
                         fatalcasename);

const FatalCase misuse[] = {
    {"unknowndevice", [] { vstart("laser"); }, "kalto: laser is an invalid device type\n"},
    {"uppercasedevice", [] { vstart("HPGL"); }, "kalto: HPGL is an invalid device type\n"},
    {"longdevicename",
     [] { vstart("x234567890123456789012345678901234567890123456789012345678901234567890"); },
     "kalto: x2345678901234567890123456789012345678901234567890123456789012345 is an invalid device type\n"},
    {"novdevice",
     [] {
       // The plotter tests set VDEVICE. Clearing it here makes sure the null name finds nothing to
       // fall back on.
       unsetenv("VDEVICE");
       // A null name makes vstart read VDEVICE instead.
       vstart(nullptr);
     },
     "kalto: expected the enviroment variable VDEVICE to be set to the desired device.\n"},
    {"voutput", [] { voutput("/nonexistent-dir/plot.hpgl"); },
     "voutput: couldn't open /nonexistent-dir/plot.hpgl"},
    {"popmatrixempty", started([] { popmatrix(); }), "popmatrix: matrix stack empty"},
    {"popviewportempty", started([] { popviewport(); }), "popviewport: viewport stack underflow"},
    {"viewportx", started([] { viewport(0.5, 0.5, -1, 1); }), "viewport: xleft( 0.50) >= xright( 0.50)"},
    {"viewporty", started([] { viewport(-1, 1, 2, -12.345); }), "viewport: ybottom( 2.00) >= ytop(-12.35)"},
    {"viewportxfirst", started([] { viewport(1, 0, 1, 0); }), "viewport: xleft( 1.00) >= xright( 0.00)"},
    {"viewportwidest", started([] { viewport(3e38, 1e38, -1, 1); }),
     "viewport: xleft(300000000549775575777803994281145270272.00) >= "
     "xright(99999996802856924650656260769173209088.00)"},
    {"prefpositionx", [] { prefposition(-1, 5); }, "prefposition: bad x value"},
    {"prefpositionboth", [] { prefposition(-1, -1); }, "prefposition: bad x value"},
    {"prefpositiony", [] { prefposition(0, -2); }, "prefposition: bad y value"},
    {"prefsizex", [] { prefsize(-1, 5); }, "prefsize: bad x value"},
    {"prefsizey", [] { prefsize(10, -5); }, "prefsize: bad y value"},
    {"prefsizebeyond16bits", [] { prefsize(40000, 5); }, "prefsize: bad x value"},
};
// One test per misuse row, named like the rows above.
INSTANTIATE_TEST_SUITE_P(Misuse, Fatal, ::testing::ValuesIn(misuse),
                         fatalcasename);

// A fatal error stops the device: the plotter's stream is finished and
// flushed, so nothing drawn before the error is lost.
// These fork at the fatal call, so parent and child share the file name.
TEST(FatalStream, ErrorAfterDrawingStillEndsTheStream) {
  // With the fast style, only the forked child runs the statement. The parent can check nothing
  // but the file the child left behind.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Both processes build this path before the fork, so they agree on it.
  const std::string path = temppath("fatal");
  EXPECT_EXIT(
      {
        voutput(path.c_str());
        vstart("hpgla4");
        move2(-1, -1);
        draw2(0, 0);
        popmatrix();
      },
      ::testing::ExitedWithCode(1), exactstderr("popmatrix: matrix stack empty"));
  // On hpgla4 the surface is 7320 units, so world -1 maps to 0 and world 0 maps to 3660 (7320 /
  // 2). The closing SP 0; and escape sequence show the stop a clean vexit would write.
  EXPECT_EQ(readfile(path), hpglstart(7721, 7320) + crlf("PU 0 0;\nPD 3660 3660;\nSP 0;\n") + "\x1b.)");
  // Cleans up the file written by the child.
  std::remove(path.c_str());
}

// Output still buffered when a program ends without vexit is not lost.
TEST(FatalStream, ProgramEndingWithoutVexitKeepsItsOutput) {
  // The child runs the body and exits on its own; the parent reads the output afterwards.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string path = temppath("noexit");
  // Ends with std::exit(0), so vexit never runs and stderr must stay empty.
  EXPECT_EXIT(
      {
        voutput(path.c_str());
        vstart("dxy");
        move2(-1, -1);
        draw2(1, 1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // On dxy, world (-1, -1) maps to 0,0 and (1, 1) to 1920,1920. The expected bytes hold only the
  // two drawn commands in CR LF form, with no closing sequence.
  EXPECT_EQ(readfile(path), crlf("M 0,0\nD 1920,1920\n"));
  // Cleans up the file the child wrote.
  std::remove(path.c_str());
}

}  // namespace
