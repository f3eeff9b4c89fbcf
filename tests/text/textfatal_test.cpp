// The text operations' fatal paths, each with its own spelling, and what the
// operations that need no device do before the first vstart.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/support/fatal.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixturefont.h"

using namespace kaltotest;

namespace {

class TextFatal : public FatalTest {};

TEST_P(TextFatal, EndsWithItsMessage) { expectfatal(); }

float f;

// Started with no Hershey font in memory (the start-up font is not found, so
// the hardware font is current), then the attributes claim a Hershey font.
std::function<void()> withoutfont(std::function<void()> call) {
  return [call] {
    setenv("VFONTLIB", "/nonexistent-kalto-fonts", 1);
    voutput("/dev/null");
    vstart("hpgla4");
    attributes().softfont = 1;
    call();
  };
}

int nofont(const char *) { return 0; }

const FatalCase notstarted[] = {
    {"font", [] { font("small"); }, "font: kalto not initialised"},
    {"textsize", [] { textsize(1, 1); }, "textsize: kalto not initialised"},
    {"textang", [] { textang(1); }, "textang: kalto not initialised"},
    {"getcharsize", [] { getcharsize('a', &f, &f); }, "getcharsize: kalto not initialised"},
    {"getfontwidth", [] { getfontwidth(); }, "getfontwidth: kalto not initialised"},
    {"getfontheight", [] { getfontheight(); }, "getfontheight: kalto not initialized"},
    {"getfontdims", [] { getfontdims(&f, &f); }, "getfontwidth: kalto not initialised"},
    {"strlength", [] { strlength("a"); }, "strlength: kalto not initialised"},
    {"drawchar", [] { drawchar('a'); }, "drawchar: kalto not initialised"},
    {"drawcharafterexit", started([] { vexit(); drawchar('a'); }), "drawchar: kalto not initialised"},
    {"drawhstr", [] { drawhstr("a"); }, "drawhstr: not initialized"},
    {"drawstr", [] { drawstr("a"); }, "drawstr: kalto not initialized"},
    {"boxtext", [] { boxtext(0, 0, 1, 1, "a"); }, "boxtext: kalto not initialised"},
    {"boxfit", [] { boxfit(1, 1, 1); }, "boxfit: kalto not initialised"},
};
INSTANTIATE_TEST_SUITE_P(NotStarted, TextFatal, ::testing::ValuesIn(notstarted),
                         fatalcasename);

const FatalCase misuse[] = {
    {"unknownfont", started([] { font("alpha.f"); }), "font: unable to open fontfile alpha.f"},
    {"truncatedfont",
     started([] {
       const std::string dir = temppath("fatalfonts");
       std::filesystem::create_directory(dir);
       writefile(dir + "/trunc6", fontbytes(plusfont()).substr(0, 6));
       setenv("VFONTLIB", dir.c_str(), 1);
       font("trunc6");
     }),
     "font: unable to open fontfile trunc6"},
    {"nolargefont",
     started([] {
       driver().Dfont = nofont;
       font("large");
     }),
     "font: unable to open large font"},
    {"nosmallfont",
     started([] {
       driver().Dfont = nofont;
       font("small");
     }),
     "font: unable to open small font"},
    {"boxtexthardware", started([] {
       font("small");
       boxtext(0, 0, 1, 1, "a");
     }),
     "boxtext: need a hershey vector font loaded"},
    {"boxfithardware", started([] {
       font("large");
       boxfit(1, 1, 1);
     }),
     "boxfit: cannot rescale hardware font"},
    {"textsizenofont", withoutfont([] { textsize(1, 1); }), "textsize: no font loaded"},
    {"getcharsizenofont", withoutfont([] { getcharsize('a', &f, &f); }), "getcharsize: no software font loaded"},
    {"getfontwidthnofont", withoutfont([] { getfontwidth(); }), "getfontwidth: No font loaded"},
    {"getfontheightnofont", withoutfont([] { getfontheight(); }), "getfontheight: No font loaded"},
    {"drawcharnofont", withoutfont([] { drawchar('a'); }), "drawchar: no font loaded"},
};
INSTANTIATE_TEST_SUITE_P(Misuse, TextFatal, ::testing::ValuesIn(misuse),
                         fatalcasename);

// Before the first vstart there is no attribute node. The operations that
// need no device still answer without touching one: no font is current
// (128 characters), the switches have nothing to set (vstart resets them),
// and a font file loads into memory.
TEST(TextBeforeStart, OperationsWithoutADeviceTouchNoAttributes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string path = temppath("early");
        writefile(path, fontbytes(plusfont()));
        textcentering(1);
        textfixedwidth(1);
        const bool ok = fontcharcount() == 128 && loadfontfile(path.c_str()) == 1 && fontcharcount() == 128;
        std::remove(path.c_str());
        std::exit(ok ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
