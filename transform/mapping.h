// Mapping between clip coordinates and 16-bit device coordinates.
#ifndef KALTO_TRANSFORM_MAPPING_H
#define KALTO_TRANSFORM_MAPPING_H

#include <cmath>
#include <cstdint>

#include "core/devstate.h"

namespace kalto {

// A device coordinate from a real value: truncated toward zero and clamped to
// the 16-bit range, so a value that does not fit never wraps. NaN gives 0.
inline int16_t devcoord(double v) {
  if (!(v > -32768.0)) return v != v ? 0 : INT16_MIN;
  if (v >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(v);
}

// Perspective division and viewport mapping in one step, rounded to the
// nearest device unit by adding one half before truncating. The order of the
// operations (product, quotient, centre, half) is part of the result.
inline int16_t worldtodevx(const Vector p) {
  return devcoord(static_cast<double>(p[0]) * devstate.vsx / p[3] + devstate.vcx + 0.5);
}
inline int16_t worldtodevy(const Vector p) {
  return devcoord(static_cast<double>(p[1]) * devstate.vsy / p[3] + devstate.vcy + 0.5);
}

// Whether a point that bypasses the clipper has a device image at all: a
// point at infinity (w = 0) or with a non-finite coordinate has none.
inline bool mappable(const Vector p) {
  return p[3] != 0.0f && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[3]);
}

// Where a plane cuts an edge whose ends have the boundary values a and b
// (opposite signs), as the fraction a / (a - b) of the way from the a end;
// and a coordinate that fraction of the way from `from` to `to`. Both are
// formed in float, unless a difference overflows it (ends near the float
// range on either side), when they are formed in double.
inline float crossing(float a, float b) {
  const float d = a - b;
  return std::isfinite(d) ? a / d : static_cast<float>(a / (static_cast<double>(a) - b));
}
inline float along(float from, float to, float t) {
  const float d = to - from;
  return std::isfinite(d) ? from + t * d : static_cast<float>(from + t * (static_cast<double>(to) - from));
}

// The view volume's planes, in the order w+x, w-x, w+y, w-y, w+z, w-z.
constexpr int NCLIPPLANES = 6;

// Clip planes come in pairs, x >= -w and x <= w, then y, then z; the
// boundary value of an even plane is w + coordinate, of an odd one
// w - coordinate. setonplane puts p exactly onto `plane`.
inline void setonplane(Vector p, int plane) { p[plane / 2] = plane % 2 == 0 ? -p[3] : p[3]; }

// A clip point as it leaves a clipper: false when it has no device image (w
// not positive, or a value that is not finite). Otherwise x, y and z are kept
// within -w..w: a point computed from far-away ends carries their rounding
// error, and what clipping passes must never land outside the viewport.
inline bool placeinview(Vector p) {
  if (!(p[3] > 0.0f) || !std::isfinite(p[3])) return false;
  for (int k = 0; k < 3; k++) {
    if (p[k] > p[3])
      p[k] = p[3];
    else if (p[k] < -p[3])
      p[k] = -p[3];
    else if (p[k] != p[k])
      return false;
  }
  return true;
}

// Recompute vcx, vcy, vsx, vsy from the device edges.
void calcmapping();

// The world point on the plane z = 0 that the last loaded matrix maps onto the
// device position (xd, yd).
void devtoworld(double xd, double yd, float *wx, float *wy);

}  // namespace kalto

#endif
