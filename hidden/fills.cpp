// Filled polygons: the part of a polygon that shows is the polygon less,
// for every other polygon, the part of that one lying in front of it. Depth
// is linear in the picture, so "in front" is a half-plane of the other
// polygon's picture and the cut is exact. The cutting itself is done by
// Clipper (Debian's libpolyclipping) in integer coordinates.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <new>

#include "hidden/draw.h"
#include "hidden/geometry.h"
#include "transform/mapping.h"

namespace kalto {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper's integer units per device unit; coordinates stay within its fast
// 30-bit range for anything inside the 16-bit device plane.
constexpr double FILLSCALE = 4096.0;
constexpr double FILLLIMIT = 0x3FFFFFFF / FILLSCALE;
static_assert(FILLLIMIT > 2 * 32768.0, "the device plane and then some");

// A visible part with a hole, or more vertices than a fill takes, is cut in
// two; a part still not fillable after this many cuts is left out.
constexpr int MAXFILLCUTS = 40;

IntPoint topoint(double x, double y) {
  const auto scaled = [](double v) {
    return static_cast<ClipperLib::cInt>(std::llround(std::clamp(v, -FILLLIMIT, FILLLIMIT) * FILLSCALE));
  };
  return IntPoint(scaled(x), scaled(y));
}

// An outline as paths that all turn the same way, so that under the nonzero
// rule the parts of different outlines add up where they overlap instead of
// cancelling. A concave outline may wind both ways: Clipper resolves it.
void addpaths(const FlatPoint *v, uint32_t n, bool convex, Paths &out) {
  Path p;
  p.reserve(n);
  for (uint32_t i = 0; i < n; i++) p.push_back(topoint(v[i].x, v[i].y));
  if (!convex) {
    Paths simple;
    ClipperLib::SimplifyPolygon(p, simple, ClipperLib::pftNonZero);
    out.insert(out.end(), simple.begin(), simple.end());
    return;
  }
  if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
  out.push_back(std::move(p));
}

// The part of outline v where g = gx x + gy y + g0 exceeds DEPTHTOL (there
// the other polygon is nearer than the filled one), by one Sutherland-Hodgman
// step.
std::vector<FlatPoint> &frontpart(const FlatPoint *v, uint32_t n, double gx, double gy, double g0) {
  static std::vector<FlatPoint> out;
  out.clear();
  for (uint32_t i = 0; i < n; i++) {
    const FlatPoint &p = v[i], &q = v[i + 1 < n ? i + 1 : 0];
    const double gp = gx * p.x + gy * p.y + g0 - DEPTHTOL, gq = gx * q.x + gy * q.y + g0 - DEPTHTOL;
    if (gp > 0.0) out.push_back(p);
    if ((gp > 0.0) != (gq > 0.0)) {
      const double t = gp / (gp - gq);
      out.push_back(FlatPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
  }
  return out;
}

// Whether one of the convex outlines' edges separates them (touching along
// an edge counts as separate): then neither covers any of the other.
bool separated(const FlatPoint *a, uint32_t na, const FlatPoint *b, uint32_t nb) {
  const auto oneway = [](const FlatPoint *p, uint32_t np, const FlatPoint *q, uint32_t nq) {
    double area = 0.0;
    for (uint32_t i = 0; i < np; i++) {
      const FlatPoint &u = p[i], &w = p[i + 1 < np ? i + 1 : 0];
      area += cross(u.x, u.y, w.x, w.y);
    }
    const double sense = area > 0.0 ? 1.0 : -1.0;
    for (uint32_t i = 0; i < np; i++) {
      const FlatPoint &u = p[i], &w = p[i + 1 < np ? i + 1 : 0];
      const double ex = w.x - u.x, ey = w.y - u.y, near = EDGETOL * std::hypot(ex, ey);
      bool allout = true;
      for (uint32_t k = 0; k < nq && allout; k++) allout = sense * cross(ex, ey, q[k].x - u.x, q[k].y - u.y) <= near;
      if (allout) return true;
    }
    return false;
  };
  return oneway(a, na, b, nb) || oneway(b, nb, a, na);
}

bool boxesmeet(const Occluder &p, const Occluder &q) {
  return p.minx <= q.maxx && q.minx <= p.maxx && p.miny <= q.maxy && q.miny <= p.maxy;
}

// Hands one outline to Dfill in device units, if it still is a polygon there.
void fillpath(const Path &path) {
  static int16_t xs[MAXDEVVERTS], ys[MAXDEVVERTS];
  int n = 0;
  for (const IntPoint &p : path) {
    if (n == MAXDEVVERTS) break;
    const int16_t x = devcoord(p.X / FILLSCALE + 0.5), y = devcoord(p.Y / FILLSCALE + 0.5);
    if (n > 0 && x == xs[n - 1] && y == ys[n - 1]) continue;
    xs[n] = x;
    ys[n] = y;
    n++;
  }
  while (n > 1 && xs[n - 1] == xs[0] && ys[n - 1] == ys[0]) n--;
  if (n >= 3) devicefill(n, xs, ys);
}

void fillregions(const ClipperLib::PolyNode &parent, int cuts);

// An outline with its holes. A device fill is one outline of at most
// MAXDEVVERTS points, so a region with holes is cut in two through the hole
// in the middle (a hole that is cut is no longer a hole, and each half keeps at
// most half of the others), and one with too many points through the middle
// of its points, until every piece fits.
void fillregion(const Paths &region, int cuts) {
  std::size_t points = 0;
  for (const Path &p : region) points += p.size();
  if (region.size() == 1 && points <= static_cast<std::size_t>(MAXDEVVERTS)) {
    fillpath(region[0]);
    return;
  }
  if (cuts >= MAXFILLCUTS) return;
  const auto middle = [](const Path &p) {
    ClipperLib::cInt lo = p[0].X, hi = lo;
    for (const IntPoint &q : p) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
    return lo + (hi - lo) / 2;
  };
  std::vector<ClipperLib::cInt> at;
  if (region.size() > 1) {
    for (std::size_t h = 1; h < region.size(); h++) at.push_back(middle(region[h]));
  } else {
    for (const IntPoint &q : region[0]) at.push_back(q.X);
  }
  std::nth_element(at.begin(), at.begin() + at.size() / 2, at.end());
  const ClipperLib::cInt cut = at[at.size() / 2];
  ClipperLib::cInt left = region[0][0].X, right = left, bottom = region[0][0].Y, top = bottom;
  for (const IntPoint &q : region[0]) {
    left = std::min(left, q.X), right = std::max(right, q.X);
    bottom = std::min(bottom, q.Y), top = std::max(top, q.Y);
  }
  for (const auto &[from, to] : {std::pair{left - 1, cut}, std::pair{cut, right + 1}}) {
    ClipperLib::Clipper c;
    c.AddPaths(region, ClipperLib::ptSubject, true);
    c.AddPath(Path{IntPoint(from, bottom - 1), IntPoint(to, bottom - 1), IntPoint(to, top + 1), IntPoint(from, top + 1)},
              ClipperLib::ptClip, true);
    ClipperLib::PolyTree half;
    c.Execute(ClipperLib::ctIntersection, half, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
    fillregions(half, cuts + 1);
  }
}

// Every outline below parent with its holes, islands in holes included.
void fillregions(const ClipperLib::PolyNode &parent, int cuts) {
  for (const ClipperLib::PolyNode *outer : parent.Childs) {
    Paths region{outer->Contour};
    for (const ClipperLib::PolyNode *hole : outer->Childs) region.push_back(hole->Contour);
    fillregion(region, cuts);
    for (const ClipperLib::PolyNode *hole : outer->Childs) fillregions(*hole, cuts);
  }
}

// Fills what shows of f when something lies in front of it; false, drawing
// nothing, when nothing does.
bool cutfill(const SceneFill &f, const Scene &s, OccluderGrid &grid) {
  const SceneArray<Occluder> &occ = s.occluders;
  const FlatPoint *outlines = s.outlines.data();
  Paths shows;  // what shows of each piece
  bool covered = false;
  for (uint32_t k = f.firstpiece; k < f.firstpiece + f.npieces; k++) {
    const Occluder &p = occ[k];
    Paths front;
    grid.inbox(p.minx, p.miny, p.maxx, p.maxy, [&](uint32_t i) {
      const Occluder &q = occ[i];
      if (q.polygon == f.polygon || !boxesmeet(p, q)) return;
      const std::vector<FlatPoint> &part =
          frontpart(outlines + q.first, q.n, p.a - q.a, p.b - q.b, p.c - q.c);
      if (part.size() < 3) return;
      if (p.convex && q.convex &&
          separated(outlines + p.first, p.n, part.data(), static_cast<uint32_t>(part.size())))
        return;
      addpaths(part.data(), static_cast<uint32_t>(part.size()), q.convex, front);
    });
    Paths piece;
    addpaths(outlines + p.first, p.n, p.convex, piece);
    if (front.empty()) {
      shows.insert(shows.end(), piece.begin(), piece.end());
      continue;
    }
    covered = true;
    ClipperLib::Clipper c;
    c.AddPaths(piece, ClipperLib::ptSubject, true);
    c.AddPaths(front, ClipperLib::ptClip, true);
    Paths rest;
    c.Execute(ClipperLib::ctDifference, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    shows.insert(shows.end(), rest.begin(), rest.end());
  }
  if (!covered) return false;
  // The pieces' parts joined into outlines with holes.
  ClipperLib::Clipper c;
  c.AddPaths(shows, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree joined;
  c.Execute(ClipperLib::ctUnion, joined, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  fillregions(joined, 0);
  return true;
}

// The fill the ordinary path would have drawn.
void fillimage(const SceneFill &f, const Scene &s) {
  const FillPoint *d = s.fillpoints.data() + f.firstdev;
  static int16_t xs[MAXDEVVERTS], ys[MAXDEVVERTS];
  const uint32_t n = std::min<uint32_t>(f.ndev, MAXDEVVERTS);
  for (uint32_t i = 0; i < n; i++) xs[i] = d[i].x, ys[i] = d[i].y;
  if (n >= 3) devicefill(static_cast<int>(n), xs, ys);
}

}  // namespace

void drawfill(const SceneFill &f, const Scene &s, OccluderGrid &grid) {
  // A polygon seen edge-on has no pieces: nothing of it is hidden as an area.
  bool cut = false;
  try {
    cut = f.npieces > 0 && cutfill(f, s, grid);
  } catch (const std::bad_alloc &) {
    vfail("hiddenlines: no memory for the scene");
  }
  if (!cut) fillimage(f, s);
}

}  // namespace kalto
