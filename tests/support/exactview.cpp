/*
 * Computes, in exact rational numbers, what part of a clip-space segment or polygon lies inside
 * the view volume w ± x, w ± y, w ± z ≥ 0, and maps that part to device positions using
 * viewportedges. A segment shrinks a parameter interval [tin, tout] plane by plane. A polygon is
 * clipped one plane at a time, keeping inside vertices and inserting crossings. Rounding happens
 * only when image converts the result to doubles. The two distance helpers measure how far a
 * device point lies from a segment or from a polygon's covered region.
 */
#include "tests/support/exactview.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>

#include "tests/support/state.h"

namespace kaltotest {
namespace {

using Exact = std::array<mpq_class, 4>;

Exact exact(const ClipPoint &p) {
  Exact e;
  // A float converts exactly to double and mpq_class holds a double exactly, so the rationals
  // equal the library's inputs.
  for (int k = 0; k < 4; k++) e[k] = mpq_class(static_cast<double>(p[k]));
  return e;
}

// Plane k bounds coordinate k / 2: even k gives w + c, odd k gives w − c, and the point is inside
// when the value is ≥ 0; plane 3, for example, is w − y.
mpq_class boundary(const Exact &p, int plane) {
  if (plane % 2 == 0) return p[3] + p[plane / 2];
  return p[3] - p[plane / 2];
}

Exact pointat(const Exact &p, const Exact &q, const mpq_class &t) {
  Exact r;
  for (int k = 0; k < 4; k++) r[k] = p[k] + t * (q[k] - p[k]);
  return r;
}

std::optional<RealPoint> image(const Exact &p) {
  // Points with w ≤ 0 have no image, which also avoids dividing by zero.
  if (sgn(p[3]) <= 0) return std::nullopt;
  const double x = mpq_class(p[0] / p[3]).get_d(), y = mpq_class(p[1] / p[3]).get_d();
  return RealPoint{x * viewportedges().sx + viewportedges().cx, y * viewportedges().sy + viewportedges().cy};
}

}  // namespace

std::optional<std::pair<RealPoint, RealPoint>> exactvisiblesegment(const ClipPoint &p0, const ClipPoint &p1) {
  const Exact a0 = exact(p0), a1 = exact(p1);
  // The visible part is p0 + t (p1 − p0) for t in [tin, tout], starting as the whole segment.
  mpq_class tin = 0, tout = 1;
  for (int plane = 0; plane < 6; plane++) {
    const mpq_class a = boundary(a0, plane), b = boundary(a1, plane);
    // Both ends outside one plane hides everything, and both inside leaves the interval alone.
    if (a < 0 && b < 0) return std::nullopt;
    if (a >= 0 && b >= 0) continue;
    // a + t (b − a) = 0 gives t = a / (a − b); a = −1, b = 3 gives t = 1/4, where the segment
    // enters, so tin rises.
    const mpq_class t = mpq_class(a / (a - b));
    if (a < 0)
      tin = std::max(tin, t);
    else
      tout = std::min(tout, t);
  }
  if (tin > tout) return std::nullopt;
  const auto s = image(pointat(a0, a1, tin)), e = image(pointat(a0, a1, tout));
  // If either clipped end has w ≤ 0, the whole segment is dropped.
  if (!s || !e) return std::nullopt;
  return std::make_pair(*s, *e);
}

std::vector<RealPoint> exactvisiblepolygon(const std::vector<ClipPoint> &vertices) {
  std::vector<Exact> poly;
  for (const ClipPoint &v : vertices) poly.push_back(exact(v));
  for (int plane = 0; plane < 6 && !poly.empty(); plane++) {
    std::vector<Exact> kept;
    const std::size_t n = poly.size();
    auto crossing = [&](const Exact &p, const Exact &q) {
      const mpq_class a = boundary(p, plane), b = boundary(q, plane);
      return pointat(p, q, mpq_class(a / (a - b)));
    };
    auto inside = [&](const Exact &p) { return boundary(p, plane) >= 0; };
    auto changes = [&](const Exact &p, const Exact &q) {
      // Only strictly opposite signs count, so a vertex lying exactly on the plane adds no second
      // copy as a crossing.
      return sgn(boundary(p, plane)) * sgn(boundary(q, plane)) < 0;
    };
    for (std::size_t i = 0; i < n; i++) {
      if (i > 0 && changes(poly[i - 1], poly[i])) kept.push_back(crossing(poly[i - 1], poly[i]));
      if (inside(poly[i])) kept.push_back(poly[i]);
    }
    // The closing edge from the last vertex to the first is handled after the loop, so its
    // crossing comes last.
    if (changes(poly[n - 1], poly[0])) kept.push_back(crossing(poly[n - 1], poly[0]));
    poly.swap(kept);
  }
  std::vector<RealPoint> out;
  // Vertices with w ≤ 0 are left out of the result.
  for (const Exact &p : poly)
    if (const auto d = image(p)) out.push_back(*d);
  return out;
}

double distancetosegment(RealPoint p, RealPoint a, RealPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A zero-length segment gives t = 0, the distance to a.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distancetoregion(RealPoint p, const std::vector<RealPoint> &polygon) {
  const std::size_t n = polygon.size();
  if (n == 0) return INFINITY;
  double nearest = INFINITY;
  int winding = 0;
  for (std::size_t i = 0; i < n; i++) {
    const RealPoint a = polygon[i], b = polygon[(i + 1) % n];
    nearest = std::min(nearest, distancetosegment(p, a, b));
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // Upward crossings with p left of the edge add 1 and downward crossings with p right subtract
    // 1; one or two vertices always give 0, so the distance to the point or segment is returned.
    if (a.y <= p.y && b.y > p.y && side > 0) winding++;
    if (a.y > p.y && b.y <= p.y && side < 0) winding--;
  }
  return winding != 0 ? 0.0 : nearest;
}

}  // namespace kaltotest
