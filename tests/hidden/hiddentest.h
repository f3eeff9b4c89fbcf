// The hidden-line suites' device: the A4 plotter writing to nowhere, its
// surface made a SIZE-unit square, with Ddraw, Dfill and Dcolor recorded, so
// that every stroke is known with the colour it was drawn in.
#ifndef KALTO_TESTS_HIDDEN_HIDDENTEST_H
#define KALTO_TESTS_HIDDEN_HIDDENTEST_H

#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/support/testsupport.h"

namespace kaltotest {

struct Stroke {
  int color, x0, y0, x1, y1;
};
std::ostream &operator<<(std::ostream &os, const Stroke &s);

struct FillCall {
  int color;
  std::vector<std::pair<int, int>> points;
};

// The area a fill's outline encloses, in square device units.
double area(const FillCall &f);

extern std::vector<Stroke> strokes;
extern std::vector<FillCall> fillcalls;
extern int devicecolor;                // the colour the device was last set to
extern std::vector<std::size_t> clears;  // strokes drawn before each Dclear
extern int hardwaretext;               // Dchar and Dstring calls

using Point3 = std::array<float, 3>;
using Polygon3 = std::vector<Point3>;

class HiddenTest : public ::testing::Test {
 protected:
  // With identity matrices device = trunc(500 x + 500.5), and the depth is z.
  static constexpr int SIZE = 1000;
  void SetUp() override;
  void TearDown() override;
  // Starts the recording device (again: vstart installs the driver anew).
  static void startrecording();

  // The strokes drawn in colour c, in order, and the fills.
  static std::vector<Stroke> ofcolor(int c);
  static std::vector<FillCall> fillsof(int c);
};

// poly() of a vertex list; move and draw.
void drawpolygon(const Polygon3 &p);
void drawline(const Point3 &a, const Point3 &b);

}  // namespace kaltotest

#endif
