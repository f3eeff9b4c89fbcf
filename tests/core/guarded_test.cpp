// Guarded calls: a fatal error comes back as -1 with the library's exact
// message and nothing shown, the device is stopped as on the fatal path, and
// the library is left stopped and usable, however deep the error struck.
#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "core/guarded.h"
#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

float square[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};

// A drawing through the twins that touches both stacks, text and a polygon;
// every call must succeed.
void drawsample() {
  EXPECT_EQ(trycolor(2), 0);
  EXPECT_EQ(trypushmatrix(), 0);
  EXPECT_EQ(trytranslate(0.1, 0.2, 0), 0);
  EXPECT_EQ(trypushviewport(), 0);
  EXPECT_EQ(tryviewport(-0.5, 0.5, -0.5, 0.5), 0);
  EXPECT_EQ(trymove2(-1, -1), 0);
  EXPECT_EQ(trydraw2(1, 1), 0);
  EXPECT_EQ(trypoly(4, square), 0);
  EXPECT_EQ(trymove2(-0.8, 0.8), 0);
  EXPECT_EQ(trydrawstr("kalto"), 0);
  EXPECT_EQ(trypopviewport(), 0);
  EXPECT_EQ(trypopmatrix(), 0);
}

// The sample drawn on a fresh start of device into a file: its bytes.
std::string samplebytes(const char *device) {
  const std::string path = temppath("guarded");
  EXPECT_EQ(tryvoutput(path.c_str()), 0);
  EXPECT_EQ(tryvstart(device), 0);
  drawsample();
  EXPECT_EQ(tryvexit(), 0);
  const std::string bytes = readfile(path);
  std::remove(path.c_str());
  return bytes;
}

// What the sample writes on a plotter in a library that never failed.
const std::string &reference() {
  static const std::string bytes = samplebytes("hpgla4");
  return bytes;
}

void expectstoppedandusable() {
  EXPECT_FALSE(started());
  ASSERT_NE(matrixtop(), nullptr);
  EXPECT_EQ(matrixtop()->below, nullptr);
  EXPECT_EQ(viewporttop()->below, nullptr);
  EXPECT_EQ(switches().inpolymode, 0);
  EXPECT_EQ(outputstream(), stdout);
  EXPECT_EQ(samplebytes("hpgla4"), reference());
}

struct GuardedCase {
  const char *name;
  std::function<void()> before;  // plain calls that set the scene
  std::function<int()> call;     // the twin that fails
  std::string message;
};

std::ostream &operator<<(std::ostream &os, const GuardedCase &c) { return os << c.name; }

// The A4 plotter started into nowhere.
void startplotter() {
  voutput("/dev/null");
  vstart("hpgla4");
}

float many[129][3];
int key = 7;

const GuardedCase cases[] = {
    {"NotStarted", [] {}, [] { return trymove(0, 0, 0); }, "move: kalto not initialised"},
    {"ResultLeftAlone", [] {}, [] { return trygetkey(&key); }, "getkey: kalto not initialised\n"},
    {"UnknownDevice", [] {}, [] { return tryvstart("laser"); }, "kalto: laser is an invalid device type\n"},
    {"UnknownDeviceAfterVoutput", [] { voutput("/dev/null"); }, [] { return tryvstart("laser"); },
     "kalto: laser is an invalid device type\n"},
    {"UnknownDeviceInVnewdev",
     [] {
       startplotter();
       pushmatrix();
     },
     [] { return tryvnewdev("laser"); }, "kalto: laser is an invalid device type\n"},
    {"MatrixStackEmptyWithViewportsPushed",
     [] {
       startplotter();
       pushviewport();
       pushviewport();
     },
     [] { return trypopmatrix(); }, "popmatrix: matrix stack empty"},
    {"ViewportStackEmpty", startplotter, [] { return trypopviewport(); }, "popviewport: viewport stack underflow"},
    {"TooManyVertices", startplotter, [] { return trypoly(129, many); },
     "dopoly: can't hatch or fill a polygon with more than 128 vertices"},
    // drawstr writes through draw, whose output meets a full disk once the
    // sink's buffer is handed on.
    {"InANestedCall",
     [] {
       voutput("/dev/full");
       vstart("hpgla4");
       textsize(0.0005, 0.0005);
       move2(-0.9, 0);
     },
     [] { return trydrawstr(std::string(3000, 'H').c_str()); }, "kalto: error writing output: No space left on device"},
    {"Projection", startplotter, [] { return tryperspective(0, 1, 1, 10); }, "perspective: bad field of view passed."},
    {"HardwareFontBoxtext",
     [] {
       startplotter();
       font("small");
     },
     [] { return tryboxtext(0, 0, 1, 1, "x"); }, "boxtext: need a hershey vector font loaded"},
    {"UnopenableOutput", [] {}, [] { return tryvoutput("/nonexistent/kalto/out"); },
     "voutput: couldn't open /nonexistent/kalto/out"},
    {"WriteError",
     [] {
       voutput("/dev/full");
       vstart("hpgla4");
       draw2(1, 1);
     },
     [] { return tryvexit(); }, "kalto: error writing output: No space left on device"},
    // An exception that is not the library's own must not reach a C caller.
    {"ForeignException",
     [] {
       startplotter();
       driver().Ddraw = [](int, int) -> int { throw std::bad_alloc(); };
     },
     [] { return trydraw2(1, 1); }, "kalto: out of memory"},
};

class Guarded : public ::testing::TestWithParam<GuardedCase> {};

TEST_P(Guarded, ReturnsTheMessageAndLeavesTheLibraryUsable) {
  reference();  // made before any failure
  const GuardedCase &c = GetParam();
  c.before();
  ::testing::internal::CaptureStderr();
  const int status = c.call();
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, -1);
  EXPECT_EQ(getfatalerror(), c.message);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(key, 7);
  expectstoppedandusable();
  // A call that succeeds forgets the message.
  EXPECT_STREQ(getfatalerror(), "");
}

INSTANTIATE_TEST_SUITE_P(Fatal, Guarded, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<GuardedCase> &info) { return info.param.name; });

// On every device family the fatal path writes what a clean stop writes: a
// plotter's closing commands, a completed picture.
class GuardedDevice : public ::testing::TestWithParam<const char *> {};

TEST_P(GuardedDevice, FatalErrorCompletesTheOutput) {
  const std::string clean = samplebytes(GetParam());
  ASSERT_FALSE(clean.empty());
  const std::string path = temppath("guarded-device");
  voutput(path.c_str());
  vstart(GetParam());
  drawsample();
  EXPECT_EQ(trypopmatrix(), -1);
  EXPECT_STREQ(getfatalerror(), "popmatrix: matrix stack empty");
  EXPECT_EQ(readfile(path), clean);
  std::remove(path.c_str());
  expectstoppedandusable();
}

#if defined(PNGABSENT) && PNGABSENT
constexpr const char *families[] = {"hpgla4", "dxy", "svg", "ps"};
#else
constexpr const char *families[] = {"hpgla4", "dxy", "svg", "ps", "png"};
#endif
INSTANTIATE_TEST_SUITE_P(Families, GuardedDevice, ::testing::ValuesIn(families));

TEST(GuardedQuery, WritesItsResultOnlyOnSuccess) {
  startplotter();
  float aspect = -1;
  EXPECT_EQ(trygetaspectratio(&aspect), 0);
  EXPECT_EQ(aspect, getaspectratio());
  char buf[16];
  char *named = nullptr;
  EXPECT_EQ(trygetdevicename(buf, &named), 0);
  EXPECT_EQ(named, buf);
  EXPECT_STREQ(buf, "hpgl");
  EXPECT_EQ(trygetkey(nullptr), 0);  // a null result is allowed
  float width = -1;
  EXPECT_EQ(trystrlength("", &width), 0);
  EXPECT_EQ(width, 0);
  vexit();
}

// The table's declarations, in its order, as bindings read them: one for
// each entry.
#define COUNT_CALL0(name) +1
#define COUNT_CALL(name, params, args) +1
#define COUNT_QUERY0(type, name) +1
#define COUNT_QUERY(type, name, params, args) +1
constexpr int ENTRIES = 0 KALTO_CALLS(COUNT_CALL0, COUNT_CALL, COUNT_QUERY0, COUNT_QUERY);

TEST(GuardedTable, GivesEachDeclarationInOrder) {
  EXPECT_STREQ(getcalldeclaration(0), "void vstart(const char *name)");
  EXPECT_STREQ(getcalldeclaration(2), "void vexit(void)");
  EXPECT_STREQ(getcalldeclaration(3), "char * getdevicename(char *buf)");
  int n = 0;
  while (getcalldeclaration(n) != nullptr) n++;
  EXPECT_EQ(n, ENTRIES);
  EXPECT_EQ(getcalldeclaration(-1), nullptr);
  EXPECT_EQ(getcalldeclaration(1 << 30), nullptr);
}

// A twin inside a guarded call is an ordinary call of the outer one: its
// error travels out to the outermost guard, which stops the library once.
TEST(GuardedNesting, AnInnerTwinsErrorEndsTheOuterCall) {
  bool after = false;
  const int status = kalto::guarded([&] {
    startplotter();
    trypopmatrix();
    after = true;
  });
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(after);
  EXPECT_STREQ(getfatalerror(), "popmatrix: matrix stack empty");
  expectstoppedandusable();
}

// Outside guarded calls nothing changed: an error still ends the process.
TEST(GuardedOutside, AFatalErrorStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        trymove(0, 0, 0);
        move(0, 0, 0);
      },
      ::testing::ExitedWithCode(1), exactstderr("move: kalto not initialised"));
}

}  // namespace
