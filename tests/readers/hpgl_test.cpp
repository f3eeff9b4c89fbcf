// The HP-GL and HP-GL/2 reader on small files: the events each command
// gives, and the byte and reason of what cannot be read.
#include <string>
#include <vector>

#include "tests/readers/recording.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// PE's numbers: sign in the lowest bit, base-64 digits least significant
// first (63.. go on, 191.. end), or base-32 after '7' (63.. go on, 95.. end).
std::string pe(long n, bool sevenbit = false) {
  // The sign goes into the lowest bit: 10 becomes 20 and -20 becomes 41.
  unsigned long v = 2 * static_cast<unsigned long>(n < 0 ? -n : n) + (n < 0 ? 1 : 0);
  const unsigned base = sevenbit ? 32 : 64, last = sevenbit ? 95 : 191;
  std::string s;
  // Every digit but the most significant becomes a byte 63 + digit; for pe(300), v is 600, so it
  // writes 63 + 24 and goes on with 9.
  for (; v >= base; v /= base) s += static_cast<char>(63 + v % base);
  // The last digit is marked by its own range: pe(300) ends with 191 + 9, pe(10) is the one byte
  // 211, and pe(1000, true) gives 79, 93 and 96.
  return s + static_cast<char>(last + v);
}

// Each case is an HP-GL file and the events the ReaderEvents suite expects from it. In
// encodedrelative, the first pair after '<' moves from 100,100 to 110,80, and the later pairs draw
// to 410,80 and then -4590,87. In scaledanisotropic, SC maps 0..10 onto IP's 0..1000 by 0..500, so
// the user point 5,5 becomes 500,250. With the isotropic flag the two axes share a factor of 50
// and the result is centred, so 0,0 lands at 250,0.
const EventCase commands[] = {
    {"ourownstream",
     "\x1b.(;\x1b.I81;;17;\x1b.N;19:IN;IP 0,0,7721,7721;SC 0,7320,0,7320;PU 100 200;\r\nPD 7320 200;\r\nSP 2;\r\n",
     {"pen 1", "move 105.478 210.956", "draw 7721 210.956", "pen 2"}},
    {"separatorsandnosemicolons", "pu0,0pd10 20,30,40 ; PA 50,60pu70 80",
     {"pen 1", "move 0 0", "draw 10 20", "draw 30 40", "draw 50 60"}},
    {"relativeandabsolute", "SP1PU10,10;PR;PD5,0,0,5;PA0,0;",
     {"pen 1", "move 10 10", "draw 15 10", "draw 15 15", "draw 0 0"}},
    {"adotwherethepenwentdownandup", "SP3;PA40,50;PD;PU;PD;PA60,50;",
     {"pen 3", "move 40 50", "draw 40 50", "draw 60 50"}},
    {"adotbeforeanypen", "PD;PU;", {"pen 1", "move 0 0", "draw 0 0"}},
    {"pennumberszeroandnone", "SP;PD0,10;SP0;PA0,20;", {"pen 0", "move 0 0", "draw 0 10", "pen 0", "draw 0 20"}},
    {"encodedrelative",
     "SP1;PA100,100;PE<" + pe(10) + pe(-20) + pe(300) + pe(0) + pe(-5000) + pe(7) + ";",
     {"pen 1", "move 110 80", "draw 410 80", "draw -4590 87"}},
    {"encodedabsolutepenandfractions",
     "PE:" + pe(4) + "<=" + pe(8) + pe(4) + ">" + pe(2) + pe(4) + pe(-8) + ";",
     {"pen 4", "move 8 4", "draw 9 2"}},
    {"encodedsevenbit", "PE7<=" + pe(1000, true) + pe(-1000, true) + pe(-33, true) + pe(33, true) + ";",
     {"pen 1", "move 1000 -1000", "draw 967 -967"}},
    {"scaledanisotropic", "IP0,0,1000,500;SC0,10,0,10;SP1;PU5,5;PD10,10;PR-1,0;",
     {"pen 1", "move 500 250", "draw 1000 500", "draw 900 500"}},
    {"scaledisotropic", "IP0,0,1000,500;SC0,10,0,10,1;PU0,0;PD10,10;",
     {"pen 1", "move 250 0", "draw 750 500"}},
    {"scaledbyfactors", "IP100,100;SC0,2,0,3,2;PU1,1;PD2,2;", {"pen 1", "move 102 103", "draw 104 106"}},
    {"scalingoff", "IP0,0,1000,500;SC0,10,0,10;SC;PU5,5;PD10,10;", {"pen 1", "move 5 5", "draw 10 10"}},
    {"inputwindowclips", "IW0,0,100,100;PU-50,50;PD150,50;PU200,200;PD300,300;",
     {"pen 1", "move 0 50", "draw 100 50"}},
    {"rotated", "RO90;PU0,0;PD100,0;", {"pen 1", "move 11880 0", "draw 11880 100"}},
    {"circle", "PA100,100;CI10,90;",
     {"pen 1", "move 110 100", "draw 100 110", "draw 90 100", "draw 100 90", "draw 110 100"}},
    {"arcabsolute", "PA10,0;PD;AA0,0,90,45;",
     {"pen 1", "move 10 0", "draw 7.071 7.071", "draw 0 10"}},
    {"arcrelativepenup", "PA10,0;AR-10,0,-90,90;PD0,-20;", {"pen 1", "move 0 -10", "draw 0 -20"}},
    {"edgeandfillrectangles", "SP1;PA10,10;EA20,30;RR5,-5;PD0,0;",
     {"pen 1", "move 10 10", "draw 20 10", "draw 20 30", "draw 10 30", "draw 10 10",
      "area evenodd 10,10 15,10 15,5 10,5", "move 10 10", "draw 0 0"}},
    {"polygonmodefilledandedged", "PA0,0;PM0;PD100,0,100,100;PM1;PU20,20;PD40,20,40,40;PM2;FP;EP;FP1;",
     {"pen 1", "area evenodd 0,0 100,0 100,100 | 20,20 40,20 40,40", "move 0 0", "draw 100 0", "draw 100 100",
      "draw 0 0", "move 20 20", "draw 40 20", "draw 40 40", "draw 20 20",
      "area nonzero 0,0 100,0 100,100 | 20,20 40,20 40,40"}},
    {"hatchedandcrosshatched", "FT3,10,30;PA0,0;RA10,10;FT4;RA-5,-5;",
     {"pen 1", "area evenodd 0,0 10,0 10,10 0,10 hatch 30 10", "area evenodd 0,0 -5,0 -5,-5 0,-5 crosshatch 30 10"}},
    {"dashes", "LT2,4,1;PA0,0;PD400,0;", {"pen 1", "move 0 0", "draw 80 0", "move 160 0", "draw 240 0", "move 320 0", "draw 400 0"}},
    {"dashesgoonacrosscorners", "LT2,4,1;PA0,0;PD100,0,100,100;",
     {"pen 1", "move 0 0", "draw 80 0", "move 100 60", "draw 100 100"}},
    {"adaptivedashesfiteveryline", "LT-2,4,1;PA0,0;PD200,0;", {"pen 1", "move 0 0", "draw 100 0"}},
    {"dotsattheirplaces", "LT1,4,1;PA0,0;PD400,0;", {"pen 1", "move 0 0", "draw 0 0", "move 160 0", "draw 160 0", "move 320 0", "draw 320 0"}},
    {"labels", "SP1;PA100,200;LBHi\x03PD;PU;",
     {"pen 1", "label 'Hi' 100 200", "move 367.3 200", "draw 367.3 200"}},
    {"labelterminatorandsizes", "DT*,1;SI0.5,0.8;PA0,0;LBBig*SR;LBsmall*DT;LBend\x03",
     {"pen 1", "label 'Big' 0 0 large", "label 'small' 900 0", "label 'end' 1568.25 0"}},
    {"labellinesanddirection", "SI0.1,0.1;DI0,1;PA1000,1000;LBab\r\ncd\x03",
     {"pen 1", "label 'ab' 1000 1000", "label 'cd' 1080 1000"}},
    {"labelorigincentred", "SI0.1,0.2;LO5;PA1000,1000;LBabcd\x03", {"pen 1", "label 'abcd' 890 960"}},
    {"pencolours", "PC2,255,128,0;SP2;PD0,0;", {"color 2 255 128 0", "pen 2", "move 0 0", "draw 0 0"}},
    {"pages", "PD0,0,10,0;PG;PU;PD0,10;PG1;", {"pen 1", "move 0 0", "draw 0 0", "draw 10 0", "page", "move 10 0", "draw 0 10", "page"}},
    {"initialisingresets", "SC0,1,0,1;IP0,0,100,100;IN;PU10,10;PD20,20;", {"pen 1", "move 10 10", "draw 20 20"}},
};
// Runs the shared ReaderEvents test over the table above, naming each instance by eventcasename.
INSTANTIATE_TEST_SUITE_P(Hpgl, ReaderEvents, ::testing::ValuesIn(commands), eventcasename);

// The first command tells the format: two letters are HP-GL, one DXY.
TEST(PlotFormat, IsToldByTheFirstCommand) {
  // An empty file counts as HP-GL, and separators before the first command are passed over. An
  // escape sequence does not decide the format. A lone H is DXY, and "Pab" is HP-GL because its P
  // is followed by a second letter.
  const struct {
    std::string file;
    const char *format;
  } cases[] = {{"\x1b.(;\x1b.I81;;17;IN;", "HP-GL"}, {"pa0,0", "HP-GL"}, {"", "HP-GL"},   {";;\r\nM 0,0", "DXY"},
               {"\x1b.(J 1", "DXY"},               {"H", "DXY"},    {"Pab", "HP-GL"}};
  for (const auto &c : cases) EXPECT_EQ(readplot(c.file).format, c.format) << c.file;
}

TEST(HpglSkipping, EscapeSequencesAndUnknownCommandsAreCountedAndDoNotDisturbTheDrawing) {
  // The literal is split before "E" so that the E is not read as another hex digit of \x1b; the
  // three escape sequences in this input are what counts.escapes sees.
  const Reading r = readplot("\x1b%-1B\x1b.I81;;17:\x1b" "E" "VS10;ZZ1,2,3;FS2;XY\"a;b\";BP1,\"name\";PA0,0;PD1,1;");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.counts.escapes, 3);
  EXPECT_EQ(r.counts.skipped, 2);  // ZZ and XY; VS, FS and BP are known
  EXPECT_EQ(r.events, (std::vector<std::string>{"pen 1", "move 0 0", "draw 1 1"}));
}

TEST(HpglSkipping, ParametersACommandCannotTakeAreCounted) {
  // Unusable parameters are counted in skipped without ending the read: the count comes to 4
  // before PA1,2,3, whose odd number of coordinates still stops the read with an error.
  const Reading r = readplot("SC0,0,0,1;SP999;RO45;LT12;PA1,2,3;");
  EXPECT_EQ(r.counts.skipped, 4);
  EXPECT_EQ(r.error, "an x coordinate without its y");
}

// Holds one faulty file, its test name, the 1-based byte where the reader stops and the reason it
// gives.
struct ErrorCase {
  const char *name;
  std::string file;
  unsigned long long byte;
  std::string what;
};
// Lets gtest print a failing case by its name rather than its bytes.
std::ostream &operator<<(std::ostream &os, const ErrorCase &c) { return os << c.name; }

class HpglErrors : public ::testing::TestWithParam<ErrorCase> {};

// Makes the same check as DxyErrors, with one file per test instance.
TEST_P(HpglErrors, NameTheByteAndTheReason) {
  const Reading r = readplot(GetParam().file);
  EXPECT_EQ(r.errorbyte, GetParam().byte);
  EXPECT_EQ(r.error, GetParam().what);
}

// Gives each instance its case name as the test name suffix.
std::string errorname(const ::testing::TestParamInfo<ErrorCase> &info) { return info.param.name; }

// errorbyte points at the first byte of the faulty token: in "PA10,-;" the '-' is byte 6. Some
// reasons come from how the stream splits. In "PA inf,0;" the "in" is read as the IN command,
// which leaves "f" as a one-letter command at byte 6. In pexwithouty, the ':' at byte 5 stands
// where a y was due. PA rejects 1073741825, one more than IP accepts in scaledbeyondtherange.
const ErrorCase errors[] = {
    {"signwithoutdigits", "PA10,-;", 6, "a number without digits"},
    {"pointwithoutdigits", "PA.,1;", 3, "a number without digits"},
    {"numberbeyondrange", "PA1073741825,0;", 3, "a number out of range"},
    {"numberofahundreddigits", "PA" + std::string(100, '9') + ",0;", 3, "a number out of range"},
    {"infinitytext", "PA inf,0;", 6, "a command name of one letter"},
    {"xwithouty", "PD10,20,30;", 9, "an x coordinate without its y"},
    {"scaledbeyondtherange", "IP0,0,1073741824,1073741824;SC0,0.000001,0,1;PA1000,0;", 48, "a coordinate out of range"},
    {"oneletter", "SP1;P1;", 5, "a command name of one letter"},
    {"junkwhereacommandgoes", "SP1;\x80\x81", 5, "0x80 where a command was expected"},
    {"junkafterparameters", "PA1,2*", 6, "unexpected '*'"},
    {"unterminatedlabel", "SP1;LBtext", 5, "a label without its terminator"},
    {"labelpastthelimit", "LB" + std::string(70000, 'a') + "\x03", 1, "a label longer than 65536 bytes"},
    {"badpecharacter", "PE" + pe(1) + "!" + ";", 4, "a character PE cannot hold: '!'"},
    {"pecutshort", "PE" + pe(100000).substr(0, 2), 3, "a number cut short in PE"},
    {"pexwithouty", "PE<" + pe(5) + ":" + pe(1) + ";", 5, "an x coordinate without its y in PE"},
    {"pehugenumber", "PE" + std::string(12, '\x7e') + "\xfe;", 3, "a number out of range in PE"},
    {"peeightbitbyteinsevenbitmode", "PE7\xc0\xc0;", 4, "a character PE cannot hold: 0xc0"},
};
INSTANTIATE_TEST_SUITE_P(Faults, HpglErrors, ::testing::ValuesIn(errors), errorname);

TEST(HpglErrors, EventsBeforeTheFaultAreHandedOn) {
  // PA5, lacks its y; the pen, move and draw read before it must still reach the events.
  const Reading r = readplot("PA0,0;PD10,0;PA5,");
  EXPECT_EQ(r.events, (std::vector<std::string>{"pen 1", "move 0 0", "draw 10 0"}));
  EXPECT_EQ(r.error, "an x coordinate without its y");
}

}  // namespace
