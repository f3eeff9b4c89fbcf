// The recording 400-unit device of the line tests, with Dfill and Dsync
// recorded as well. With identity matrices, world x and y are clip x and y,
// and device = trunc(200 * x + 200.5).
#ifndef KALTO_TESTS_SUPPORT_POLYTEST_H
#define KALTO_TESTS_SUPPORT_POLYTEST_H

#include <utility>
#include <vector>

#include "polygons/polygon.h"
#include "tests/support/testsupport.h"

namespace kaltotest {

using DevPoint = std::pair<int, int>;
using DevPolygon = std::vector<DevPoint>;

extern std::vector<DevPolygon> fills;  // every Dfill, in order
extern int syncs;                      // Dsync calls

class PolygonTest : public RecordingTest {
 protected:
  void SetUp() override;
};

// The hatch spans and outline strokes as drawn lines: (from) -> (to).
DrawCall line(int fromx, int fromy, int x, int y);

}  // namespace kaltotest

#endif
