// The DXY reader: what each command gives, and what cannot be read.
#include <string>
#include <vector>

#include "tests/readers/recording.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

// Each case is a DXY file and the events the reader must record for it. Input without a J command
// still starts with "pen 1". In severalpointsandrelative, I5,5 moves from 20,20 to 25,25, and
// R0,10,10,0 then draws to 25,35 and 35,35.
const EventCase commands[] = {
    // What kalto's own DXY driver writes.
    {"ourownstream", "S 3\r\nJ 1\r\nM 0,0\r\nD 1920,0\r\nD 1920,1920\r\nM 100,200\r\nPHi\r\nJ 0\r\n\x1b.)",
     {"pen 1", "move 0 0", "draw 1920 0", "draw 1920 1920", "label 'Hi' 100 200", "pen 0"}},
    {"severalpointsandrelative", "J2\nM10,10\nD20,10,20,20\nI5,5\nR0,10,10,0;H", {"pen 2", "move 10 10", "draw 20 10",
     "draw 20 20", "move 25 25", "draw 25 35", "draw 35 35"}},
    {"largelabelsanddirection", "S5\nQ1\nM0,0\nPab\nR0,0", {"pen 1", "label 'ab' 0 0 large", "move 0 72.75", "draw 0 72.75"}},
    {"circlearc", "C0,0,10,0,90,45", {"pen 1", "move 10 0", "draw 7.071 7.071", "draw 0 10"}},
    {"dashes", "L2\nB40\nM0,0\nD80,0", {"pen 1", "move 0 0", "draw 20 0", "move 40 0", "draw 60 0"}},
    {"unknowncommandsskipped", "H\n^XYZ\nT1,2,3\nD5,5", {"pen 1", "move 0 0", "draw 5 5"}},
};
INSTANTIATE_TEST_SUITE_P(Dxy, ReaderEvents, ::testing::ValuesIn(commands), eventcasename);

TEST(DxySkipping, UnknownCommandsAreCounted) {
  // This is the input of the unknowncommandsskipped case with J300 added; the reader's skip count
  // must come to 3 for it.
  const Reading r = readplot("H\n^XYZ\nT1,2,3\nJ300\nD5,5");
  EXPECT_EQ(r.counts.skipped, 3);
}

// errorbyte counts from 1 at the start of the faulty token: in "D 5,5\nM -,1\n" the '-' is byte 9.
TEST(DxyErrors, NameTheByteAndTheReason) {
  const struct {
    std::string file;
    unsigned long long byte;
    std::string what;
  } cases[] = {
      {"M10,\n", 2, "an x coordinate without its y"},
      {"D 5,5\nM -,1\n", 9, "a number without digits"},
      {"M1,1\n*", 6, "unexpected '*'"},
      {"H\nP" + std::string(70000, 'x') + "\n", 3, "a label longer than 65536 bytes"},
      {"M 2000000000,0", 3, "a number out of range"},
  };
  for (const auto &c : cases) {
    const Reading r = readplot(c.file);
    // Only the first 20 bytes are printed, because one case holds a 70000-byte label.
    EXPECT_EQ(r.errorbyte, c.byte) << c.file.substr(0, 20);
    EXPECT_EQ(r.error, c.what) << c.file.substr(0, 20);
  }
}

}  // namespace
