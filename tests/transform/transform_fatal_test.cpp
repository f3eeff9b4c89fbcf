// The fatal paths of the modelling transforms, projections and viewing. With
// several bad arguments the first test in the operation's order names the
// problem.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// The fixture adds nothing to FatalTest; it gives both case tables below one test to run under
// their own prefixes.
class TransformFatal : public FatalTest {};

// Each case is run through expectfatal, which is given that case's calls and its expected message.
TEST_P(TransformFatal, EndsWithItsMessage) { expectfatal(); }

// No case here starts a device first, so each call must be refused as not initialised before its
// arguments are checked: rotatebadaxis and perspectivebad pass arguments that are refused on their
// own on a started device, yet they still get the not-initialised message.
const FatalCase notstarted[] = {
    {"translate", [] { translate(1, 2, 3); }, "translate: kalto not initialised"},
    {"rotate", [] { rotate(30, 'x'); }, "rotate: kalto not initialised"},
    {"rotatebadaxis", [] { rotate(30, 'w'); }, "rotate: kalto not initialised"},
    {"perspective", [] { perspective(90, 1, 1, 3); }, "perspective: kalto not initialised"},
    {"perspectivebad", [] { perspective(0, 0, 1, 1); }, "perspective: kalto not initialised"},
    {"window", [] { window(-1, 1, -1, 1, 1, 3); }, "window: kalto not initialised"},
    {"ortho", [] { ortho(-1, 1, -1, 1, 1, 3); }, "ortho: kalto not initialised"},
    {"ortho2", [] { ortho2(-1, 1, -1, 1); }, "ortho2: kalto not initialised"},
    {"lookat", [] { lookat(0, 0, 5, 0, 0, 0, 0); }, "lookat: kalto not initialised"},
    {"polarview", [] { polarview(5, 0, 0, 0); }, "polarview: kalto not initialised"},
    {"lookatafterexit",
     started([] {
       // A device was started for this case, but after vexit lookat must again report that nothing
       // is initialised.
       vexit();
       lookat(0, 0, 5, 0, 0, 0, 0);
     }),
     "lookat: kalto not initialised"},
};
INSTANTIATE_TEST_SUITE_P(NotStarted, TransformFatal, ::testing::ValuesIn(notstarted),
                         fatalcasename);

// Unlike the table messages, these three carry the library prefix and end in a newline; several
// lookat cases share each of them.
const char *const SAMEPOINT = "kalto: can't have eyepoint and reference point the same in lookat.\n";
const char *const BADUP = "kalto: invalid up vector in lookat.\n";
const char *const ALONGVIEW = "kalto: up vector and direction of view are the same.\n";

// Every case here starts a device first. The pairs named ...first and ...before show which check
// wins when several arguments are bad: perspective(180, 0, 2, 2) reports the zero aspect, and
// perspective(0, 1, 2, 2) reports the equal planes before the field of view.
const FatalCase misuse[] = {
    {"rotateaxis", started([] { rotate(30, 'w'); }), "rotate: illegal axis of rotation"},
    {"rotateaxisnul", started([] { rotate(30, 0); }), "rotate: illegal axis of rotation"},

    {"perspectiveaspect", started([] { perspective(90, 0, 1, 3); }), "perspective: can't have zero aspect ratio!"},
    {"perspectiveaspectfirst", started([] { perspective(180, 0, 2, 2); }),
     "perspective: can't have zero aspect ratio!"},
    {"perspectiveplanes", started([] { perspective(90, 1, 2, 2); }),
     "perspective: near clipping plane same as far one."},
    {"perspectiveplanesbeforefov", started([] { perspective(0, 1, 2, 2); }),
     "perspective: near clipping plane same as far one."},
    {"perspectivefov0", started([] { perspective(0, 1, 1, 3); }), "perspective: bad field of view passed."},
    {"perspectivefov180", started([] { perspective(180, 1, 1, 3); }), "perspective: bad field of view passed."},

    {"windowleftright", started([] { window(1, 1, -1, 1, 1, 3); }), "window: left clipping plane same as right one."},
    {"windowallbad", started([] { window(1, 1, 2, 2, 3, 3); }), "window: left clipping plane same as right one."},
    {"windowbottomtop", started([] { window(-1, 1, 2, 2, 3, 3); }), "window: bottom clipping plane same as top one."},
    {"windownearfar", started([] { window(-1, 1, -1, 1, 3, 3); }), "window: near clipping plane same as far one."},

    {"ortholeftright", started([] { ortho(1, 1, 2, 2, 3, 3); }), "ortho: left clipping plane same as right one."},
    {"orthobottomtop", started([] { ortho(-1, 1, 2, 2, 3, 3); }), "ortho: bottom clipping plane same as top one."},
    {"orthonearfar", started([] { ortho(-1, 1, -1, 1, 3, 3); }), "ortho: near clipping plane same as far one."},

    {"ortho2leftright", started([] { ortho2(1, 1, 2, 2); }), "ortho2: left clipping plane same as right one."},
    {"ortho2bottomtop", started([] { ortho2(-1, 1, 2, 2); }), "ortho2: bottom clipping plane same as top one."},

    {"lookatsamepoint",
     started([] {
       up(0, 1, 0);
       lookat(1, 2, 3, 1, 2, 3, 0);
     }),
     SAMEPOINT},
    {"lookatsamepointbeforeup",
     started([] {
       // A zero up vector and an eye on the reference point are both bad here; the same-point
       // check comes first.
       up(0, 0, 0);
       lookat(1, 2, 3, 1, 2, 3, 0);
     }),
     SAMEPOINT},
    {"lookatzeroup",
     started([] {
       up(0, 0, 0);
       lookat(0, 0, 5, 0, 0, 0, 0);
     }),
     BADUP},
    {"lookatupalongview",
     started([] {
       // The view from (0,5,0) to the origin runs along -y, which is parallel to the up vector
       // (0,1,0).
       up(0, 1, 0);
       lookat(0, 5, 0, 0, 0, 0, 0);
     }),
     ALONGVIEW},
    {"lookatupagainstview",
     started([] {
       // The view from (1,5,1) to (1,0,1) points exactly along the up vector (0,-2,0). A vector
       // pointing the same way counts as along the view whatever its length, and the twist of 30
       // makes no difference.
       up(0, -2, 0);
       lookat(1, 5, 1, 1, 0, 1, 30);
     }),
     ALONGVIEW},
    // A NaN makes every comparison false, so it cannot slip through as a
    // direction that differs from the line of sight.
    {"lookatnanup",
     started([] {
       up(NAN, 0, 1);
       lookat(0, 0, 5, 0, 0, 0, 0);
     }),
     ALONGVIEW},
};
INSTANTIATE_TEST_SUITE_P(Misuse, TransformFatal, ::testing::ValuesIn(misuse),
                         fatalcasename);

// The matrix after a refused axis, as the process ends.
const Matrix shear = {{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 3, 1, 0}, {4, 5, 6, 1}};
// This is registered with atexit, so it runs only as the dying process exits. It writes its
// verdict after the fatal message, and compares the top matrix with the one loaded before the
// refused rotate.
void reportmatrix() {
  Matrix m;
  std::memcpy(m, matrixtop()->mat, sizeof m);
  std::fputs(std::memcmp(m, shear, sizeof m) == 0 ? "matrix kept\n" : "matrix changed\n", stderr);
}

TEST(RotateFatal, RefusedAxisLeavesTheMatrixAlone) {
  // In the threadsafe style the death test runs in a child process started afresh, so the atexit
  // handler is registered only in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 and this exact stderr mean the message came first, then the handler ran and found
  // shear still on top.
  EXPECT_EXIT(
      {
        voutput("/dev/null");
        vstart("hpgla4");
        loadmatrix(shear);
        std::atexit(reportmatrix);
        rotate(30, 'w');
      },
      ::testing::ExitedWithCode(1), exactstderr("rotate: illegal axis of rotation\nmatrix kept\n"));
}

}  // namespace
