#include "tests/support/pagetest.h"

namespace kaltotest {


// The current colour index outlives a device's stop, as on the window:
// every drawing here begins in colour 1.
void PageTest::start(const char *device) {
  PlotterTest::start(device);
  color(1);
}

std::string PageTest::between(const std::string &head, const std::string &tail) {
  const std::string all = finish();
  const std::size_t from = all.find(head), to = all.rfind(tail);
  if (from == std::string::npos || to == std::string::npos || to < from + head.size()) return "(no page in) " + all;
  return all.substr(from + head.size(), to - from - head.size());
}

void penat(int x, int y) {
  position().penx = int16_t(x);
  position().peny = int16_t(y);
}

void pageline(int x0, int y0, int x1, int y1) {
  penat(x0, y0);
  driver().Ddraw(x1, y1);
  penat(x1, y1);
}

void drawoneline() { pageline(10, 20, 300, 400); }

// A frame's lower and right sides joined, then a line elsewhere. The full
// viewport maps -1..1 onto 0..8400.
void drawjoinedlines() {
  move2(-1, -1);
  draw2(0, -1);
  draw2(0, 0);
  move2(0.5, 0.5);
  draw2(1, 1);
}

// A new colour ends the polyline; a colour of the same red, green and blue
// does not, even under another index; a mapcolor that changes the current
// colour does.
void drawcolorchanges() {
  pageline(0, 0, 10, 0);
  color(2);
  pageline(10, 0, 20, 0);
  mapcolor(3, 0, 255, 0);
  color(3);
  pageline(20, 0, 30, 0);
  mapcolor(3, 1, 2, 3);
  pageline(30, 0, 40, 0);
}

// A fill ends the polyline before it and leaves the pen at its last vertex.
void drawfillthenline() {
  pageline(0, 0, 5, 5);
  const int16_t xs[] = {10, 50, 30}, ys[] = {10, 10, 40};
  kalto::devicefill(3, xs, ys);
  EXPECT_EQ(position().penx, 30);
  EXPECT_EQ(position().peny, 40);
  driver().Ddraw(0, 0);
}

// Two labels at the same point in the two fonts, and a line from there:
// a label ends the polyline and a line after it starts a new one.
void drawtext() {
  pageline(90, 200, 100, 200);
  font("small");
  penat(100, 200);
  driver().Dstring("Hi");
  font("large");
  driver().Dchar('A');
  pageline(100, 200, 110, 200);
}

void drawclear() {
  pageline(0, 0, 10, 0);
  color(7);
  clear();
}

}  // namespace kaltotest
