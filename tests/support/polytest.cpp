#include "tests/support/polytest.h"

namespace kaltotest {

std::vector<DevPolygon> fills;
int syncs;

namespace {
int recordfill(int n, const int16_t *x, const int16_t *y) {
  DevPolygon p;
  for (int i = 0; i < n; i++) p.emplace_back(x[i], y[i]);
  fills.push_back(p);
  // Both drivers leave the pen at the last vertex.
  position().penx = x[n - 1];
  position().peny = y[n - 1];
  return 0;
}

int countsync() {
  syncs++;
  return 0;
}
}  // namespace

void PolygonTest::SetUp() {
  RecordingTest::SetUp();
  driver().Dfill = recordfill;
  driver().Dsync = countsync;
  backfaceclockwise(1);  // kept across vstart: every test starts from the default
  fills.clear();
  syncs = 0;
}

DrawCall line(int fromx, int fromy, int x, int y) { return DrawCall{fromx, fromy, x, y}; }

}  // namespace kaltotest
