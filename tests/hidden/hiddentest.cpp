/*
 * Records what the library sends to the device. startrecording starts the A4 plotter writing to
 * /dev/null and swaps its draw, fill, colour, clear, char and string entries for functions that
 * append to the shared vectors and counter. Each stroke and fill is tagged with the colour last
 * set. ofcolor and fillsof then pick out one colour's records in the order they were drawn.
 */
#include "tests/hidden/hiddentest.h"

#include <cmath>

namespace kaltotest {

std::vector<Stroke> strokes;
std::vector<FillCall> fillcalls;

int devicecolor = 0;
std::vector<std::size_t> clears;
int hardwaretext = 0;

namespace {

// The stroke starts at the pen position that position() reports before this draw and ends at (x,
// y).
int recorddraw(int x, int y) {
  strokes.push_back({devicecolor, position().penx, position().peny, x, y});
  return 0;
}

int recordfill(int n, const int16_t *x, const int16_t *y) {
  FillCall f{devicecolor, {}};
  for (int i = 0; i < n; i++) f.points.emplace_back(x[i], y[i]);
  fillcalls.push_back(f);
  return 0;
}

int recordcolor(int c) {
  devicecolor = c;
  return 0;
}

int recordclear() {
  clears.push_back(strokes.size());
  return 0;
}

int recordchar(int) {
  hardwaretext++;
  return 0;
}

int recordstring(const char *) {
  hardwaretext++;
  return 0;
}

}  // namespace

// Shoelace formula, with fabs so either winding gives a positive area. For example,
// (0,0),(2,0),(2,2),(0,2) gives terms 0+4+4+0 = 8, so the area is 4. With no points the loop never
// runs and the area is 0.
double area(const FillCall &f) {
  double a = 0;
  for (std::size_t i = 0; i < f.points.size(); i++) {
    const auto &p = f.points[i], &q = f.points[(i + 1) % f.points.size()];
    a += double(p.first) * q.second - double(q.first) * p.second;
  }
  return std::fabs(a) / 2;
}

std::ostream &operator<<(std::ostream &os, const Stroke &s) {
  return os << "colour " << s.color << " (" << s.x0 << "," << s.y0 << ")->(" << s.x1 << "," << s.y1 << ")";
}

void HiddenTest::startrecording() {
  if (started()) vexit();  // before voutput, which the stop would forget
  voutput("/dev/null");
  vstart("hpgla4");
  kalto::DriverEntry &d = driver();
  d.Ddraw = recorddraw;
  d.Dfill = recordfill;
  d.Dcolor = recordcolor;
  d.Dclear = recordclear;
  d.Dchar = recordchar;
  d.Dstring = recordstring;
  // Set after vstart, so the SIZE square replaces the plotter's own surface, and the viewport set
  // next maps onto it.
  extent().sizex = extent().sizey = SIZE;
  extent().sizesx = extent().sizesy = SIZE;
  viewport(-1, 1, -1, 1);
  color(1);
  // Emptied last, so nothing sent while starting the device counts as drawing.
  strokes.clear();
  fillcalls.clear();
  clears.clear();
  hardwaretext = 0;
}

void HiddenTest::SetUp() {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  startrecording();
}

void HiddenTest::TearDown() {
  if (started()) vexit();
}

std::vector<Stroke> HiddenTest::ofcolor(int c) {
  std::vector<Stroke> out;
  for (const Stroke &s : strokes)
    if (s.color == c) out.push_back(s);
  return out;
}

std::vector<FillCall> HiddenTest::fillsof(int c) {
  std::vector<FillCall> out;
  for (const FillCall &f : fillcalls)
    if (f.color == c) out.push_back(f);
  return out;
}

void drawpolygon(const Polygon3 &p) {
  std::vector<float> v;
  for (const Point3 &q : p) v.insert(v.end(), q.begin(), q.end());
  // v holds the xyz triples one after another, which is the layout of the n rows of three floats
  // that poly reads.
  poly(static_cast<int>(p.size()), reinterpret_cast<float(*)[3]>(v.data()));
}

void drawline(const Point3 &a, const Point3 &b) {
  move(a[0], a[1], a[2]);
  draw(b[0], b[1], b[2]);
}

}  // namespace kaltotest
