/*
 * Two PlotSinks and a fill-line generator. ExtentSink widens a box around every point, polygon
 * vertex and label outline it is given. DeviceSink turns events into library calls, in world
 * coordinates that are plotter units less the mapping's centre. It leaves out the move when a line
 * starts where the last one ended. Polygons with several rings or too many points for poly2 are
 * filled with lines from filllines instead. filllines turns the rings so that its lines run along
 * x, sweeps their edges upwards and turns each inside span back.
 */
#include "readers/plotdraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/devstate.h"
#include "kalto.h"
#include "polygons/polygon.h"

namespace kalto {

void ExtentSink::polygon(const PlotPolygon &p) {
  for (PlotPoint q : p.points) include(q);
}

// The text's box: along the baseline and up by a character's height.
void ExtentSink::label(const PlotLabel &l) {
  const double len = plotdistance(l.at, l.end);
  // The baseline's unit direction; a label of zero length falls back to (1, 0).
  const double ux = len > 0 ? (l.end.x - l.at.x) / len : 1, uy = len > 0 ? (l.end.y - l.at.y) / len : 0;
  const double up = l.cellheight / 2;
  include(l.at);
  include(l.end);
  // The top corners lie half a cell height off the baseline, along its left normal (-uy, ux); a
  // baseline (0,0)-(10,0) with cellheight 4 adds (0,2) and (10,2).
  include({l.at.x - uy * up, l.at.y + ux * up});
  include({l.end.x - uy * up, l.end.y + ux * up});
  // A following draw starts where the label left the pen.
  at_ = l.end;
}

void DeviceSink::pen(int number) {
  // Pen 0 only stops the inking; color_ keeps the last colour set, so choosing the same pen again
  // calls nothing.
  nopen_ = number == 0;
  if (number != 0 && number != color_) {
    color(number);
    color_ = number;
  }
}

void DeviceSink::pencolor(int number, int r, int g, int b) { mapcolor(number, r, g, b); }

void DeviceSink::line(PlotPoint a, PlotPoint b) {
  // Lines that continue one another become one unbroken polyline.
  if (!lastknown_ || a != last_) move2(wx(a), wy(a));
  draw2(wx(b), wy(b));
  last_ = b;
  lastknown_ = true;
}

// A dot is a line of `dot` (one pixel where a line of none would show
// nothing).
void DeviceSink::draw(PlotPoint p) {
  // from_ follows even with no pen, so the next draw starts at the right place; a dot of 0.5 at
  // (3,4) becomes a line to (3.5,4).
  if (!nopen_) line(from_, p == from_ ? PlotPoint{p.x + map_.dot, p.y} : p);
  from_ = p;
}

void DeviceSink::polygon(const PlotPolygon &p) {
  if (nopen_) return;
  // After a fill the library's position is not last_, so the next line has to move first.
  lastknown_ = false;
  const bool simple = p.ringends.size() == 1 && p.points.size() <= static_cast<std::size_t>(MAXVERTS);
  if (!simple) {
    auto fill = [&](double angle, double pitch) { filllines(p, angle, pitch, [&](PlotPoint a, PlotPoint b) { line(a, b); }); };
    if (p.hatched) {
      fill(p.angle, p.spacing);
      if (p.crossed) fill(p.angle + 90, p.spacing);
    } else {
      // A solid fill that cannot be a polygon becomes horizontal lines fillpitch apart.
      fill(0, map_.fillpitch);
    }
    return;
  }
  float v[MAXVERTS][2];
  const int n = static_cast<int>(p.points.size());
  for (int i = 0; i < n; i++) {
    v[i][0] = static_cast<float>(wx(p.points[static_cast<std::size_t>(i)]));
    v[i][1] = static_cast<float>(wy(p.points[static_cast<std::size_t>(i)]));
  }
  if (p.hatched) {
    hatchmode(1);
    // kalto turns its hatch lines clockwise, plot files counter-clockwise.
    hatchang(-p.angle);
    hatchpitch(p.spacing);
    poly2(n, v);
    if (p.crossed) {
      // Crossed hatching is drawn a second time, a quarter turn further.
      hatchang(-p.angle - 90);
      poly2(n, v);
    }
    hatchmode(0);
  } else {
    fillmode(1);
    poly2(n, v);
    fillmode(0);
  }
}

void DeviceSink::label(const PlotLabel &l) {
  if (nopen_) return;
  const int want = l.large ? 1 : 0;
  if (font_ != want) {
    font(l.large ? devstate.drv.largefont : devstate.drv.smallfont);
    font_ = want;
  }
  move2(wx(l.at), wy(l.at));
  drawstr(l.text.c_str());
  // drawstr leaves the library's position at the end of the text.
  lastknown_ = false;
}

namespace {
struct Edge {
  // Oriented upwards after turning: x0 is x at y0, slope is dx per dy, winding is +1 for a rising
  // edge and -1 for a falling one.
  double y0, y1;  // y0 < y1
  double x0, slope;
  int winding;
};
}  // namespace

// Turned so that the lines run along x, each ring's edges are swept upwards;
// at every line the crossings, sorted, give the spans inside.
void filllines(const PlotPolygon &p, double angle, double pitch,
               const std::function<void(PlotPoint, PlotPoint)> &line) {
  const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
  // down turns by -angle and up by +angle, so lines along x in turned space run at `angle` in the
  // plot.
  auto down = [&](PlotPoint q) { return PlotPoint{q.x * c + q.y * s, -q.x * s + q.y * c}; };
  auto up = [&](PlotPoint q) { return PlotPoint{q.x * c - q.y * s, q.x * s + q.y * c}; };
  std::vector<Edge> edges;
  double ylo = INFINITY, yhi = -INFINITY;
  std::size_t begin = 0;
  for (std::size_t end : p.ringends) {
    for (std::size_t i = begin; i < end; i++) {
      const PlotPoint u = down(p.points[i]), v = down(p.points[i + 1 < end ? i + 1 : begin]);
      // Horizontal edges meet no fill line.
      if (u.y == v.y) continue;
      const bool rising = u.y < v.y;
      const PlotPoint lo = rising ? u : v, hi = rising ? v : u;
      edges.push_back({lo.y, hi.y, lo.x, (hi.x - lo.x) / (hi.y - lo.y), rising ? 1 : -1});
      ylo = std::min(ylo, lo.y);
      yhi = std::max(yhi, hi.y);
    }
    begin = end;
  }
  if (edges.empty() || !(pitch > 0) || !std::isfinite(yhi - ylo)) return;
  // An extent of 100000 with pitch 1 would give 100000 lines; the pitch widens to 100000/32768,
  // about 3.05.
  if ((yhi - ylo) / pitch > MAXFILLLINES) pitch = (yhi - ylo) / MAXFILLLINES;
  std::sort(edges.begin(), edges.end(), [](const Edge &e, const Edge &f) { return e.y0 < f.y0; });
  std::vector<const Edge *> active;
  std::vector<std::pair<double, int>> crossings;
  std::size_t next = 0;
  const long lines = static_cast<long>((yhi - ylo) / pitch);
  for (long k = 0; k <= lines; k++) {
    // Lines sit in the middle of their bands: ylo 0 and pitch 2 give y = 1, 3, 5 and so on.
    const double y = ylo + pitch * (static_cast<double>(k) + 0.5);
    if (y >= yhi) break;
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    // An edge covers y0 <= y < y1, so a vertex shared by two edges is crossed once.
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge *e) { return e->y1 <= y; }), active.end());
    crossings.clear();
    for (const Edge *e : active)
      if (e->y0 <= y) crossings.push_back({e->x0 + (y - e->y0) * e->slope, e->winding});
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); i++) {
      winding += p.evenodd ? 1 : crossings[i].second;
      // Even-odd counts every crossing, non-zero sums their windings; two nested rings of the same
      // direction give 1, 2, 1: all inside by winding, a hole by even-odd.
      const bool inside = p.evenodd ? (winding % 2) != 0 : winding != 0;
      if (inside && crossings[i + 1].first > crossings[i].first)
        line(up({crossings[i].first, y}), up({crossings[i + 1].first, y}));
    }
  }
}

}  // namespace kalto
