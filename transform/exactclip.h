// Clipping without rounding, for the few segments and polygons whose float
// crossings cannot be trusted: ends so far from the view (or so close to the
// volume's apex) that the float sums lose the crossing altogether. The clip
// points are taken exactly as the float clippers see them, every boundary
// value, crossing and comparison is formed in integers, and only the device
// images of the results are rounded, once.
#ifndef KALTO_TRANSFORM_EXACTCLIP_H
#define KALTO_TRANSFORM_EXACTCLIP_H

#include <cmath>

#include "core/devstate.h"

namespace kalto {

// How far (in device units, along each axis) a drawn position may stand from
// the exact one: the float result is kept where its rounded position lies
// within this of the exact position, and replaced by the exact one beyond.
constexpr double CROSSINGSLACK = 1.0;

// A float position whose error bound stays below this (before rounding adds
// its half unit) is kept without asking the exact clipper.
constexpr double TRUSTEDERROR = CROSSINGSLACK - 0.5;

// The float clippers' error bounds are formed from these: the relative
// rounding of one float operation, and the smallest float.
constexpr double FLOATROUNDING = 0x1p-24;
constexpr double SMALLESTFLOAT = 0x1p-149;

// Whether a clip point c whose x, y and w may be off by up to ex, ey and ew
// has a device image within TRUSTEDERROR of the exact one's: false where w
// may not be positive.
inline bool imagetrusted(const Vector c, double ex, double ey, double ew) {
  const double w = c[3];
  if (!(w - ew > 0)) return false;
  const double dx = std::fabs(devstate.vsx) * (ex + std::fabs(c[0] / w) * ew) / (w - ew);
  const double dy = std::fabs(devstate.vsy) * (ey + std::fabs(c[1] / w) * ew) / (w - ew);
  return dx < TRUSTEDERROR && dy < TRUSTEDERROR;
}

// Bounds on the coordinates of the cut `along` makes t of the way from
// `from` (its coordinates off by up to fromerr) to `to` (toerr), with t off
// by up to terr: the ends' errors and t's carried along the edge, plus the
// roundings of from + t (to - from). The coordinate setonplane puts onto
// `plane` is exactly w, and takes w's bound.
inline void cuterrors(const Vector from, float fromerr, const Vector to, float toerr, float t, double terr,
                      int plane, double err[4]) {
  for (int k = 0; k < 4; k++) {
    const double d = static_cast<double>(to[k]) - from[k];
    err[k] = (1.0 - t) * fromerr + t * toerr + terr * std::fabs(d) +
             2 * FLOATROUNDING * (std::fabs(from[k]) + 2 * std::fabs(t * d));
  }
  err[plane / 2] = err[3];
}

// A device position before rounding: x / w * vsx + vcx and the same for y.
struct DevicePoint {
  double x, y;
};

// Whether the device position (x, y), rounded as the mapping rounds, stands
// within CROSSINGSLACK of the exact position e along each axis.
bool nearexact(int16_t x, int16_t y, const DevicePoint &e);

// The device position e rounded as the mapping rounds a float point.
int16_t devicex(const DevicePoint &e);
int16_t devicey(const DevicePoint &e);

// The exactly visible piece of the segment p0..p1: false when no point of it
// with w > 0 lies in the view volume. With startinside set the start counts
// as inside (planes it is outside of by rounding are ignored, as the clipper
// of connected lines does), so only the end can move. endcut tells whether
// the end was cut.
bool exactsegment(const Vector p0, const Vector p1, bool startinside, DevicePoint &d0, DevicePoint &d1,
                  bool &endcut);

// The polygon v[0..n-1] clipped plane by plane in the same order as the float
// clipper, its vertices' device images (those with w > 0) in out; returns
// their count (at most max).
int exactpolygon(const Vector *v, int n, DevicePoint *out, int max);

}  // namespace kalto

#endif
