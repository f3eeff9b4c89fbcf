// The font specimen on "hpgla4", read back by hp2xx: every installed font's
// name in two columns of sixteen rows, all of it Hershey strokes.
#include <cstdlib>
#include <string>

#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

int runspecimen(const std::string &out) {
  const std::string cmd = std::string("VDEVICE=hpgla4 '") + EXAMPLES_DIR + "/specimen' > '" + out + "'";
  return std::system(cmd.c_str());
}

// Runs of true values separated by at least `gap` false ones.
int runs(const std::vector<bool> &v, int gap) {
  int count = 0, blank = gap;
  for (bool b : v) {
    if (b && blank >= gap) count++;
    blank = b ? 0 : blank + 1;
  }
  return count;
}

TEST(SpecimenExample, Hp2xxSeesSixteenRowsInTwoColumns) {
  const std::string out = temppath("specimen") + ".hpgl";
  ASSERT_EQ(runspecimen(out), 0);
  EXPECT_EQ(readfile(out).find("LB"), std::string::npos);  // no hardware lettering
  const Picture pic = renderhpgl(out);
  ASSERT_TRUE(pic.rendered());

  std::vector<bool> rows, columns;
  for (int y = pic.miny; y <= pic.maxy; y++) {
    bool ink = false;
    for (int x = pic.minx; x <= pic.maxx && !ink; x++) ink = pic.inkpixel(x, y);
    rows.push_back(ink);
  }
  for (int x = pic.minx; x <= pic.maxx; x++) {
    bool ink = false;
    for (int y = pic.miny; y <= pic.maxy && !ink; y++) ink = pic.inkpixel(x, y);
    columns.push_back(ink);
  }
  // Names are 0.07 high on a 0.12 pitch, the page 1.87 high: rows are parted
  // by 0.05, over 2.5% of the height, while the gaps inside one row (the dot
  // of an i) are far narrower. So are the gaps between letters, next to the
  // gap between the columns.
  EXPECT_EQ(runs(rows, (pic.maxy - pic.miny) * 15 / 1000), 16);
  EXPECT_EQ(runs(columns, (pic.maxx - pic.minx) / 10), 2);
  std::remove(out.c_str());
}

}  // namespace
