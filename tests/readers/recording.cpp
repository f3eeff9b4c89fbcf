/*
 * Writes every event a plot reader hands on as one line of text, so that tests can compare
 * readings as lists of strings. readplot puts the bytes in a temporary file, lets plotformat
 * choose the reader from them, and runs that reader into a RecordingSink. A PlotReadError is
 * caught and kept as its byte and message in the Reading.
 */
#include "tests/readers/recording.h"

#include <cmath>
#include <cstdio>

#include "readers/plotformats.h"
#include "tests/support/testsupport.h"

namespace kaltotest {

// Three decimals, with magnitudes below 5e-4 written as 0 so that no "-0" appears; trailing zeros
// and then a bare point are cut, so 12.5 gives "12.5", 3 gives "3" and -0.0002 gives "0".
std::string number(double v) {
  char s[64];
  std::snprintf(s, sizeof s, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
  std::string t = s;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

namespace {
std::string point(kalto::PlotPoint p) { return number(p.x) + " " + number(p.y); }
}  // namespace

void RecordingSink::pen(int n) { events.push_back("pen " + std::to_string(n)); }
void RecordingSink::pencolor(int n, int r, int g, int b) {
  events.push_back("color " + std::to_string(n) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
                   std::to_string(b));
}
void RecordingSink::move(kalto::PlotPoint p) { events.push_back("move " + point(p)); }
void RecordingSink::draw(kalto::PlotPoint p) { events.push_back("draw " + point(p)); }

void RecordingSink::polygon(const kalto::PlotPolygon &p) {
  std::string s = "area " + std::string(p.evenodd ? "evenodd" : "nonzero");
  std::size_t ring = 0;
  for (std::size_t i = 0; i < p.points.size(); i++) {
    // A point whose index is the next entry of ringends starts a new ring and is preceded by " |".
    if (ring < p.ringends.size() && i == p.ringends[ring]) s += " |", ring++;
    s += " " + number(p.points[i].x) + "," + number(p.points[i].y);
  }
  if (p.hatched) s += std::string(p.crossed ? " crosshatch " : " hatch ") + number(p.angle) + " " + number(p.spacing);
  events.push_back(s);
}

void RecordingSink::label(const kalto::PlotLabel &l) {
  events.push_back("label '" + l.text + "' " + point(l.at) + (l.large ? " large" : ""));
}

Reading readplot(const std::string &bytes) {
  const std::string path = temppath("plot");
  writefile(path, bytes);
  Reading r;
  RecordingSink sink;
  try {
    kalto::PlotInput in;
    in.open(path.c_str(), false);
    const kalto::PlotFormat &f = kalto::plotformat(in);
    r.format = f.name;
    f.read(in, sink, r.counts);
  } catch (const kalto::PlotReadError &e) {
    r.errorbyte = e.byte;
    r.error = e.what;
  }
  // Events are kept after a fault too, so what was read before it can still be checked.
  r.events = sink.events;
  std::remove(path.c_str());
  return r;
}

std::ostream &operator<<(std::ostream &os, const EventCase &c) { return os << c.name; }
std::string eventcasename(const ::testing::TestParamInfo<EventCase> &info) { return info.param.name; }

TEST_P(ReaderEvents, AreTheCommandsMeaning) {
  const Reading r = readplot(GetParam().file);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.events, GetParam().events);
}

}  // namespace kaltotest
