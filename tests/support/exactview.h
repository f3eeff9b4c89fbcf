// What of a segment or a polygon is exactly visible, for tests: clipped in
// rational arithmetic (GMP) from the same float clip points the library
// clips, and mapped to device positions before rounding. Independent of the
// library's clippers: parameters and points are formed as P + t (Q - P).
#ifndef KALTO_TESTS_SUPPORT_EXACTVIEW_H
#define KALTO_TESTS_SUPPORT_EXACTVIEW_H

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kaltotest {

using ClipPoint = std::array<float, 4>;

// A device position before rounding (x / w * vsx + vcx, likewise y), with
// the mapping of the running device.
struct RealPoint {
  double x, y;
};

// The exactly visible piece of p0..p1, or nothing when no point of it with
// w > 0 lies in the view volume.
std::optional<std::pair<RealPoint, RealPoint>> exactvisiblesegment(const ClipPoint &p0, const ClipPoint &p1);

// The exactly visible part of a polygon, clipped plane by plane (x, then y,
// then z; the lower plane of each first): its vertices with w > 0.
std::vector<RealPoint> exactvisiblepolygon(const std::vector<ClipPoint> &vertices);

// Distance from p to the segment a..b.
double distancetosegment(RealPoint p, RealPoint a, RealPoint b);

// Distance from p to the region the polygon covers by the nonzero winding
// rule: 0 inside, else the distance to its nearest edge (a polygon of one or
// two vertices is a point or a segment).
double distancetoregion(RealPoint p, const std::vector<RealPoint> &polygon);

}  // namespace kaltotest

#endif
